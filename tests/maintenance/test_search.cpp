// The keyword search over a list file's bytes.
#include "common/temp_files.h"
#include "common/test_main.h"

#include "maintenance/search.h"
#include "store/list_file.h"

namespace {

// Fills every field with fixed values except date, time, content and memo. Content is set from raw
// bytes, so a test can plant bytes that do not decode.
TodoItem todo(const char* date, const char* time, const QByteArray& content, int memoNo = 0)
{
    TodoItem t;
    t.entryDate = Field("2026/12/01");
    t.date = Field(date);
    t.time = Field(time);
    t.content = Field::fromBytes(content);
    t.person = Field(QStringLiteral("山田"));
    t.memoNo = Field::number(memoNo);
    t.rank = Field::number(9999);
    t.alarm = Field::number(0);
    return t;
}

QByteArray todoFile(const QList<TodoItem>& items)
{
    ItemList<TodoItem> list;
    for (const TodoItem& i : items)
        list.append(i);
    return serializeList(newListHeader(), list);
}

// The contents of the hits in result order, so a test compares both the matches and their order.
QStringList contents(const SearchResult& r)
{
    QStringList out;
    for (const SearchHit& h : r.hits)
        out << h.content;
    return out;
}

}   // namespace

// Needed so Matching can be a column of QTest data rows.
Q_DECLARE_METATYPE(Matching)

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void matching_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<Matching>("matching");
        QTest::addColumn<QStringList>("found");
        const Matching exact = Matching::Exact;
        const Matching folded = Matching::Folded;
        QTest::newRow("substring anywhere") << "会議" << exact << QStringList{"定例会議", "会議資料", "●会議室予約"};
        QTest::newRow("case counts") << "abc" << exact << QStringList{"abc", "ｂａｄ abc"};
        QTest::newRow("width counts") << "ＡＢＣ" << exact << QStringList{"ＡＢＣ"};
        QTest::newRow("half-width kana are not full-width") << "ｶﾅ" << exact << QStringList{"ｶﾅ"};
        QTest::newRow("the important mark is content") << "●" << exact << QStringList{"●会議室予約"};
        // Every record is a hit except the one with empty content, in file order, so the record
        // with bad bytes comes after ｂａｄ abc.
        QTest::newRow("empty keyword: every record with content")
            << "" << exact
            << QStringList{"定例会議", "abc",         "ABC",          "ＡＢＣ",     "カナ",           "ｶﾅ",
                           "会議資料", "●会議室予約", "カイギ室予約", "ｂａｄ abc", "bad \uFFFD@ mid"};
        // The bytes that do not decode appear in the hit's content as written in the expected row,
        // and the keyword still matches the readable text after them.
        QTest::newRow("invalid bytes: the valid part still matches")
            << "mid" << exact << QStringList{"bad \uFFFD@ mid"};
        QTest::newRow("nothing") << "存在しない" << exact << QStringList{};
        QTest::newRow("folded: half-width with voiced mark") << "ｶｲｷﾞ" << folded << QStringList{"カイギ室予約"};
        QTest::newRow("folded: hiragana") << "かいぎ" << folded << QStringList{"カイギ室予約"};
        QTest::newRow("folded: katakana") << "カイギ" << folded << QStringList{"カイギ室予約"};
        QTest::newRow("folded: case and width, both sides")
            << "Abc" << folded << QStringList{"abc", "ABC", "ＡＢＣ", "ｂａｄ abc"};
        QTest::newRow("folded: full-width keyword, half-width kana content")
            << "かな" << folded << QStringList{"カナ", "ｶﾅ"};
        QTest::newRow("folded: the important mark is still content") << "●会議" << folded << QStringList{"●会議室予約"};
        // Folding does not turn kanji into kana, so a reading typed in hiragana finds nothing.
        QTest::newRow("folded: no reading conversion") << "ていれいかいぎ" << folded << QStringList{};
        QTest::newRow("folded: empty keyword as before")
            << "" << folded
            << QStringList{"定例会議", "abc",         "ABC",          "ＡＢＣ",     "カナ",           "ｶﾅ",
                           "会議資料", "●会議室予約", "カイギ室予約", "ｂａｄ abc", "bad \uFFFD@ mid"};
    }
    void matching()
    {
        QFETCH(QString, keyword);
        QFETCH(Matching, matching);
        QFETCH(QStringList, found);
        QList<TodoItem> items;
        for (const char* c : {"定例会議", "abc", "ABC", "ＡＢＣ", "カナ", "ｶﾅ", "会議資料", "●会議室予約",
                              "カイギ室予約", "ｂａｄ abc", ""})
            items << todo("2026/12/24", "10:00", sjis(c));
        // Inserting at index 10 puts the bad-bytes record just before the empty one, the order the
        // rows above expect.
        items.insert(10, todo("2026/12/24", "10:00", QByteArray("bad \x85\x40") + " mid"));
        const SearchResult r = searchRecords(todoFile(items), SearchTarget::Todo, keyword, matching);
        QCOMPARE(contents(r), found);
        // There are only 12 records, far below the limit, so no row is cut.
        QVERIFY(!r.cut);
    }

    void shownDatesAndTimes_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QByteArray>("time");
        QTest::addColumn<QString>("shownDate");
        QTest::addColumn<QString>("shownTime");
        QTest::newRow("no deadline") << QByteArray("9999/99/99") << QByteArray("99:99") << "期限無"
                                     << "";
        QTest::newRow("today") << QByteArray("0000/00/00") << QByteArray("00:00") << "今日中"
                               << "";
        QTest::newRow("00:00 on a date") << QByteArray("2026/12/24") << QByteArray("00:00") << "2026/12/24"
                                         << "";
        QTest::newRow("a time") << QByteArray("2026/12/24") << QByteArray("09:30") << "2026/12/24"
                                << "09:30";
    }
    void shownDatesAndTimes()
    {
        QFETCH(QByteArray, date);
        QFETCH(QByteArray, time);
        // Memo 7 and the fixed person are set here so the checks below can see them carried into
        // the hit.
        const SearchResult r = searchRecords(todoFile({todo(date.constData(), time.constData(), "x", 7)}),
                                             SearchTarget::Todo, "x", Matching::Exact);
        QCOMPARE(r.hits.size(), std::size_t(1));
        QTEST(r.hits[0].date, "shownDate");
        QTEST(r.hits[0].time, "shownTime");
        QCOMPARE(r.hits[0].person, QStringLiteral("山田"));
        QCOMPARE(r.hits[0].memoNo, 7);
    }

    // Archives: no header line; the completion date, never a time.
    void archive()
    {
        ItemList<DoneScheduleItem> done;
        DoneScheduleItem d;
        // Given the 0000/00/00 value, the test expects 今日中 even for a completion date.
        d.doneDate = Field("0000/00/00");   // shown with the same wording
        d.date = Field("2026/12/01");
        d.time = Field("10:00");
        d.content = Field(QStringLiteral("済んだ会議"));
        d.memoNo = Field::number(4);
        done.append(d);
        d.doneDate = Field("2026/12/05");
        done.append(d);
        const SearchResult r =
            searchRecords(serializeRecords(done), SearchTarget::DoneSchedule, QStringLiteral("会議"), Matching::Exact);
        QCOMPARE(r.hits.size(), std::size_t(2));
        QCOMPARE(r.hits[0].date, QStringLiteral("今日中"));
        QCOMPARE(r.hits[1].date, QStringLiteral("2026/12/05"));
        // The record's time is 10:00, but archive hits show an empty time.
        QVERIFY(r.hits[0].time.isEmpty());
        QCOMPARE(r.hits[1].memoNo, 4);
    }

    // 100 hits at most, the first in file order; exactly 100 counts as cut too.
    void atMost100_data()
    {
        QTest::addColumn<int>("matching");
        QTest::newRow("99") << 99;
        QTest::newRow("100") << 100;
        QTest::newRow("250") << 250;
    }
    void atMost100()
    {
        QFETCH(int, matching);
        QList<TodoItem> items;
        // Contents are half-width "hit i" and the keyword is full-width ＨＩＴ, so only folding both
        // sides makes them match; the trailing "other" never matches.
        for (int i = 0; i < matching; ++i)
            items << todo("2026/12/24", "10:00", "hit " + QByteArray::number(i));
        items << todo("2026/12/24", "10:00", "other");
        const SearchResult r =
            searchRecords(todoFile(items), SearchTarget::Todo, QStringLiteral("ＨＩＴ"), Matching::Folded);
        QCOMPARE(int(r.hits.size()), std::min(matching, kMaxHits));
        // With 99 matches: 99 hits, not cut. With 100: 100 hits and cut, although nothing was
        // dropped. With 250: 100 hits, cut.
        QCOMPARE(r.cut, matching >= kMaxHits);
        // The last hit is hit 98 for 99 matches and hit 99 otherwise, so the kept hits are the
        // first ones in the file.
        QCOMPARE(r.hits.back().content, QStringLiteral("hit %1").arg(std::min(matching, kMaxHits) - 1));
    }

    // The caller may stop a long search; what was found so far is not shown.
    void stopsWhenAsked()
    {
        QList<TodoItem> items;
        for (int i = 0; i < 2000; ++i)
            items << todo("2026/12/24", "10:00", "x");
        int asked = 0;
        // The callback returns true on calls 1 and 2 and false on call 3, and asked ending at 3
        // shows it is not called again after it says stop.
        const SearchResult r = searchRecords(todoFile(items), SearchTarget::Todo, QStringLiteral("x"), Matching::Exact,
                                             [&] { return ++asked < 3; });
        QVERIFY(r.stopped);
        QCOMPARE(asked, 3);
    }
};

PORUKA_TEST_MAIN(TestSearch)
#include "test_search.moc"
