#include "entry/entry_values.h"

#include <QTime>

QString entryDate(const EntryState& s)
{
    switch (s.deadline) {
    case Deadline::OnDate:
        // The labels are joined as they read, with no padding added here.
        return s.year + QLatin1Char('/') + s.month + QLatin1Char('/') + s.day;
    case Deadline::Today:
        return QString::fromLatin1(sentinel::kToday);
    case Deadline::None:
        break;
    }
    return QString::fromLatin1(sentinel::kNoDeadline);
}

QString entryTime(const EntryState& s)
{
    switch (s.deadline) {
    case Deadline::Today:
        return QString::fromLatin1(sentinel::kTodayTime);
    case Deadline::None:
        return QString::fromLatin1(sentinel::kNoTime);
    case Deadline::OnDate:
        break;
    }
    if (s.noTime)
        return QString::fromLatin1(sentinel::kNoTime);
    // The labels hold "9" or "09" alike; the file wants two digits each.
    bool hourOk = false, minuteOk = false;
    const int h = s.hour.trimmed().toInt(&hourOk);
    const int m = s.minute.trimmed().toInt(&minuteOk);
    // Hour "9" and minute "5" give QTime 9:05 and "09:05". An hour of "--" fails toInt, and no
    // time is stored.
    const QTime t(h, m);
    // Labels that make no time of day (never from the pickers) store no time
    // rather than a text other readers would trip over.
    if (!hourOk || !minuteOk || !t.isValid())
        return QString::fromLatin1(sentinel::kNoTime);
    return t.toString(QStringLiteral("HH:mm"));
}

QString entryContent(const EntryState& s) { return s.important ? kImportantMark + s.content : s.content; }

ItemEntry itemEntry(const EntryState& s)
{
    ItemEntry e;
    e.list = s.kind == EntryKind::Schedule ? ListKind::Schedule : ListKind::Todo;
    e.date = entryDate(s);
    e.time = entryTime(s);
    e.content = entryContent(s);
    e.person = s.person;
    e.alarm = s.alarm;
    e.secret = s.secret;
    e.important = s.important;
    return e;
}

MemoEdit memoEdit(const EntryState& s) { return MemoEdit{s.memo, s.memoAsLoaded, s.memoTooLong}; }

QString contentForEditing(const OpenItem& item)
{
    const QString text = item.content.text();
    return isImportant(item) ? text.mid(1) : text;
}
