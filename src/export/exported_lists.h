#pragma once
// What an export works from: two lists, whose they are, and their memos; and
// the own lists read from their files for an export from the command line,
// as the program reads them (list files under a read lock, nothing written).

#include "store/file_access.h"
#include "store/item_list.h"
#include "store/records.h"

#include <QHash>
#include <QString>

struct ExportedLists {
    ItemList<TodoItem> todos;
    ItemList<ScheduleItem> schedules;
    QString owner;   // the name of whose lists they are
    QString directory;   // their data folder: the memos are there
};

// The memo texts of the items that name one, read from `directory`; an item
// whose memo file cannot be read has none.
QHash<int, QString> readMemos(const QString& directory, const ItemList<TodoItem>& todos,
                              const ItemList<ScheduleItem>& schedules);

// The own lists as the settings in `programDir` name them. An export must not
// go on without them: a failure comes back with the message the user is told.
struct [[nodiscard]] OwnListsRead {
    ExportedLists lists;
    QString error;   // empty when read
    bool ok() const { return error.isEmpty(); }
};
OwnListsRead readOwnLists(const QString& programDir);

// What an export tells of a file step that failed: the path and why.
QString fileFailureText(const FileStatus& status);

// Writes what `produce` puts to `path` as every file of the program is
// written: a temporary file beside it, synced, renamed over it (a relative
// path is taken from the present folder). An error message, or nothing.
QString writeExport(const QString& path, const std::function<bool(const PutPiece& put)>& produce);
