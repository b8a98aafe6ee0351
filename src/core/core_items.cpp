// The commands on the items of the own lists and the archives, each one call:
// the item found again by its record, every limit checked, memo numbers
// claimed (and given back by run() when the command does not go ahead), the
// job built and run. The one place an archive record is made from an open
// item, and an open item from an archive record.
#include "core/core.h"

#include "core/commands.h"
#include "store/memo.h"
#include "store/records.h"

#include <type_traits>

namespace {

using Full = JobResult::Full;

JobResult refused(std::optional<Full> full)
{
    JobResult r{JobResult::State::Refused};
    r.full = full;
    return r;
}

JobResult gone() { return JobResult{JobResult::State::Gone}; }

// The item with that record in `list`: at `row` when it is still there, else
// its first place; 0 when it is gone.
template <class T> int foundAgain(const ItemList<T>& list, const QByteArray& expected, int row)
{
    if (row < 1)
        return 0;
    if (expected.isEmpty())
        return row <= list.count() ? row : 0;
    return findRecord(list, expected, row);
}

// A new memo number claimed for a memo with that text; false when none is left.
bool claimMemo(Core& core, const QString& text, commands::MemoFile& memo)
{
    memo = {core.allocateMemoNo(), memoBytesFromText(text), true};
    return memo.number != 0;
}

}   // namespace

int Core::ownCount(ListKind kind) const
{
    return kind == ListKind::Todo ? store_.todos.count() : store_.schedules.count();
}

JobResult Core::addItem(const ItemEntry& entry, const QString& memo, const QDate& today, StepRunner& runner)
{
    if (ownCount(entry.list) >= kNewItemLimit)
        return refused(Full{entry.list, false});
    commands::MemoFile file;
    if (!memo.isEmpty() && !claimMemo(*this, memo, file))
        return refused(std::nullopt);
    const auto recordOf = [&](auto item) {
        item.memoNo = Field::number(file.number);
        return recordBytes(item);
    };
    const QByteArray record =
        entry.list == ListKind::Todo ? recordOf(newTodoItem(entry, today)) : recordOf(newScheduleItem(entry, today));
    return run(commands::add(entry.list, record, file), runner);
}

JobResult Core::changeItem(ListKind from, int row, const QByteArray& expected, const ItemEntry& entry,
                           const MemoEdit& memo, const QDate& today, StepRunner& runner)
{
    const bool typed = !memo.text.isEmpty();
    // The item changed where it is: its memo written under its own number (or
    // a new one when it had none), left alone when untouched, or removed
    // after the record stops naming it when emptied.
    const auto inPlace = [&](const auto& item, int r) -> JobResult {
        const int m = memoNumber(item.memoNo);
        commands::MemoFile file;
        int memoNo = m;
        int removeAfter = 0;
        if (m == 0 && typed) {
            if (!claimMemo(*this, memo.text, file))
                return refused(std::nullopt);
            memoNo = file.number;
        } else if (m != 0 && (memo.tooLong || (typed ? memo.untouched() : !memo.loaded))) {
            // Left as it is. Writing an untouched memo again would drop bytes the
            // text cannot hold and a missing final CR LF; an empty box over a memo
            // that could not be read is no wish to delete it.
        } else if (m != 0 && typed) {
            file = {m, memoBytesFromText(memo.text)};
        } else if (m != 0) {
            memoNo = 0;
            removeAfter = m;
        }
        auto after = item;
        applyEntry(after, entry);
        if (memoNo != m)
            after.memoNo = Field::number(memoNo);
        return run(commands::change(from, r, recordBytes(item), recordBytes(after), file, removeAfter), runner);
    };
    // The item becomes a new item of the other list, its memo written again
    // under a new number and the old file removed after.
    const auto moved = [&](const auto& item, int r, auto target) -> JobResult {
        const int m = memoNumber(item.memoNo);
        commands::MemoFile file;
        int removeAfter = 0;
        if (memo.tooLong && m != 0) {
            // A memo too long for the form goes along as its file is, under its number.
            target.memoNo = Field::number(m);
        } else {
            if (typed && !claimMemo(*this, memo.text, file))
                return refused(std::nullopt);
            target.memoNo = Field::number(file.number);
            // A memo that could not be read and was not replaced stays on disk, out of
            // the user's sight: the moved item gets no memo number for it.
            removeAfter = m != 0 && (memo.loaded || typed) ? m : 0;
        }
        return run(commands::move(from, r, recordBytes(item), entry.list, recordBytes(target), file, removeAfter),
                   runner);
    };
    return withOwnList(from, [&](const auto& list) -> JobResult {
        const int r = foundAgain(list, expected, row);
        if (r == 0)
            return gone();
        if (entry.list == from)
            return inPlace(list[r], r);
        // The room is checked before the item leaves its list, so a refusal
        // loses nothing: the item and its memo file stay as they were.
        if (ownCount(entry.list) >= ItemList<TodoItem>::kCapacity)
            return refused(Full{entry.list, false});
        return entry.list == ListKind::Todo ? moved(list[r], r, newTodoItem(entry, today))
                                            : moved(list[r], r, newScheduleItem(entry, today));
    });
}

