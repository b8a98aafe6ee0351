/*
 * Builds the record for a new or changed item of the own lists from the entry form's values.
 * applyEntry overwrites only the fields the user edits, and newItem stamps today's entry date,
 * applies the entry, then clears memoNo and spare.
 */
#include "core/item_entry.h"

namespace {

template <class T> T newItem(const ItemEntry& entry, const QDate& today)
{
    T item;
    item.entryDate = Field(today.toString(QStringLiteral("yyyy/MM/dd")));
    applyEntry(item, entry);
    item.memoNo = Field::number(0);
    item.spare = Field();
    return item;
}

}   // namespace

void applyEntry(OpenItem& item, const ItemEntry& entry)
{
    item.date = Field(entry.date);
    item.time = Field(entry.time);
    item.content = Field(entry.content);
    item.person = Field(entry.person);
    item.alarm = Field::number(entry.alarm ? 1 : 0);
    item.secret = entry.secret ? Field(sentinel::kSecret) : Field();
    item.important = entry.important ? Field(sentinel::kImportant) : Field();
}

TodoItem newTodoItem(const ItemEntry& entry, const QDate& today)
{
    TodoItem item = newItem<TodoItem>(entry, today);
    item.rank = Field::number(sentinel::kNoRank);
    return item;
}

ScheduleItem newScheduleItem(const ItemEntry& entry, const QDate& today) { return newItem<ScheduleItem>(entry, today); }
