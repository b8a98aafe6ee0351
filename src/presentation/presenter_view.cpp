// Whose lists are on display (the own open lists, a colleague's, the
// archives), the choice of a list and row, the memo panel, and sorting.
#include "presentation/presenter.h"

#include "presentation/ui_seam.h"
#include "store/list_file.h"
#include "store/memo.h"

#include <QDir>
#include <array>

namespace {

const QString kNoTodoFile = QStringLiteral("ＴｏＤｏデータのファイルがありません");
const QString kNoScheduleFile = QStringLiteral("Scheduleデータのファイルがありません");

}   // namespace

QString sortName(SortOrder order)
{
    switch (order) {
    case SortOrder::DateTime:
        return QStringLiteral("日時");
    case SortOrder::Name:
        return QStringLiteral("名前");
    case SortOrder::Important:
        return QStringLiteral("重要");
    }
    return {};
}

namespace {

}   // namespace

int Presenter::shownTodoCount() const
{
    return withShownLists([](const auto& todos, const auto&) { return todos.count(); });
}

int Presenter::shownScheduleCount() const
{
    return withShownLists([](const auto&, const auto& schedules) { return schedules.count(); });
}

int Presenter::shownCount(ListChoice list) const
{
    return list == ListChoice::Todo ? shownTodoCount() : list == ListChoice::Schedule ? shownScheduleCount() : 0;
}

QStringList Presenter::rowCells(ListChoice list, int row) const
{
    if (list == ListChoice::None)
        return {};
    return withShownList(list, [row](const auto& items) {
        return row >= 1 && row <= items.count() ? ::rowCells(items[row]) : QStringList();
    });
}

bool Presenter::holdsItem(ListChoice list, int row) const
{
    return list != ListChoice::None && withShownList(list, [row](const auto& items) {
               return row >= 1 && row <= items.count() && !items[row].date.isEmpty();
           });
}

ItemTexts Presenter::itemTexts(ListChoice list, int row) const
{
    return withShownList(list, [row](const auto& items) { return dialogTexts(items[row]); });
}

QByteArray Presenter::itemBytes(ListChoice list, int row) const
{
    return withShownList(list, [row](const auto& items) { return recordBytes(items[row]); });
}

int Presenter::rowOf(ListChoice list, const QByteArray& record, int near) const
{
    return withShownList(list, [&](const auto& items) { return findRecord(items, record, near); });
}

QList<int> Presenter::daysWithItems(int year, int month) const
{
    const QByteArray prefix =
        QStringLiteral("%1/%2/").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')).toLatin1();
    std::array<bool, 32> on{};
    const auto scan = [&](const auto& list) {
        for (const auto& item : list.items()) {
            const QByteArrayView d = item.date.view();
            if (d.size() != 10 || !d.startsWith(prefix))
                continue;
            const int day = (d[8] - '0') * 10 + (d[9] - '0');
            if (day >= 1 && day <= 31)
                on[std::size_t(day)] = true;
        }
    };
    withShownLists([&](const auto& todos, const auto& schedules) {
        scan(todos);
        scan(schedules);
    });
    QList<int> days;
    for (int day = 1; day <= 31; ++day)
        if (on[std::size_t(day)])
            days << day;
    return days;
}

Redisplay Presenter::wholeView()
{
    Redisplay d;
    d.rows = Redisplay::Rows::Refill;
    d.headings = Redisplay::Headings::Deselect;
    return d;
}

Redisplay Presenter::select(ListChoice list, int row)
{
    selectedList_ = list;
    return rowChanged(list, row);
}

Redisplay Presenter::rowChanged(ListChoice list, int row)
{
    showMemo(memoOf(list, row));
    return {};
}

Redisplay Presenter::showMember(int k)
{
    if (k <= 0) {
        if (view_ == View::Own)
            return {};
        setView(View::Own);
        shownMember_ = 0;
        Redisplay d = withoutMemo(wholeView());
        choosePlaced(d);
        return d;
    }
    // A list given up leaves the view as it was.
    return loadMember(k) ? withoutMemo(wholeView()) : Redisplay{};
}

