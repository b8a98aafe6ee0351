// The iCalendar of the lists: each kind of item as the lines of its
// component, the folding and escaping of lines, UIDs that follow the record,
// and the time zone the times are told in.
#include "common/temp_files.h"
#include "common/test_main.h"

#include "export/ics_writer.h"

#include <QRegularExpression>

namespace {

// The three switches an item row can carry, all off by default, so `{}` gives a plain item.
struct Flags {
    bool alarm = false, secret = false, important = false;
};

template <class T> T item(const char* date, const char* time, const QString& content, int memoNo, Flags flags)
{
    T t;
    t.entryDate = Field("2026/12/01");
    t.date = Field(date);
    t.time = Field(time);
    // The important mark goes into the content as well as the JYUYO field, so the expected SUMMARY
    // reads ●件 alongside PRIORITY:1.
    t.content = Field((flags.important ? QStringLiteral("●") : QString()) + content);
    t.person = Field(QStringLiteral("山田"));
    t.memoNo = Field::number(memoNo);
    t.alarm = Field::number(flags.alarm ? 1 : 0);
    t.secret = Field(flags.secret ? "SECRET" : "");
    t.important = Field(flags.important ? "JYUYO" : "");
    // The requires-expression is checked at compile time, so this one template serves a type with
    // a rank member as well as one without.
    if constexpr (requires { t.rank; })
        t.rank = Field::number(9999);
    return t;
}

// The default zone; every timed row in items expects TZID=Asia/Tokyo.
const QTimeZone kTokyo(QByteArrayLiteral("Asia/Tokyo"));

// Fixes everything but the lists and the zone. Memo 7 holds a comma, a semicolon, a newline and a
// backslash, to exercise escaping. No memo 8 exists. Today is 2026-12-10, the day that the
// 0000/00/00 rows map to. The stamp of 05:50 UTC must come out as DTSTAMP:20261210T055000Z.
QByteArray calendarOf(const ItemList<TodoItem>& todos, const ItemList<ScheduleItem>& schedules,
                      const QTimeZone& zone = kTokyo)
{
    return calendarBytes({.todos = todos,
                          .schedules = schedules,
                          .memos = {{7, QStringLiteral("資料, 持参;\n会議室\\B")}},
                          .name = QStringLiteral("山田"),
                          .today = QDate(2026, 12, 10),
                          .stamp = QDateTime(QDate(2026, 12, 10), QTime(5, 50), Qt::UTC),
                          .zone = zone});
}

// The logical lines (unfolded) of a file.
QStringList unfolded(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Removing each CR LF followed by a space undoes folding. For example, "AB\r\n C\r\n" becomes
    // the single line "ABC".
    text.replace(QStringLiteral("\r\n "), QString());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The file ends with CR LF, so splitting leaves one empty string at the end, which is dropped
    // here.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The lines of the one item's component, without its UID and DTSTAMP.
QStringList componentLines(const QByteArray& bytes)
{
    // Collects each VTODO or VEVENT from its BEGIN through its END, inclusive. Nested VALARM lines
    // are kept, and VTIMEZONE lines are not. UID and DTSTAMP are left out because rows cannot
    // predict a UID, and DTSTAMP is checked on the whole file instead.
    QStringList out;
    bool inside = false;
    for (const QString& line : unfolded(bytes)) {
        // `inside` is set before the copy test and cleared after it, which is what keeps both the
        // BEGIN and the END line.
        if (line == u"BEGIN:VTODO" || line == u"BEGIN:VEVENT")
            inside = true;
        if (inside && !line.startsWith(u"UID:") && !line.startsWith(u"DTSTAMP:"))
            out << line;
        if (line == u"END:VTODO" || line == u"END:VEVENT")
            inside = false;
    }
    return out;
}

// UID lines in the order the file holds them; uidsFollowTheRecord compares them by position.
QStringList uids(const QByteArray& bytes) { return unfolded(bytes).filter(QRegularExpression("^UID:")); }

}   // namespace

class TestIcsWriter : public QObject {
    Q_OBJECT
private slots:
    void items_data()
    {
        QTest::addColumn<bool>("todo");
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QByteArray>("time");
        QTest::addColumn<int>("memoNo");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<bool>("important");
        QTest::addColumn<QStringList>("lines");
        const QStringList open{"SUMMARY:件", "X-PORUKA-PERSON:山田"};
        const QString end = "STATUS:NEEDS-ACTION";
        // A time of 99:99 means no time, so DUE becomes a DATE value with no zone.
        QTest::newRow("ToDo on a date") << true << QByteArray("2026/12/20") << QByteArray("99:99") << 0 << false
                                        << false << false
                                        << (QStringList{"BEGIN:VTODO", "SUMMARY:件", "DUE;VALUE=DATE:20261220",
                                                        "X-PORUKA-PERSON:山田", end, "END:VTODO"});
        QTest::newRow("ToDo at a time, alarm")
            << true << QByteArray("2026/12/20") << QByteArray("09:30") << 0 << true << false << false
            << (QStringList{"BEGIN:VTODO", "SUMMARY:件", "DUE;TZID=Asia/Tokyo:20261220T093000", "X-PORUKA-PERSON:山田",
                            end, "BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:件", "TRIGGER;RELATED=END:-PT5M",
                            "END:VALARM", "END:VTODO"});
        // 0000/00/00 00:00 becomes today, 20261210, as a date only. With no time, the alarm flag
        // produces no VALARM.
        QTest::newRow("ToDo within today is due today")
            << true << QByteArray("0000/00/00") << QByteArray("00:00") << 0 << true << false << false
            << (QStringList{"BEGIN:VTODO", "SUMMARY:件", "DUE;VALUE=DATE:20261210", "X-PORUKA-PERSON:山田", end,
                            "END:VTODO"});
        // 9999/99/99 leaves out DUE altogether.
        QTest::newRow("ToDo without deadline: no due date")
            << true << QByteArray("9999/99/99") << QByteArray("99:99") << 0 << false << false << false
            << (QStringList{"BEGIN:VTODO"} + open + QStringList{end, "END:VTODO"});
        // The memo text comes out escaped in DESCRIPTION. Important adds PRIORITY:1 and secret
        // adds CLASS:PRIVATE, in this order before STATUS.
        QTest::newRow("ToDo with memo, secret, important")
            << true << QByteArray("2026/12/20") << QByteArray("99:99") << 7 << false << true << true
            << (QStringList{"BEGIN:VTODO", "SUMMARY:●件", "DUE;VALUE=DATE:20261220",
                            "DESCRIPTION:資料\\, 持参\\;\\n会議室\\\\B", "X-PORUKA-PERSON:山田", "PRIORITY:1",
                            "CLASS:PRIVATE", end, "END:VTODO"});
        // Memo number 8 has no text in calendarOf's memos, so no DESCRIPTION is written.
        QTest::newRow("a memo file that is not there: no description")
            << true << QByteArray("2026/12/20") << QByteArray("99:99") << 8 << false << false << false
            << (QStringList{"BEGIN:VTODO", "SUMMARY:件", "DUE;VALUE=DATE:20261220", "X-PORUKA-PERSON:山田", end,
                            "END:VTODO"});
        // An all-day event ends on the following day: 20261224 gives DTEND 20261225. Its alarm is
        // dropped.
        QTest::newRow("appointment all day")
            << false << QByteArray("2026/12/24") << QByteArray("99:99") << 0 << true << false << false
            << (QStringList{"BEGIN:VEVENT", "SUMMARY:件", "DTSTART;VALUE=DATE:20261224", "DTEND;VALUE=DATE:20261225",
                            "X-PORUKA-PERSON:山田", "END:VEVENT"});
        // A timed event lasts PT60M, so starting at 23:30 it runs past midnight with no DTEND. Its
        // TRIGGER has no RELATED, so it counts from the start.
        QTest::newRow("appointment at a time, alarm")
            << false << QByteArray("2026/12/31") << QByteArray("23:30") << 0 << true << false << false
            << (QStringList{"BEGIN:VEVENT", "SUMMARY:件", "DTSTART;TZID=Asia/Tokyo:20261231T233000", "DURATION:PT60M",
                            "X-PORUKA-PERSON:山田", "BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:件", "TRIGGER:-PT5M",
                            "END:VALARM", "END:VEVENT"});
        QTest::newRow("appointment within today")
            << false << QByteArray("0000/00/00") << QByteArray("00:00") << 0 << false << false << false
            << (QStringList{"BEGIN:VEVENT", "SUMMARY:件", "DTSTART;VALUE=DATE:20261210", "DTEND;VALUE=DATE:20261211",
                            "X-PORUKA-PERSON:山田", "END:VEVENT"});
        QTest::newRow("appointment without a day: a task without due date")
            << false << QByteArray("9999/99/99") << QByteArray("99:99") << 0 << false << false << false
            << (QStringList{"BEGIN:VTODO"} + open + QStringList{end, "END:VTODO"});
        // 2026/02/30 and 25:00 are treated like a missing day, even with the alarm on.
        QTest::newRow("a date that is no date, a time that is no time")
            << false << QByteArray("2026/02/30") << QByteArray("25:00") << 0 << true << false << false
            << (QStringList{"BEGIN:VTODO"} + open + QStringList{end, "END:VTODO"});
    }
    // Writes one item in the Tokyo zone. The test compares its component, then checks the
    // calendar's frame and the fixed DTSTAMP.
    void items()
    {
        QFETCH(bool, todo);
        QFETCH(QByteArray, date);
        QFETCH(QByteArray, time);
        QFETCH(int, memoNo);
        QFETCH(bool, alarm);
        QFETCH(bool, secret);
        QFETCH(bool, important);
        const Flags flags{alarm, secret, important};
        ItemList<TodoItem> todos;
        ItemList<ScheduleItem> schedules;
        if (todo)
            todos.append(item<TodoItem>(date, time, QStringLiteral("件"), memoNo, flags));
        else
            schedules.append(item<ScheduleItem>(date, time, QStringLiteral("件"), memoNo, flags));
        const QByteArray bytes = calendarOf(todos, schedules);
        QTEST(componentLines(bytes), "lines");
        const QStringList all = unfolded(bytes);
        QCOMPARE(all.first(), QStringLiteral("BEGIN:VCALENDAR"));
        QCOMPARE(all.last(), QStringLiteral("END:VCALENDAR"));
        QVERIFY(all.contains(QStringLiteral("VERSION:2.0")));
        QVERIFY(all.contains(QStringLiteral("DTSTAMP:20261210T055000Z")));
        // A zone is described only when a time is told in it.
        QCOMPARE(all.contains(QStringLiteral("TZID:Asia/Tokyo")), bytes.contains(";TZID=Asia/Tokyo:"));
    }

