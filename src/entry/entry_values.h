#pragma once
// What the entry form holds, as plain values, and the record fields built from
// it. No widgets here: the form copies its labels and options into EntryState.

#include "core/item_entry.h"
#include "store/records.h"

#include <QDate>
#include <QString>
#include <optional>

// The deadline options: "下記" (the date below), "今日中", "期限無し".
enum class Deadline { OnDate, Today, None };
// The kind options: "やること", "予定".
enum class EntryKind { Todo, Schedule };

struct EntryState {
    EntryKind kind = EntryKind::Todo;
    Deadline deadline = Deadline::OnDate;
    bool noTime = false;   // "時刻指定無し"
    // The labels L_nen, L_tuki, L_hi, L_ji, L_fun as they read.
    QString year, month, day, hour, minute;
    QString content;   // T_naiyo, without the mark
    QString person;   // cmbo_tanto
    QString memo;   // T_memo of the form
    // T_memo as the form loaded it: empty for no memo or a memo file that is
    // gone, no value when the memo file could not be read. Registration leaves
    // an untouched memo file alone and never deletes one it could not read.
    std::optional<QString> memoAsLoaded;
    // The memo was too long to edit in the form, which showed its start only:
    // its file is kept as it is, under its number, whatever the item becomes.
    bool memoTooLong = false;
    bool important = false;
    bool secret = false;
    bool alarm = false;
};

// "yyyy/mm/dd", or the today / no-deadline sentinel.
QString entryDate(const EntryState& s);
// "HH:MM", or the "00:00" / "99:99" sentinel.
QString entryTime(const EntryState& s);
// The content as stored: "●" in front of an important item's text.
QString entryContent(const EntryState& s);

// The form's values as the record stores them, for the list its kind names.
ItemEntry itemEntry(const EntryState& s);
// What the user did with the memo box.
MemoEdit memoEdit(const EntryState& s);

// The text T_naiyo shows for a stored item: an important item's content without
// its first character (the mark).
QString contentForEditing(const OpenItem& item);
