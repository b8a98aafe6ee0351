// The pages the lists print on: how many, which rows on each, a long content
// wrapped but never split across pages, titles kept with their first row,
// and the header of every page.
#include "common/test_main.h"

#include "export/page_layout.h"

namespace {

// One unit a character (a code point), so widths are counted in the table.
int codePoints(const QString& text) { return int(text.toUcs4().size()); }

// Each line is 10 high, and the 9 spare units let a page hold exactly linesPerPage lines and never
// one more: 40 gives 409, where 40 lines take 400 and a 41st would need 410.
PageMetrics metrics(int linesPerPage, int contentWidth)
{
    return {
        .bodyHeight = linesPerPage * 10 + 9, .lineHeight = 10, .contentWidth = contentWidth, .textWidth = codePoints};
}

// Sections of `counts` rows; every `longEvery`-th row has a
// content of `longLines` lines at width 10, the others one line.
PrintDocument document(const QList<int>& counts, int longEvery, int longLines)
{
    PrintDocument d{.owner = QStringLiteral("山田"), .date = QDate(2026, 12, 13), .sections = {}};
    for (int s = 0; s < counts.size(); ++s) {
        PrintSection section{.title = s == 0 ? QStringLiteral("ToDo") : QStringLiteral("予定"), .rows = {}};
        for (int r = 0; r < counts[s]; ++r) {
            // Only rows whose index ends a block of longEvery are long: longEvery 39 makes row 38
            // long, and longEvery 1 makes every row long.
            const bool isLong = longEvery > 0 && r % longEvery == longEvery - 1;
            // A long content is longLines*10-3 characters, so at width 10 it wraps to exactly
            // longLines lines; 3 gives 27 characters, wrapped as 10, 10 and 7.
            const QString content = isLong ? QString(longLines * 10 - 3, QChar(0x4F1A)) : QStringLiteral("件%1").arg(r);
            // The day runs 01 to 28 and then starts again, padded to two digits.
            section.rows << PrintRow{QStringLiteral("2026/12/%1").arg(r % 28 + 1, 2, 10, QLatin1Char('0')),
                                     QStringLiteral("10:00"), content, QStringLiteral("山田")};
        }
        d.sections << section;
    }
    return d;
}

// A page told briefly: "T<s>" a title, "<s>:<first>-<last>" a run of rows.
QString describe(const Page& page)
{
    QStringList parts;
    int runSection = -1, runFirst = -1, runLast = -1;
    const auto close = [&] {
        if (runFirst >= 0)
            parts << QStringLiteral("%1:%2-%3").arg(runSection).arg(runFirst).arg(runLast);
        runFirst = -1;
    };
    for (const PlacedRow& row : page.rows) {
        // A negative row index marks a section's title placed on the page.
        if (row.row < 0) {
            close();
            parts << QStringLiteral("T%1").arg(row.section);
        } else if (runFirst >= 0 && row.section == runSection && row.row == runLast + 1) {
            runLast = row.row;
        } else {
            close();
            runSection = row.section;
            runFirst = runLast = row.row;
        }
    }
    close();
    return parts.join(QLatin1Char(' '));
}

}   // namespace

