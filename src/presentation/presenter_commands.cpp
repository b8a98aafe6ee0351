// The commands on one item: 変更 (and a double click), 削除, 転記 and 完了,
// each with its checks of the choice and its messages, and a new item from
// the calendar.
#include "presentation/presenter.h"

#include "presentation/time_source.h"
#include "presentation/ui_seam.h"
#include "store/list_file.h"
#include "store/memo.h"

#include <QDir>

namespace {

const QString kDeleteGoneMessage =
    QStringLiteral("削除しようとした項目が見つかりません。\n一覧が変わったため、削除しませんでした。");
const QString kTranscribeGoneMessage =
    QStringLiteral("転記しようとした項目が見つかりません。\n一覧が変わったため、転記しませんでした。");

QString nearlyFullMessage(ListKind kind)
{
    return kind == ListKind::Todo
        ? QStringLiteral(
              "完了したToDoﾃﾞｰﾀを保存できるのは、最大30000件です。\nそろそろtodo_kan.datﾌｧｲﾙを整理して下さい。")
        : QStringLiteral(
              "完了したScheduleﾃﾞｰﾀを保存できるのは、最大30000件です。\nそろそろsche_kan.datﾌｧｲﾙを整理して下さい。");
}

ListKind kindOf(ListChoice list) { return list == ListChoice::Todo ? ListKind::Todo : ListKind::Schedule; }

// The counts over the lists, no row chosen in either grid: how every attempt
// of 削除, 転記 and 完了 ends, whatever it came to.
Redisplay deselected()
{
    Redisplay d;
    d.headings = Redisplay::Headings::Deselect;
    return d;
}

}   // namespace

Redisplay Presenter::newItem(const QDate& day, const YieldFn& yield)
{
    const EntryChanges changes = forms_.entry(entryContext(TargetKind::New, 0, day));
    noteHistory();
    Redisplay d;
    d.headings = Redisplay::Headings::Counts;
    d.calendarToday = true;
    d.alarm = changes.armAlarm;
    // Registration appended the new item; the sort puts it at its place in
    // time, where it is chosen.
    if (changes.todos || changes.schedules) {
        core_.sortOwn(SortOrder::DateTime, yield);
        ownOrder_ = SortOrder::DateTime;
        d.rows = Redisplay::Rows::KeepPlaces;
        place(changes.placed, false, d);
        d.status = doneNote(Command::Register, chosenContent(d));
    }
    if (changes.merged)
        d.status += takenInNote(changes.keptBoth);
    return d;
}

Redisplay Presenter::change(int row)
{
    if (selectedList_ == ListChoice::None || row < 1) {
        tell(QStringLiteral("訂正したい項目を選択して下さい。"));
        return {};
    }
    if (!holdsItem(selectedList_, row)) {
        tell(QStringLiteral("訂正すべきデータがありません。"));
        return {};
    }
    return changeAt(selectedList_, row);
}

Redisplay Presenter::changeByDoubleClick(ListChoice list, int row)
{
    // Only the own open items can be changed; elsewhere a double click is nothing.
    if (view_ != View::Own)
        return {};
    if (row < 1) {
        tell(QStringLiteral("訂正したい項目をダブルクリックして下さい。"));
        return {};
    }
    if (!holdsItem(list, row)) {
        tell(QStringLiteral("訂正すべきデータがありません。"));
        return {};
    }
    return changeAt(list, row);
}

Redisplay Presenter::changeAt(ListChoice list, int row)
{
    const TargetKind kind = list == ListChoice::Todo ? TargetKind::ChangeTodo : TargetKind::ChangeSchedule;
    const EntryChanges changes = forms_.entry(entryContext(kind, row, QDate()));
    noteHistory();
    // The row and its memo as the list now holds them, registered or not; the
    // other grid keeps its row.
    Redisplay d;
    d.rows = Redisplay::Rows::KeepPlaces;
    d.headings = Redisplay::Headings::Counts;
    d.alarm = changes.armAlarm;
    // The item as registered is chosen, also when it moved to the other list.
    if (changes.placed && view_ == View::Own)
        place(changes.placed, false, d);
    if (changes.todos || changes.schedules)
        d.status = doneNote(Command::Change, chosenContent(d));
    if (changes.merged)
        d.status += takenInNote(changes.keptBoth);
    if (d.row)
        return d;
    const int shown = list == ListChoice::Todo ? shownTodoCount() : shownScheduleCount();
    const int now = row <= shown ? row : 0;
    d.row = std::pair{list, now};
    showMemo(memoOf(list, now));
    return d;
}