    // Every physical line ends with CR LF and holds at most 75 octets; a long
    // line is cut between characters, never inside one, and unfolds to itself.
    void folding_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("short") << "SUMMARY:件";
        // "SUMMARY:" is 8 octets, so 67 more make exactly 75, which fits on one physical line. The
        // row with 68 octets must fold.
        QTest::newRow("exactly 75") << "SUMMARY:" + QString(67, 'x');
        QTest::newRow("76") << "SUMMARY:" + QString(68, 'x');
        QTest::newRow("long ASCII") << "DESCRIPTION:" + QString(400, 'a');
        // Each character here is 3 octets in UTF-8, so a cut at 75 octets can fall inside a
        // character unless the folder steps back.
        QTest::newRow("long Japanese") << "SUMMARY:" + QStringLiteral("会議室の予約").repeated(40);
        QTest::newRow("mixed widths") << "SUMMARY:a" + QStringLiteral("ｶｲｷﾞ予約x").repeated(30);
        // 𠮷 is 4 octets in UTF-8 and two UTF-16 units in QString, so it tests the widest
        // character.
        QTest::newRow("four-octet characters") << "SUMMARY:" + QStringLiteral("𠮷野家").repeated(30);
    }
    void folding()
    {
        QFETCH(QString, line);
        const QByteArray utf8 = line.toUtf8();
        const QByteArray folded = foldedLine(utf8);
        QVERIFY(folded.endsWith("\r\n"));
        // After the final CR LF is dropped, the text is split at LF. Every piece but the last must
        // then end with the CR that is chopped here.
        const QList<QByteArray> physical = folded.chopped(2).split('\n');
        for (qsizetype i = 0; i < physical.size(); ++i) {
            QByteArray l = physical[i];
            if (i + 1 < physical.size()) {
                QVERIFY(l.endsWith('\r'));
                l.chop(1);
            }
            // The 75-octet limit includes the leading space of a continuation line.
            QVERIFY2(l.size() <= 75, l.constData());
            QVERIFY(i == 0 || l.startsWith(' '));
            // A cut inside a multi-octet sequence decodes to replacement characters, so the round
            // trip would change the bytes.
            QVERIFY2(QString::fromUtf8(l).toUtf8() == l, "a character cut in two");
        }
        // Removing every CR LF space gives back the input plus one CR LF, so folding inserts
        // nothing else.
        QCOMPARE(QByteArray(folded).replace("\r\n ", ""), utf8 + "\r\n");
        QCOMPARE(physical.size() == 1, utf8.size() <= 75);
    }

