/*
 * Carries out the main window's commands that need dialogs or files: settings, password, memo
 * editing, help, search and shutdown. It also keeps the bookkeeping for the view and for undo
 * state. Dialogs come from Forms, messages from Ui, and every data change goes through core_. trap
 * builds the FileErrorHandler that each file step runs under, wiring the settings forms in as its
 * repairs. Commands return a Redisplay telling the window what to refresh, and setView and
 * noteHistory emit signals only when the state they track actually changes.
 */
#include "presentation/presenter.h"

#include "core/password.h"
#include "presentation/memo_editor.h"
#include "presentation/time_source.h"
#include "presentation/ui_seam.h"
#include "store/memo.h"

#include <QDir>
#include <utility>

// Appended to the status note when a command took in another copy's changes; keptBoth adds that
// items changed on both sides were both kept.
QString takenInNote(bool keptBoth)
{
    return keptBoth
        ? QStringLiteral("他のパソコンでの変更を取り込みました。両方で変更された項目は、両方とも残しました。")
        : QStringLiteral("他のパソコンでの変更を取り込みました。");
}

Presenter::Presenter(QString programDir, Ui& ui, Forms& forms, const TimeSource& time)
    : core_(std::move(programDir)), ui_(ui), forms_(forms), time_(time)
{
}

void Presenter::attachWindow(QWidget* window) { window_ = window; }

void Presenter::windowPlaced(const WindowPlacement& placement) { core_.setPlacement(placement); }

QString Presenter::helpDocumentPath() const
{
    // An empty helpDocument_ means none was set, so the file beside the program is used.
    return helpDocument_.isEmpty() ? programFile(core_.programDir(), QStringLiteral("poruka.wri")) : helpDocument_;
}

void Presenter::tell(const QString& text) { ui_.message(window_, text, MsgButtons::Ok, MsgIcon::Exclamation); }

FileErrorHandler Presenter::trap(TrapVariant variant)
{
    // The forms read the settings as they stand at each retry, not as they were when the handler
    // was built. memoMissing stays empty, so these handlers tell nothing of a missing memo.
    return FileErrorHandler(
        variant, ui_, window_,
        {.memberDirectories = [this] { return forms_.member(core_.settings()); },
         .ownDirectory = [this] { return forms_.ownSettings(core_.settings()); },
         .memoMissing = {},
         .apply =
             [this](const Repair& repair) {
                 // The busy pointer covers only applying the repair, not the dialog before it.
                 const BusyPointer busy(ui_);
                 return core_.applyRepair(repair);
             },
         // Told once the command is over, never from within it.
         .applied = [this] { QMetaObject::invokeMethod(this, &Presenter::membersChanged, Qt::QueuedConnection); }});
}

bool Presenter::askOwnSettings()
{
    // membersChanged is emitted even when the dialog was cancelled.
    const std::optional<OwnEntry> entry = forms_.ownSettings(core_.settings());
    if (entry) {
        QStringList failed;
        {
            const BusyPointer busy(ui_);
            // The inner block ends the busy pointer before any message about memos that could not
            // be copied.
            failed = core_.changeOwnEntry(entry->name, entry->directory);
        }
        if (!failed.isEmpty())
            tell(memosNotCopiedMessage(failed));
    }
    emit membersChanged();
    return entry.has_value();
}

bool Presenter::askMembers()
{
    const std::vector<MemberEntry> entries = forms_.member(core_.settings());
    // An empty vector, which is what a cancelled dialog gives, applies nothing and makes the
    // result false.
    for (const MemberEntry& e : entries)
        core_.setMember(e);
    emit membersChanged();
    return !entries.empty();
}

