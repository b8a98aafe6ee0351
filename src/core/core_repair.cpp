// A command cut short whose record could not be read: what it left half
// done, found from the files and finished.
#include "core/core.h"

#include "core/commands.h"
#include "store/list_file.h"
#include "store/records.h"

namespace {

// The job that finishes what a 完了 or a reopen left in both places, and the
// item's content; nothing when the list and the archive show neither.
template <class T>
std::optional<std::pair<Job, QString>> halfDoneIn(ListKind kind, const ItemList<T>& list,
                                                  const ItemList<DoneOf<T>>& archive)
{
    using D = DoneOf<T>;
    if (list.count() == 0 || archive.count() == 0)
        return std::nullopt;
    // 完了 appends the archive record, then removes the open one.
    const D& lastDone = archive[archive.count()];
    const QByteArray done = recordBytes(lastDone);
    for (int row = 1; row <= list.count(); ++row) {
        D expected = doneRecord<D>(list[row], QString());
        expected.doneDate = lastDone.doneDate;
        if (recordBytes(expected) != done)
            continue;
        Job job = commands::remove(kind, row, recordBytes(list[row]), 0);
        job.command = Command::Complete;
        return std::pair{std::move(job), list[row].content.text()};
    }
    // A reopen appends the open record, then removes the archived one.
    const QByteArray open = recordBytes(list[list.count()]);
    for (int row = archive.count(); row >= 1; --row) {
        if (recordBytes(openRecord<T>(archive[row])) != open)
            continue;
        Job job = commands::removeArchived(kind, row, recordBytes(archive[row]), 0);
        job.command = Command::Reopen;
        return std::pair{std::move(job), archive[row].content.text()};
    }
    return std::nullopt;
}

}   // namespace

std::vector<Core::HalfDone> Core::finishHalfDone(StepRunner& runner)
{
    std::vector<HalfDone> finished;
    for (ListKind kind : {ListKind::Todo, ListKind::Schedule}) {
        const auto found = withOwnList(kind, [&](const auto& list) {
            using T = typename std::remove_cvref_t<decltype(list)>::value_type;
            ItemList<DoneOf<T>> archive;
            return loadDone(archivePath(kind), archive).ok() ? halfDoneIn(kind, list, archive) : std::nullopt;
        });
        if (!found)
            continue;
        const Command command = found->first.command;
        // Not a command of this session: nothing to take back.
        if (execute(found->first, runner, nullptr).begun())
            finished.push_back({command, found->second});
    }
    return finished;
}