class TestPageLayout : public QObject {
    Q_OBJECT

private slots:
    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "会議室予約" << 5 << QStringList{"会議室予約"};
        QTest::newRow("empty") << "" << 5 << QStringList{""};
        QTest::newRow("Japanese, between characters")
            << "あいうえおかきくけこさ" << 4 << QStringList{"あいうえ", "おかきく", "けこさ"};
        // "call Mr" is 7 characters, and adding " Brown" would make 13, over 8; "Brown back" is
        // 10, so it breaks again.
        QTest::newRow("words, at a space") << "call Mr Brown back" << 8 << QStringList{"call Mr", "Brown", "back"};
        // A word wider than the line is cut at the width; the "ij k" that remains is 4 characters
        // and fits.
        QTest::newRow("a word longer than the line") << "abcdefghij k" << 4 << QStringList{"abcd", "efgh", "ij k"};
        // Each of these characters is two UTF-16 units but one code point, so each line holds two.
        QTest::newRow("a pair of surrogates stays whole")
            << QString::fromUtf8("𠮷野家𠮷") << 2 << QStringList{QString::fromUtf8("𠮷野"), QString::fromUtf8("家𠮷")};
        // The base and its mark count as two code points against a width of 1, yet they stay on
        // one line.
        QTest::newRow("a combining mark stays with its base")
            << QString::fromUtf8("か\u3099き") << 1 << QStringList{QString::fromUtf8("か\u3099"), "き"};
    }
    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QTEST(wrapText(text, width, codePoints), "lines");
    }

    void pages_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("longEvery");
        QTest::addColumn<int>("longLines");
        QTest::addColumn<int>("linesPerPage");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("empty lists: one page, the titles") << QList<int>{0, 0} << 0 << 0 << 40 << QStringList{"T0 T1"};
        // With no sections at all, one empty page is still made.
        QTest::newRow("nothing at all: one page") << QList<int>{} << 0 << 0 << 40 << QStringList{""};
        // The title and 39 rows make 40 lines, a full page.
        QTest::newRow("one page exactly") << QList<int>{39} << 0 << 0 << 40 << QStringList{"T0 0:0-38"};
        QTest::newRow("one row over") << QList<int>{40} << 0 << 0 << 40 << QStringList{"T0 0:0-38", "0:39-39"};
        QTest::newRow("300 rows, 40 lines a page")
            << QList<int>{300} << 0 << 0 << 40 << QStringList{"T0 0:0-38", "0:39-78",   "0:79-118",  "0:119-158",
                                                              "0:159-198", "0:199-238", "0:239-278", "0:279-299"};
        // The title and rows 0 to 37 take 39 lines, so the 3-line row 38 has only one line left
        // and moves to the next page whole.
        QTest::newRow("a long row at the foot goes over whole")
            << QList<int>{40} << 39 << 3 << 40 << QStringList{"T0 0:0-37", "0:38-39"};
        // Row 36 takes 2 lines, so the title and rows 0 to 37 make 1+37+2 = 40 lines, and the page
        // is exactly full.
        QTest::newRow("a long row that just fits stays")
            << QList<int>{40} << 37 << 2 << 40 << QStringList{"T0 0:0-37", "0:38-39"};
        // The first page has 1 line left after 39 lines, so the second title goes to the next page
        // with its rows.
        QTest::newRow("a title is not left alone at the foot")
            << QList<int>{38, 5} << 0 << 0 << 40 << QStringList{"T0 0:0-37", "T1 1:0-4"};
        // 1+36+1+2 = 40 lines, so both lists fit on one page.
        QTest::newRow("two lists filling a page to its last line")
            << QList<int>{36, 2} << 0 << 0 << 40 << QStringList{"T0 0:0-35 T1 1:0-1"};
        // The title and 9 rows fill page 1; rows 9 to 11, the second title and 6 rows fill page 2.
        QTest::newRow("two lists on pages of 10")
            << QList<int>{12, 12} << 0 << 0 << 10 << QStringList{"T0 0:0-8", "0:9-11 T1 1:0-5", "1:6-11"};
        // Each row is 4 lines, so the title and two rows take 9 lines and a third row would make
        // 13.
        QTest::newRow("every row long") << QList<int>{6} << 1 << 4 << 10 << QStringList{"T0 0:0-1", "0:2-3", "0:4-5"};
        // A 14-line row is cut to the 10 lines of a page, so the title stands alone on the first
        // page.
        QTest::newRow("a row taller than a page is cut to it")
            << QList<int>{2} << 1 << 14 << 10 << QStringList{"T0", "0:0-0", "0:1-1"};
    }
    void pages()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, longEvery);
        QFETCH(int, longLines);
        QFETCH(int, linesPerPage);
        QFETCH(QStringList, pages);
        const PrintDocument doc = document(counts, longEvery, longLines);
        const PageMetrics m = metrics(linesPerPage, 10);
        const QList<Page> laid = layoutPages(doc, m);

        QStringList described;
        for (const Page& page : laid)
            described << describe(page);
        QCOMPARE(described, pages);

        for (int i = 0; i < laid.size(); ++i) {
            const Page& page = laid[i];
            // The header is the owner, a full-width space, and the date.
            QCOMPARE(page.header, QStringLiteral("山田　2026/12/13"));
            QCOMPARE(page.number, QStringLiteral("%1 / %2").arg(i + 1).arg(laid.size()));
            int next = 0;
            for (const PlacedRow& row : page.rows) {
                // Rows follow each other with no gap: each top is the sum of the heights above it.
                QCOMPARE(row.top, next);
                next += int(row.lines.size()) * m.lineHeight;
                QVERIFY2(next <= m.bodyHeight, qPrintable(QStringLiteral("page %1 overflows").arg(i + 1)));
                for (const QString& line : row.lines)
                    QVERIFY(codePoints(line) <= m.contentWidth);
                if (row.row < 0) {
                    QCOMPARE(row.lines, QStringList{doc.sections[row.section].title});
                    continue;
                }
                const QString whole = doc.sections[row.section].rows[row.row].content;
                // A row shorter than a page must hold its whole content. A row as tall as a page
                // counts as cut, so its last line ends in "…" and the text before that mark begins
                // the content.
                if (int(row.lines.size()) < linesPerPage)
                    QCOMPARE(row.lines.join(QString()), whole);
                else   // cut to the page, its end marked
                    QVERIFY(row.lines.last().endsWith(QStringLiteral("…")) &&
                            whole.startsWith(row.lines.join(QString()).chopped(1)));
            }
        }
    }
};

PORUKA_TEST_MAIN(TestPageLayout)
#include "test_page_layout.moc"
