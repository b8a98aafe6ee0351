/*
 * Builds a calendar source from two lists, the memos they name, the owner's name and the export
 * time, then streams it to `path` through writeExport. exportOwnCalendar first reads the own lists
 * through the settings in `programDir` and returns that read's error unchanged.
 */
#include "export/calendar_export.h"

#include "export/ics_writer.h"

QString exportCalendar(const QString& path, const ItemList<TodoItem>& todos, const ItemList<ScheduleItem>& schedules,
                       const QString& owner, const QString& directory, const QDateTime& now, const QTimeZone& zone)
{
    // Today is the export moment's date in `zone`, or in local time when the zone is invalid, so
    // items dated with the today sentinel fall on that date.
    const CalendarSource source{.todos = todos,
                                .schedules = schedules,
                                .memos = readMemos(directory, todos, schedules),
                                .name = owner,
                                .today = zone.isValid() ? now.toTimeZone(zone).date() : now.toLocalTime().date(),
                                .stamp = now,
                                .zone = zone};
    return writeExport(path, [&](const PutPiece& put) { return writeCalendar(source, put); });
}

QString exportOwnCalendar(const QString& programDir, const QString& path, const QDateTime& now, const QTimeZone& zone)
{
    const OwnListsRead read = readOwnLists(programDir);
    if (!read.ok())
        return read.error;
    const ExportedLists& lists = read.lists;
    return exportCalendar(path, lists.todos, lists.schedules, lists.owner, lists.directory, now, zone);
}
