#pragma once
// 「iCalendar に書き出す…」 and `poruka --export-ics FILE`: two lists and their
// memos as an iCalendar file.

#include "export/exported_lists.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The calendar of `owner`'s two lists (their memos read from `directory`),
// made at `now` (times are local times of `zone`), written to `path`. An
// error message, or nothing.
QString exportCalendar(const QString& path, const ItemList<TodoItem>& todos, const ItemList<ScheduleItem>& schedules,
                       const QString& owner, const QString& directory, const QDateTime& now, const QTimeZone& zone);

// The own lists as the settings in `programDir` name them, written to `path`.
// An error message, or nothing.
QString exportOwnCalendar(const QString& programDir, const QString& path, const QDateTime& now, const QTimeZone& zone);
