// The jobs of 完了 and of reopening an archived item, built from the records
// in memory: the one place an archive record is made from an open item, and
// an open item from an archive record.
#include "core/core.h"

#include "core/commands.h"
#include "store/list_file.h"
#include "store/records.h"

#include <type_traits>

Job Core::completeJob(ListKind kind, int row, const QString& today, int missingLines) const
{
    return withOwnList(kind, [&](const auto& list) {
        using T = typename std::remove_cvref_t<decltype(list)>::value_type;
        const T& item = list[row];
        return commands::complete(kind, row, recordBytes(item),
                                  archiveAppendBytes(doneRecord<DoneOf<T>>(item, today), missingLines));
    });
}

Job Core::reopenJob(ListKind kind, int row) const
{
    return withDoneList(kind, [&](const auto& archive) {
        using D = typename std::remove_cvref_t<decltype(archive)>::value_type;
        const D& done = archive[row];
        return commands::reopen(kind, row, recordBytes(done), recordBytes(openRecord<OpenOf<D>>(done)));
    });
}
