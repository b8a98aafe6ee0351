// The record fields built from the entry form's labels and options.
#include "common/test_main.h"

#include "entry/entry_values.h"

// Registers Deadline with Qt's meta-type system, so it can be a column type of QTest::addColumn
// and be read back by QFETCH and QTEST in dateAndTime.
Q_DECLARE_METATYPE(Deadline)

namespace {

// Builds an entry state for a 下記 deadline on 2026/12/24, with content 会議 and person 山田. The hour
// and minute arrive as label text, so tests can feed unpadded, padded or non-numeric strings
// exactly as the labels would show them. Each test then overrides the fields it is about.
EntryState onDate(const QString& hour, const QString& minute)
{
    EntryState s;
    s.deadline = Deadline::OnDate;
    s.year = QStringLiteral("2026");
    s.month = QStringLiteral("12");
    s.day = QStringLiteral("24");
    s.hour = hour;
    s.minute = minute;
    s.content = QStringLiteral("会議");
    s.person = QStringLiteral("山田");
    return s;
}

}   // namespace

class TestEntryValues : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the deadline option, the 時刻指定無し tick, the hour and minute label text, and the
    // date and time fields that must come out. The time is zero-padded to two digits each way:
    // hour "14" with minute "5" gives 14:05, and "9" with "55" gives 09:55.
    void dateAndTime_data()
    {
        QTest::addColumn<Deadline>("deadline");
        QTest::addColumn<bool>("noTime");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");

        // 今日中 and 期限無し show dashes in the labels; the sentinels win.
        QTest::newRow("今日中") << Deadline::Today << true << "--"
                                << "--"
                                << "0000/00/00"
                                << "00:00";
        // 期限無し writes 9999/99/99 99:99 whatever the labels read, mirroring the 0000/00/00 00:00 of
        // 今日中 above.
        QTest::newRow("期限無し") << Deadline::None << true << "--"
                                  << "--"
                                  << "9999/99/99"
                                  << "99:99";
        QTest::newRow("hour 14 minute 5") << Deadline::OnDate << false << "14"
                                          << "5"
                                          << "2026/12/24"
                                          << "14:05";
        QTest::newRow("never touched") << Deadline::OnDate << false << "0"
                                       << "0"
                                       << "2026/12/24"
                                       << "00:00";
        QTest::newRow("stored 09:30 kept") << Deadline::OnDate << false << "09"
                                           << "30"
                                           << "2026/12/24"
                                           << "09:30";
        QTest::newRow("hour 9 minute 55") << Deadline::OnDate << false << "9"
                                          << "55"
                                          << "2026/12/24"
                                          << "09:55";
        // With 時刻指定無し ticked the date is kept but the time becomes 99:99, although the labels
        // still read 0 and 0.
        QTest::newRow("時刻指定無し") << Deadline::OnDate << true << "0"
                                      << "0"
                                      << "2026/12/24"
                                      << "99:99";
        // Labels that do not make a time of day, such as hour "ab" or hour 24, give 99:99 as if no
        // time were chosen, while the date is still written.
        QTest::newRow("labels no time of day") << Deadline::OnDate << false << "ab"
                                               << "7"
                                               << "2026/12/24"
                                               << "99:99";
        QTest::newRow("hour 24") << Deadline::OnDate << false << "24"
                                 << "0"
                                 << "2026/12/24"
                                 << "99:99";
    }
    void dateAndTime()
    {
        QFETCH(Deadline, deadline);
        QFETCH(bool, noTime);
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        EntryState s = onDate(hour, minute);
        s.deadline = deadline;
        s.noTime = noTime;
        // For 今日中 and 期限無し the date labels are dashed as the form shows them; the sentinel rows
        // then prove that the label text is not read for those options.
        if (deadline != Deadline::OnDate) {
            s.year = QStringLiteral("----");
            s.month = s.day = QStringLiteral("--");
        }
        QTEST(entryDate(s), "date");
        QTEST(entryTime(s), "time");

        TodoItem item;
        applyEntry(item, itemEntry(s));
        QTEST(item.date.text(), "date");
        QTEST(item.time.text(), "time");
    }

    // Important puts a ● in front of the content and writes JYUYO; secret writes SECRET; an
    // unticked flag leaves empty bytes. The alarm is always written as a number, " 0 " or " 1 ",
    // with its surrounding spaces.
    void flags_data()
    {
        QTest::addColumn<bool>("important");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QByteArray>("importantBytes");
        QTest::addColumn<QByteArray>("secretBytes");
        QTest::addColumn<QByteArray>("alarmBytes");

        QTest::newRow("plain") << false << false << false << "会議" << QByteArray() << QByteArray()
                               << QByteArray(" 0 ");
        QTest::newRow("important") << true << false << false << "●会議" << QByteArray("JYUYO") << QByteArray()
                                   << QByteArray(" 0 ");
        QTest::newRow("secret") << false << true << false << "会議" << QByteArray() << QByteArray("SECRET")
                                << QByteArray(" 0 ");
        QTest::newRow("alarm") << false << false << true << "会議" << QByteArray() << QByteArray() << QByteArray(" 1 ");
        QTest::newRow("all three") << true << true << true << "●会議" << QByteArray("JYUYO") << QByteArray("SECRET")
                                   << QByteArray(" 1 ");
    }
    void flags()
    {
        EntryState s = onDate("10", "0");
        QFETCH(bool, important);
        QFETCH(bool, secret);
        QFETCH(bool, alarm);
        s.important = important;
        s.secret = secret;
        s.alarm = alarm;

        // A change starts from an item that had every flag set: unticking clears.
        ScheduleItem item;
        item.content = Field(QStringLiteral("●古い"));
        item.important = Field("JYUYO");
        item.secret = Field("SECRET");
        item.alarm = Field::number(1);
        applyEntry(item, itemEntry(s));
        QTEST(item.content.text(), "content");
        QTEST(item.important.bytes(), "importantBytes");
        QTEST(item.secret.bytes(), "secretBytes");
        QTEST(item.alarm.bytes(), "alarmBytes");
        QCOMPARE(item.person.text(), QStringLiteral("山田"));
    }

    void newItems()
    {
        EntryState s = onDate("14", "5");
        const QDate today(2026, 12, 10);

        const TodoItem t = newTodoItem(itemEntry(s), today);
        QCOMPARE(t.entryDate.bytes(), QByteArray("2026/12/10"));
        QCOMPARE(t.rank.bytes(), QByteArray(" 9999 "));
        QCOMPARE(t.memoNo.bytes(), QByteArray(" 0 "));
        QVERIFY(t.spare.isEmpty());
        QCOMPARE(deriveShown(t).date, QStringLiteral("2026/12/24"));
        QCOMPARE(deriveShown(t).time, QStringLiteral("14:05"));

        // Through 今日中 the stored 0000/00/00 shows as 今日中 and the time shows empty, as deriveShown
        // turns the sentinel back into its caption.
        s.deadline = Deadline::Today;
        const ScheduleItem sc = newScheduleItem(itemEntry(s), today);
        QCOMPARE(sc.entryDate.bytes(), QByteArray("2026/12/10"));
        QCOMPARE(deriveShown(sc).date, QStringLiteral("今日中"));
        QCOMPARE(deriveShown(sc).time, QString());
    }

    // applyEntry must leave untouched, byte for byte, the fields the form does not edit: entry
    // date, rank with its padding, a spare field holding a byte that is not valid text, and the
    // memo number. Only the form's fields change, for example labels 8 and 15 become 08:15.
    void changeKeepsWhatItDoesNotOwn()
    {
        TodoItem item;
        item.entryDate = Field("2020/01/02");
        item.rank = Field::fromBytes("  17  ");
        item.spare = Field::fromBytes("extra\x85");
        item.memoNo = Field::fromBytes(" 42 ");
        applyEntry(item, itemEntry(onDate("8", "15")));
        QCOMPARE(item.entryDate.bytes(), QByteArray("2020/01/02"));
        QCOMPARE(item.rank.bytes(), QByteArray("  17  "));
        QCOMPARE(item.spare.bytes(), QByteArray("extra\x85"));
        QCOMPARE(item.memoNo.bytes(), QByteArray(" 42 "));
        QCOMPARE(item.time.text(), QStringLiteral("08:15"));
    }

    // contentForEditing drops the leading ● only when the important flag is set. A ● without the
    // flag is taken to be part of what the user typed and is shown as it is.
    void contentForEditing_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QByteArray>("important");
        QTest::addColumn<QString>("shown");
        QTest::newRow("important") << "●会議" << QByteArray("JYUYO") << "会議";
        QTest::newRow("mark without flag kept") << "●会議" << QByteArray() << "●会議";
        QTest::newRow("plain") << "会議" << QByteArray() << "会議";
    }
    void contentForEditing()
    {
        QFETCH(QString, content);
        QFETCH(QByteArray, important);
        TodoItem item;
        item.content = Field(content);
        item.important = Field::fromBytes(important);
        QTEST(::contentForEditing(item), "shown");
    }
};

PORUKA_TEST_MAIN(TestEntryValues)
#include "test_entry_values.moc"