JobResult Core::transcribe(ListKind kind, int row, const QByteArray& expected, const std::optional<QString>& memo,
                           StepRunner& runner)
{
    const auto copy = [&](const auto& members) -> JobResult {
        const int r = foundAgain(members, expected, row);
        if (r == 0)
            return gone();
        if (ownCount(kind) >= ItemList<TodoItem>::kCapacity)
            return refused(Full{kind, false});
        // The colleague's memo into a new memo of the own folder, which the
        // command writes before it adds the item.
        commands::MemoFile file;
        if (memo && !claimMemo(*this, *memo, file))
            return refused(std::nullopt);
        auto item = members[r];
        item.memoNo = Field::number(file.number);
        Job job = commands::add(kind, recordBytes(item), file);
        job.command = Command::Transcribe;
        return run(std::move(job), runner);
    };
    return kind == ListKind::Todo ? copy(store_.memberTodos) : copy(store_.memberSchedules);
}

Core::CompleteResult Core::complete(ListKind kind, int row, const QDate& today, StepRunner& runner)
{
    const QString path = archivePath(kind);
    RecordCount archived;
    if (attempt(
            runner, [&] { return createArchive(path); }, Scope::Own, StepKind::Write)
            .gaveUp ||
        !runner.readOrGiveUp([&] { return (archived = countDoneRecords(path)).status; }, Scope::Own))
        return {JobResult{JobResult::State::NotBegun}};
    if (archived.records >= ItemList<DoneTodoItem>::kCapacity)
        return {refused(Full{kind, true})};
    const bool hasItem = withOwnList(kind, [row](const auto& list) { return row >= 1 && row <= list.count(); });
    if (!hasItem)
        return {gone()};
    // The archive record first, whole: given up, the item stays where it is.
    // Then the list without it; a crash in between is finished at the next start.
    const QString doneDate = today.toString(QStringLiteral("yyyy/MM/dd"));
    Job job = withOwnList(kind, [&](const auto& list) {
        using T = typename std::remove_cvref_t<decltype(list)>::value_type;
        const T& item = list[row];
        return commands::complete(kind, row, recordBytes(item),
                                  archiveAppendBytes(doneRecord<DoneOf<T>>(item, doneDate), archived.missingLines));
    });
    CompleteResult result{run(std::move(job), runner)};
    result.archiveNearlyFull = archived.records >= kArchiveWarning;
    result.archiveCutShort = archived.missingLines > 0;
    return result;
}

JobResult Core::remove(ListKind kind, int row, const QByteArray& expected, StepRunner& runner)
{
    const int r = withOwnList(kind, [&](const auto& list) { return foundAgain(list, expected, row); });
    if (r == 0)
        return gone();
    // The record leaves its file before its memo goes, so no file ever names
    // a memo that is gone.
    const int memoNo = withOwnList(kind, [r](const auto& list) { return memoNumber(list[r].memoNo); });
    return run(commands::remove(kind, r, expected, memoNo), runner);
}

JobResult Core::removeArchived(ListKind kind, int row, const QByteArray& expected, StepRunner& runner)
{
    const int r = withDoneList(kind, [&](const auto& list) { return foundAgain(list, expected, row); });
    if (r == 0)
        return gone();
    const int memoNo = withDoneList(kind, [r](const auto& list) { return memoNumber(list[r].memoNo); });
    return run(commands::removeArchived(kind, r, expected, memoNo), runner);
}

JobResult Core::reopen(ListKind kind, int row, StepRunner& runner)
{
    if (ownCount(kind) >= ItemList<TodoItem>::kCapacity)
        return refused(Full{kind, false});
    return withDoneList(kind, [&](const auto& archive) -> JobResult {
        if (row < 1 || row > archive.count())
            return gone();
        using D = typename std::remove_cvref_t<decltype(archive)>::value_type;
        const D& done = archive[row];
        return run(commands::reopen(kind, row, recordBytes(done), recordBytes(openRecord<OpenOf<D>>(done))), runner);
    });
}