Redisplay Presenter::toggleCompleted()
{
    if (view_ == View::Completed) {
        // Back from the archives the own lists are shown, whoever was chosen before.
        setView(View::Own);
        shownMember_ = 0;
        Redisplay d = withoutMemo(wholeView());
        choosePlaced(d);
        return d;
    }
    if (!loadArchives())
        return {};
    setView(View::Completed);
    return withoutMemo(wholeView());
}

bool Presenter::loadArchives()
{
    const BusyPointer busy(ui_);
    ItemList<DoneTodoItem> todos;
    ItemList<DoneScheduleItem> schedules;
    FileErrorHandler handler = trap(TrapVariant::Shared);
    if (!loadArchive(handler, ListKind::Todo, todos))
        return false;
    // More records than the view can hold: shown, some would be out of reach,
    // and a deletion would write the archive back without them.
    if (!todos.overflow.isEmpty()) {
        tellArchiveFull(ListKind::Todo);
        return false;
    }
    if (!loadArchive(handler, ListKind::Schedule, schedules))
        return false;
    if (!schedules.overflow.isEmpty()) {
        tellArchiveFull(ListKind::Schedule);
        return false;
    }
    core_.showDoneLists(std::move(todos), std::move(schedules));
    otherOrder_.reset();
    return true;
}

bool Presenter::loadMember(int k)
{
    FileErrorHandler handler = trap(TrapVariant::Shared);
    // Both lists go into a scratch store first, so a list given up never leaves
    // half a colleague on display.
    ItemStore incoming;
    Fingerprint seen[2];
    QString read[2];   // the files found, for the looks that follow
    for (ListKind kind : {ListKind::Todo, ListKind::Schedule}) {
        const QString& file = listFileName(kind);
        const int i = kind == ListKind::Todo ? 0 : 1;
        const auto readList = [&] {
            // The directory as it stands now: the member dialog may have corrected it.
            const QString dir = core_.settings().memberDirectory(k);
            if (!QDir::isAbsolutePath(dir))
                return FileStatus{FileError::PathNotFound, dir + file, 0, FileRefusal::None};
            const FileStatus status = core_.readMemberList(dir, kind, incoming, &seen[i]);
            read[i] = status.path;
            return status;
        };
        // Read at once, as it nearly always can be; a list that is not there
        // is said before the trap offers to look elsewhere.
        const FileStatus first = readList();
        if (first.ok())
            continue;
        if (first.error == FileError::FileNotFound || first.error == FileError::PathNotFound)
            ui_.message(window_, kind == ListKind::Todo ? kNoTodoFile : kNoScheduleFile, MsgButtons::Ok,
                        MsgIcon::Exclamation);
        if (!handler.readOrGiveUp(readList, Scope::Member))
            return false;
    }
    if (incoming.memberTodos.noLineEnds)
        tellNoLineEnds(read[0]);
    if (incoming.memberSchedules.noLineEnds)
        tellNoLineEnds(read[1]);
    core_.showMemberLists(std::move(incoming));
    otherOrder_.reset();
    memberTodoPath_ = read[0];
    memberSchedulePath_ = read[1];
    memberTodoSeen_ = seen[0];
    memberScheduleSeen_ = seen[1];
    setView(View::Member);
    shownMember_ = k;
    return true;
}

template <class T> bool Presenter::loadArchive(FileErrorHandler& handler, ListKind kind, ItemList<T>& out)
{
    const QString& path = core_.archivePath(kind);
    if (handler.run([&] { return createArchive(path); }, Scope::Own, StepKind::Write).gaveUp)
        return false;
    return handler.readOrGiveUp([&] { return loadDone(path, out); }, Scope::Own);
}

void Presenter::tellArchiveFull(ListKind kind)
{
    ui_.message(window_, kind == ListKind::Todo ? kDoneTodoFullMessage : kDoneScheduleFullMessage, MsgButtons::Ok);
}

void Presenter::tellFull(const JobResult::Full& full, const QString& outcome)
{
    if (full.archive)
        return tellArchiveFull(full.list);
    tell(QStringLiteral("%1が30000件を越えますので、%2")
             .arg(full.list == ListKind::Todo ? QStringLiteral("やること") : QStringLiteral("予定"), outcome));
}

