#pragma once
// The lists as an iCalendar file (RFC 5545), for a phone or another calendar
// program to subscribe to. Pure: records in, bytes out.
//
// A ToDo item is a VTODO, due on its date (today for 今日中, no due date for
// 期限無), at its time when it has one; an appointment is a VEVENT on its day,
// or at its time for kDefaultEventMinutes, and a VTODO without a date when it
// has none. The content is the SUMMARY, the memo the DESCRIPTION, the person
// X-PORUKA-PERSON; 重要 is PRIORITY:1, ヒミツ CLASS:PRIVATE, and お知らせ on a
// timed item a VALARM five minutes ahead, as the program's own alarm rings.
// Times are local times of `zone`, which a VTIMEZONE describes. A UID is
// made from the record's bytes, so it stays the same while the item does.
// UTF-8, lines folded at 75 octets, CR LF.

#include "store/item_list.h"
#include "store/records.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimeZone>
#include <functional>

inline constexpr int kDefaultEventMinutes = 60;
inline constexpr int kAlarmMinutesAhead = 5;

struct CalendarSource {
    const ItemList<TodoItem>& todos;
    const ItemList<ScheduleItem>& schedules;
    QHash<int, QString> memos;   // by memo number; an item whose memo is missing has none
    QString name;   // whose lists: the calendar's name
    QDate today;   // what 今日中 stands for
    QDateTime stamp;   // when the file is made (DTSTAMP)
    QTimeZone zone;   // the items' times are local times there; invalid: floating times
};

// The file handed to `put` a piece at a time (about kCalendarPiece bytes
// each, whole lines), in order; false when `put` refused a piece.
inline constexpr qsizetype kCalendarPiece = 1 << 20;
bool writeCalendar(const CalendarSource& source, const std::function<bool(QByteArrayView piece)>& put);
// The whole file at once.
QByteArray calendarBytes(const CalendarSource& source);

// One property line as the file holds it: UTF-8, folded at 75 octets (never
// inside a character), each physical line ending with CR LF.
QByteArray foldedLine(QByteArrayView line);
// A TEXT value in UTF-8, its backslashes, semicolons, commas and line breaks
// escaped.
QByteArray escapedText(QStringView text);