Redisplay Presenter::editOwnSettings()
{
    const QString folder = core_.settings().ownDirectory();
    Redisplay d;
    // The folder is compared before and after the dialog: the same folder reads as saved, while a
    // new one names where the data moved.
    if (askOwnSettings())
        d.status = core_.settings().ownDirectory() == folder
            ? QStringLiteral("自分の設定を保存しました")
            : QStringLiteral("データフォルダを %1 に移しました")
                  .arg(QDir::toNativeSeparators(core_.settings().ownDirectory()));
    return d;
}

Redisplay Presenter::editMembers()
{
    const bool changed = askMembers();
    // The colleague on display taken off the list: back to the own lists.
    Redisplay d;
    // Checked after the dialog, so removing the colleague on display drops back to the own lists
    // with index 0. The memo is cleared because it came from the colleague's list.
    if (view_ == View::Member && isFreeSlot(core_.settings(), shownMember_)) {
        setView(View::Own);
        shownMember_ = 0;
        d = withoutMemo(wholeView());
    }
    if (changed)
        d.status = QStringLiteral("他メンバーの設定を保存しました");
    return d;
}

Redisplay Presenter::editPassword()
{
    // The note says what was done last, set or removed, once the dialog closes.
    QString note;
    // Only successful steps set the note, and the last one wins: setting then removing gives the
    // removal note. The status is passed through unchanged so the dialog can report failures.
    const auto noting = [&note](FileStatus status, const QString& text) {
        if (status.ok())
            note = text;
        return status;
    };
    // The set and remove callbacks capture note and noting by reference, so they hold only while
    // passwordSettings runs.
    forms_.passwordSettings(
        {.path = core_.passwordPath(),
         .isSet = [this] { return core_.hasPassword(); },
         .set =
             [&](const QByteArray& line) {
                 return noting(core_.writePassword(line), QStringLiteral("パスワードを設定しました"));
             },
         .remove = [&] { return noting(core_.removePassword(), QStringLiteral("パスワードを解除しました")); }});
    Redisplay d;
    d.status = note;
    return d;
}

QString Presenter::chosenContent(const Redisplay& d) const
{
    // Empty when no row is chosen or the row holds no item.
    return d.row && holdsItem(d.row->first, d.row->second) ? itemTexts(d.row->first, d.row->second).content : QString();
}

QString Presenter::viewNote() const
{
    QStringList parts;
    if (view_ == View::Member)
        parts << QStringLiteral("%1 さんの一覧（閲覧のみ）").arg(core_.settings().memberName(shownMember_));
    else if (view_ == View::Completed)
        parts << QStringLiteral("完了した項目");
    // The own view uses ownOrder_ and the other views share otherOrder_. With no order the lists
    // are as read, and no order part is added. The parts are joined with a full-width space.
    if (const std::optional<SortOrder> order = view_ == View::Own ? ownOrder_ : otherOrder_)
        parts << QStringLiteral("並び順：%1").arg(sortName(*order));
    return parts.join(QStringLiteral("　"));
}

void Presenter::setView(View view)
{
    // exchange returns the old view, so commandsChanged fires only on a real change.
    if (std::exchange(view_, view) != view)
        emit commandsChanged();
}

void Presenter::noteHistory()
{
    // couldUndo_ and couldRedo_ hold what was last signalled. historyChanged fires once even when
    // both changed.
    const bool undoChanged = std::exchange(couldUndo_, canUndo()) != canUndo();
    const bool redoChanged = std::exchange(couldRedo_, canRedo()) != canRedo();
    if (undoChanged || redoChanged)
        emit historyChanged();
}

JobResult Presenter::shown(JobResult result, Command command, const QString& item, Redisplay& display)
{
    noteHistory();
    // The done note replaces any earlier status. A merge appends its note and asks for every row
    // and the heading counts to be redrawn.
    if (result.begun())
        display.status = doneNote(command, item);
    if (result.merged) {
        display.status += takenInNote(result.keptBoth);
        // Taken in even where the command itself did not go ahead.
        display.rows = Redisplay::Rows::Refill;
        display.headings = Redisplay::Headings::Counts;
    }
    return result;
}