Redisplay Presenter::deleteItem(int row)
{
    if (view_ == View::Member)
        return {};
    const ListChoice list = selectedList_;
    if (list == ListChoice::None || row < 1) {
        tell(QStringLiteral("削除したい項目を選択して下さい。"));
        return deselected();
    }
    if (!holdsItem(list, row)) {
        tell(QStringLiteral("削除すべきデータがありません。"));
        return deselected();
    }
    // The item chosen is the one deleted: found again should the list have
    // moved while the dialog was open.
    const QByteArray expected = itemBytes(list, row);
    const ItemTexts texts = itemTexts(list, row);
    if (!forms_.confirm(ItemQuestion::Delete, kindOf(list), texts))
        return deselected();
    FileErrorHandler handler = trap(TrapVariant::Shared);
    const ListKind kind = kindOf(list);
    const JobResult result = view_ == View::Completed ? core_.removeArchived(kind, row, expected, handler)
                                                      : core_.remove(kind, row, expected, handler);
    Redisplay d = deselected();
    if (result.state == JobResult::State::Gone)
        tell(kDeleteGoneMessage);
    if (shown(result, Command::Delete, texts.content, d).begun()) {
        d.rows = Redisplay::Rows::Refill;
        forgetMemo();
        d.alarm = view_ == View::Own;
    }
    return d;
}

Redisplay Presenter::transcribe(int row)
{
    if (view_ != View::Member)
        return {};
    const ListChoice list = selectedList_;
    Redisplay d = deselected();
    if (list == ListChoice::None || row < 1) {
        tell(QStringLiteral("転記したい項目を選択して下さい。"));
        return d;
    }
    if (!holdsItem(list, row)) {
        tell(QStringLiteral("転記すべきデータがありません。"));
        return d;
    }
    const QByteArray expected = itemBytes(list, row);
    const ItemTexts texts = itemTexts(list, row);
    if (!forms_.confirm(ItemQuestion::Transcribe, kindOf(list), texts))
        return d;
    // The item chosen is the one copied, found again should the colleague's
    // list have been read again while the dialog was open. Its memo is read
    // here, its text handed to the command.
    const int r = rowOf(list, expected, row);
    if (r == 0) {
        tell(kTranscribeGoneMessage);
        return d;
    }
    std::optional<QString> memo;
    if (const int theirs = withShownList(list, [r](const auto& items) { return memoNumber(items[r].memoNo); })) {
        MemoRead read;
        FileErrorHandler memoTrap = FileErrorHandler::forMemo(ui_, window_, theirs);
        (void)memoTrap.run(
            [&] {
                return (read =
                            readMemo(resolvePath(core_.settings().memberDirectory(shownMember_), memoFileName(theirs))))
                    .status;
            },
            Scope::Member, StepKind::Read);
        if (read.status.ok())
            memo = read.text;
    }
    FileErrorHandler handler = trap(TrapVariant::Shared);
    const JobResult result = core_.transcribe(kindOf(list), r, expected, memo, handler);
    if (result.state == JobResult::State::Gone)
        tell(kTranscribeGoneMessage);
    else
        tellRefused(result, Command::Transcribe);
    // The copy waits at its place in the own lists, chosen when they show.
    if (shown(result, Command::Transcribe, texts.content, d).begun())
        place(result.placed, true, d);
    return d;
}

Redisplay Presenter::complete(int row)
{
    const ListChoice list = selectedList_;
    Redisplay d = deselected();
    d.alarm = true;
    if (view_ != View::Own || list == ListChoice::None || row < 1) {
        tell(QStringLiteral("完了した項目を選択して下さい。"));
        return d;
    }
    if (!holdsItem(list, row)) {
        tell(QStringLiteral("完了にするデータがありません。"));
        return d;
    }
    const ListKind kind = kindOf(list);
    const QString content = itemTexts(list, row).content;
    FileErrorHandler handler = trap(TrapVariant::Shared);
    Core::CompleteResult result;
    {
        const BusyPointer busy(ui_);
        result = core_.complete(kind, row, time_.today(), handler);
    }
    // An archive at its limit stops everything, the headings included.
    if (result.job.full && result.job.full->archive) {
        tellArchiveFull(kind);
        return {};
    }
    tellRefused(result.job, Command::Complete);
    const bool begun = result.job.begun();
    if (begun && result.archiveNearlyFull)
        ui_.message(window_, nearlyFullMessage(kind), MsgButtons::Ok);
    if (begun && result.archiveCutShort)
        tell(QStringLiteral("%1 の最後の記録が途中で切れていました。\n"
                            "切れた記録は空の行で補って残し、新しい記録はその後に書きます。")
                 .arg(QDir::toNativeSeparators(core_.archivePath(kind))));
    if (shown(result.job, Command::Complete, content, d).begun()) {
        d.rows = Redisplay::Rows::Refill;
        forgetMemo();
    }
    return d;
}