    // A UID stays while the record does, changes with it, and identical
    // records get one each.
    void uidsFollowTheRecord()
    {
        ItemList<TodoItem> todos;
        todos.append(item<TodoItem>("2026/12/20", "99:99", QStringLiteral("一"), 0, {}));
        todos.append(item<TodoItem>("2026/12/21", "99:99", QStringLiteral("二"), 0, {}));
        todos.append(item<TodoItem>("2026/12/21", "99:99", QStringLiteral("二"), 0, {}));
        ItemList<ScheduleItem> schedules;
        schedules.append(item<ScheduleItem>("2026/12/20", "99:99", QStringLiteral("一"), 0, {}));
        const QStringList before = uids(calendarOf(todos, schedules));
        QCOMPARE(before.size(), 4);
        QCOMPARE(QSet<QString>(before.begin(), before.end()).size(), 4);   // a ToDo and an appointment alike differ

        ItemList<TodoItem> changed = todos;
        changed[2].content = Field(QStringLiteral("三"));
        changed.insertAt(1, item<TodoItem>("2026/12/19", "99:99", QStringLiteral("新"), 0, {}));
        const QStringList after = uids(calendarOf(changed, schedules));
        QCOMPARE(after.size(), 5);
        QCOMPARE(after[1], before[0]);   // unchanged, wherever it stands
        QVERIFY(!before.contains(after[2]));   // the changed one
        QCOMPARE(after[3], before[1]);   // its twin, now the only one
        QCOMPARE(after[4], before[3]);
    }

