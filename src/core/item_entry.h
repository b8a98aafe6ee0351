#pragma once
// What the user gives an item of the own lists (the entry form's values as the
// record stores them) and what the user did with its memo; the records a new
// item and a changed one become.

#include "store/list_file.h"
#include "store/records.h"

#include <QDate>
#include <QString>
#include <optional>

struct ItemEntry {
    ListKind list = ListKind::Todo;   // the list the item is to be in
    QString date;   // "yyyy/MM/dd", or the today / no-deadline sentinel
    QString time;   // "HH:MM", or the "00:00" / "99:99" sentinel
    QString content;   // as stored: with the mark of an important item
    QString person;
    bool alarm = false;
    bool secret = false;
    bool important = false;
};

// The memo box of the entry form as the user leaves it.
struct MemoEdit {
    QString text;
    // The box as it was loaded: empty for no memo or a memo file that is gone,
    // no value when the memo file could not be read. An untouched memo file is
    // left alone, and one that could not be read is never deleted.
    std::optional<QString> loaded = QString();
    // The memo was too long to edit and only its start was shown: its file is
    // kept as it is, under its number, whatever the item becomes.
    bool tooLong = false;
    bool untouched() const { return loaded && text == *loaded; }
};

// Overwrites what a change may touch: date, time, content, person, alarm,
// secret and important. entryDate, rank, spare and memoNo stay.
void applyEntry(OpenItem& item, const ItemEntry& entry);

// A new item registered today: entryDate today, memoNo 0, empty spare, rank
// 9999 for a ToDo item.
TodoItem newTodoItem(const ItemEntry& entry, const QDate& today);
ScheduleItem newScheduleItem(const ItemEntry& entry, const QDate& today);

// A new item is refused from this many items in its list on; an item coming
// from elsewhere (a change of kind, 転記, reopening) only when the list is full.
inline constexpr int kNewItemLimit = 29999;
// From this many records on, each completion warns that the archive is filling up.
inline constexpr int kArchiveWarning = 29499;