void Presenter::tellRefused(const JobResult& result, Command command)
{
    if (result.state != JobResult::State::Refused)
        return;
    if (!result.full)
        return tell(kNoMemoNumberMessage);
    // An item coming into a full list from elsewhere is told as a 登録 would be.
    if (!result.full->archive && (command == Command::Transcribe || command == Command::Reopen)) {
        ui_.message(window_, kListFullMessage, MsgButtons::Ok);
        return;
    }
    tellFull(*result.full, QStringLiteral("%1できませんでした。").arg(commandName(command)));
}

Redisplay Presenter::sort(SortOrder order, const YieldFn& yield)
{
    switch (view_) {
    case View::Own:
        core_.sortOwn(order, yield);
        ownOrder_ = order;
        break;
    case View::Member:
        core_.sortMember(order, yield);
        otherOrder_ = order;
        break;
    case View::Completed:
        core_.sortDone(order, yield);
        otherOrder_ = order;
        break;
    }
    Redisplay d;
    d.rows = Redisplay::Rows::KeepPlaces;
    d.status = QStringLiteral("%1順に並べ替えました").arg(sortName(order));
    return d;
}

void Presenter::place(const std::optional<JobResult::Placed>& placed, bool sortAgain, Redisplay& d)
{
    if (!placed)
        return;
    if (sortAgain)
        core_.sortOwn(*(ownOrder_ = ownOrder_.value_or(SortOrder::DateTime)), {});
    toChoose_ = placed;
    choosePlaced(d);
}

void Presenter::choosePlaced(Redisplay& d)
{
    if (!toChoose_ || view_ != View::Own)
        return;
    const ListChoice list = toChoose_->list == ListKind::Todo ? ListChoice::Todo : ListChoice::Schedule;
    const int row = rowOf(list, toChoose_->record, 1);
    toChoose_.reset();
    if (row == 0)
        return;
    selectedList_ = list;
    d.row = std::pair{list, row};
    showMemo(memoOf(list, row));
}

void Presenter::forgetMemo()
{
    showMemo({});
    memoEditPath_.clear();
    shownMemo_ = {};
}

Redisplay Presenter::withoutMemo(Redisplay d)
{
    forgetMemo();
    return d;
}

void Presenter::showMemo(const QString& text)
{
    memoText_ = text;
    emit memoChanged();
}

int Presenter::memoNumberAt(ListChoice list, int row) const
{
    return list == ListChoice::None ? 0 : withShownList(list, [row](const auto& items) {
        return row >= 1 && row <= items.count() ? memoNumber(items[row].memoNo) : 0;
    });
}

// What the memo panel shows for `row` of the grid showing `list`; it also
// sets the memo file メモ編集 opens: the own memo's, none for a colleague's.
QString Presenter::memoOf(ListChoice list, int row)
{
    const int memoNo = memoNumberAt(list, row);
    if (memoNo == 0) {
        memoEditPath_.clear();
        shownMemo_ = {};
        return {};
    }
    // A colleague's memo is read from the colleague's folder and never edited.
    const bool member = view_ == View::Member;
    const QString dir = member ? core_.settings().memberDirectory(shownMember_) : core_.settings().ownDirectory();
    memoEditPath_ = member ? QString() : memoPath(core_.settings().ownDirectory(), memoNo);
    return readMemoText(dir, memoNo);
}

QString Presenter::readMemoText(const QString& directory, int memoNo)
{
    MemoRead read;
    FileErrorHandler handler = FileErrorHandler::forMemo(ui_, window_, memoNo);
    const QString path = resolvePath(directory, memoFileName(memoNo));
    (void)handler.run([&] { return (read = readMemoStart(path)).status; }, Scope::Own, StepKind::Read);
    // Looked at again with the files on display: an editor saving it shows.
    shownMemo_ = {path, read.fingerprint};
    return read.status.ok() ? read.text : QString();
}

template bool Presenter::loadArchive(FileErrorHandler&, ListKind, ItemList<DoneTodoItem>&);
template bool Presenter::loadArchive(FileErrorHandler&, ListKind, ItemList<DoneScheduleItem>&);