bool Presenter::quit()
{
    FileErrorHandler handler = trap(TrapVariant::Shared);
    // saveAll runs under the Shared trap, so missing folders and files in use are asked about
    // before giving up. A false result keeps the program running.
    const Core::SaveAll saved = core_.saveAll(handler);
    if (!saved.saved)
        ui_.message(window_,
                    QStringLiteral("保存できなかったデータがあります。\n"
                                   "データを失わないよう、ぽるかを終了せずに画面に戻ります。"),
                    MsgButtons::Ok, MsgIcon::Exclamation);
    return saved.saved;
}

EntryContext Presenter::entryContext(TargetKind kind, int row, const QDate& calendarDate)
{
    const ItemStore& store = core_.store();
    QByteArray itemAtOpen;
    // Rows are 1-based. Rows out of range, and new items, leave itemAtOpen empty; otherwise it
    // holds the record's bytes as the form opens.
    if (kind == TargetKind::ChangeTodo && row >= 1 && row <= store.todos.count())
        itemAtOpen = recordBytes(store.todos[row]);
    else if (kind == TargetKind::ChangeSchedule && row >= 1 && row <= store.schedules.count())
        itemAtOpen = recordBytes(store.schedules[row]);
    return EntryContext{.core = core_,
                        .ui = ui_,
                        .time = time_,
                        .mainWindow = window_,
                        .calendarDate = calendarDate,
                        .targetKind = kind,
                        .row = row,
                        .itemAtOpen = itemAtOpen,
                        .trap = [this] { return trap(TrapVariant::Shared); }};
}

Redisplay Presenter::editMemo()
{
    Redisplay d;
    // An empty path means no memo is chosen.
    if (memoEditPath_.isEmpty()) {
        ui_.message(window_, QStringLiteral("この項目にはメモがありません。"), MsgButtons::Ok, MsgIcon::Information);
        return d;
    }
    const QString cannotOpen =
        QStringLiteral("メモファイル（%1）を開けませんでした。").arg(QDir::toNativeSeparators(memoEditPath_));
    // A negative size is taken as the file not being there, which is told apart from a missing
    // editor below.
    if (fileSize(memoEditPath_) < 0)
        tell(cannotOpen);
    else if (ui_.editMemo(memoEditPath_))
        d.status = QStringLiteral("メモをエディタで開きました。保存すると下の欄に出ます");
    else
        // The file is there: what is missing is a program to open it with.
        tell(cannotOpen +
             QStringLiteral("\nメモを開くテキストエディタが見つかりません。%1 のどれかをインストールするか、"
                            "環境変数 %2 に使うエディタのコマンドを書いて下さい"
                            "（%f がメモファイルの場所になります）。")
                 .arg(knownMemoEditors().join(QStringLiteral("、")), QLatin1String(kMemoEditorVariable)));
    return d;
}

void Presenter::openHelp()
{
    const QString path = helpDocumentPath();
    // The shell is asked only when the file has a size; either failure gives the same message.
    if (fileSize(path) < 0 || !ui_.openWithShell(path))
        tell(QStringLiteral("使い方の文書（%1）を開けませんでした。\n"
                            "ワープロ（LibreOffice Writer など）がインストールされているか確かめて下さい。")
                 .arg(QDir::toNativeSeparators(path)));
}

void Presenter::search()
{
    // The memo path is passed as a getter and a setter, so a search hit can change what メモ編集
    // opens.
    forms_.search(SearchContext{.dataDirectory = core_.settings().ownDirectory(),
                                .programDirectory = core_.programDir(),
                                .ui = ui_,
                                .mainWindow = window_,
                                .trap = [this] { return trap(TrapVariant::Shared); },
                                .memoEditPath = [this] { return memoEditPath_; },
                                .setMemoEditPath = [this](const QString& path) { memoEditPath_ = path; }});
}