    // Times are told in the zone a VTIMEZONE describes: its changes of
    // offset in the years of the items, each starting at the local time of
    // the offset before it.
    void timeZoneWithSummerTime()
    {
        // Berlin has summer time, unlike Tokyo, so the VTIMEZONE needs both a DAYLIGHT and a
        // STANDARD part for 2026.
        ItemList<TodoItem> todos;
        ItemList<ScheduleItem> schedules;
        schedules.append(item<ScheduleItem>("2026/07/01", "10:00", QStringLiteral("夏"), 0, {}));
        const QStringList lines = unfolded(calendarOf(todos, schedules, QTimeZone(QByteArrayLiteral("Europe/Berlin"))));
        QVERIFY(lines.contains(QStringLiteral("DTSTART;TZID=Europe/Berlin:20260701T100000")));
        const qsizetype from = lines.indexOf(QStringLiteral("BEGIN:VTIMEZONE"));
        const qsizetype to = lines.indexOf(QStringLiteral("END:VTIMEZONE"));
        QVERIFY(from >= 0 && to > from);
        // The slice includes both the BEGIN and END lines, so zone[1] is the first line after
        // BEGIN:VTIMEZONE.
        const QStringList zone = lines.mid(from, to - from + 1);
        QCOMPARE(zone[1], QStringLiteral("TZID:Europe/Berlin"));
        // The change at 01:00 UTC is written as 02:00 in the +0100 time it leaves. In October it
        // is 03:00, in the +0200 time.
        const qsizetype summer = zone.indexOf(QStringLiteral("DTSTART:20260329T020000"));
        // The index must be above 0 because index 0 is BEGIN:VTIMEZONE, and the part's BEGIN line
        // has to precede it.
        QVERIFY(summer > 0);
        QCOMPARE(zone[summer - 1], QStringLiteral("BEGIN:DAYLIGHT"));
        QCOMPARE(zone.mid(summer + 1, 2), (QStringList{"TZOFFSETFROM:+0100", "TZOFFSETTO:+0200"}));
        const qsizetype winter = zone.indexOf(QStringLiteral("DTSTART:20261025T030000"));
        QVERIFY(winter > summer);
        QCOMPARE(zone[winter - 1], QStringLiteral("BEGIN:STANDARD"));
        QCOMPARE(zone.mid(winter + 1, 2), (QStringList{"TZOFFSETFROM:+0200", "TZOFFSETTO:+0100"}));
    }

    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "会議"
                               << "会議";
        QTest::newRow("comma and semicolon") << "a,b;c"
                                             << "a\\,b\\;c";
        // The backslash is escaped before anything else, so a literal backslash-n stays two
        // characters and does not become a line break.
        QTest::newRow("backslash first") << "\\n"
                                         << "\\\\n";
        // CR LF and a bare LF each become a single \n.
        QTest::newRow("line breaks") << "一\r\n二\n三"
                                     << "一\\n二\\n三";
        QTest::newRow("beyond the basic plane") << "𠮷野家 é"
                                                << "𠮷野家 é";
        // A lone high surrogate cannot be encoded, so it comes back as U+FFFD while the rest is
        // kept.
        QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) + "x"
                                          << "\uFFFDx";
    }
    void escaping()
    {
        QFETCH(QString, text);
        // escapedText returns UTF-8 bytes, which are decoded here for comparison with the QString
        // column.
        QTEST(QString::fromUtf8(escapedText(text)), "escaped");
    }
};

PORUKA_TEST_MAIN(TestIcsWriter)
#include "test_ics_writer.moc"
