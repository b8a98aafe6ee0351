// 「印刷…」 from the presenter: the print preview gets the lists on display as
// the grids show them, in their order, a colleague's with secret items
// masked, the archives in 完了表示, under the name of whose they are; and the
// real preview draws pages of them.
#include "common/test_main.h"
#include "presenter_fixture.h"

#include "main_window/qt_forms.h"

#include <QPrintPreviewWidget>

namespace {

// The presenter state that listsAsShown sets up before printing; the data table stores it as an
// int and the test casts it back.
enum class PrintedView { Own, OwnSorted, Colleague, Completed };

// Collects the content of each row in order, so that a whole section can be compared with one
// QStringList column of the data table.
QStringList contents(const PrintSection& section)
{
    QStringList out;
    for (const PrintRow& row : section.rows)
        out << row.content;
    return out;
}

}   // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    // Unsorted, the own list keeps its file order (三番, 一番, 二番). Sorted by date and time it becomes
    // 一番 (12/20), 二番 (12/21), 三番 (12/22). The colleague row expects the secret item's content
    // replaced by the mask text and no schedules. The completed row expects the owner name with
    // its suffix.
    void listsAsShown_data()
    {
        QTest::addColumn<int>("display");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QStringList>("todos");
        QTest::addColumn<QStringList>("schedules");
        QTest::newRow("own, as the file has them")
            << int(PrintedView::Own) << "山田" << QStringList{"三番", "一番", "二番"} << QStringList{"会議", "忘年会"};
        QTest::newRow("own, sorted") << int(PrintedView::OwnSorted) << "山田" << QStringList{"一番", "二番", "三番"}
                                     << QStringList{"会議", "忘年会"};
        QTest::newRow("a colleague's, secret items masked")
            << int(PrintedView::Colleague) << "鈴木" << QStringList{"同僚の件", "★★　ヒ・ミ・ツ　★★"} << QStringList{};
        QTest::newRow("completed") << int(PrintedView::Completed) << "山田（完了した項目）" << QStringList{"済んだ件"}
                                   << QStringList{};
    }
    void listsAsShown()
    {
        QFETCH(int, display);
        PresenterFixture f;
        f.writeOffice();
        // 三番 is written first even though its date, 2026/12/22, is the latest, so the Own and
        // OwnSorted rows expect different orders.
        f.writeList(f.todoPath(),
                    QList<TodoItem>{todo("2026/12/22", "12:00", QStringLiteral("三番"), QStringLiteral("山田")),
                                    todo("2026/12/20", "99:99", QStringLiteral("一番"), QStringLiteral("鈴木")),
                                    todo("2026/12/21", "11:00", QStringLiteral("二番"), QStringLiteral("山田"))});
        // The second item passes true as its last argument, and the Colleague row expects it to
        // print as the mask text rather than 人事の件.
        f.writeList(f.colleagueDir + "TODO.DAT",
                    QList<TodoItem>{
                        todo("2026/12/25", "09:00", QStringLiteral("同僚の件"), QStringLiteral("鈴木")),
                        todo("2026/12/26", "09:00", QStringLiteral("人事の件"), QStringLiteral("鈴木"), 0, 0, true)});
        QVERIFY(f.start());
        // Each case leaves the presenter in the view to be printed; the returned values are
        // discarded because only the output of print is checked.
        switch (PrintedView(display)) {
        case PrintedView::Own:
            break;
        case PrintedView::OwnSorted:
            (void)f.presenter->sort(SortOrder::DateTime, {});
            break;
        case PrintedView::Colleague:
            (void)f.presenter->showMember(1);
            break;
        case PrintedView::Completed:
            (void)f.presenter->toggleCompleted();
            break;
        }

        // print must ask the forms object for F_insatu exactly once and hand it one document; an
        // empty status means no error was reported.
        const Redisplay d = f.presenter->print();
        QVERIFY(d.status.isEmpty());
        QCOMPARE(f.forms.asked, QStringList{"F_insatu"});
        QCOMPARE(f.forms.printed.size(), 1);
        const PrintDocument& doc = f.forms.printed[0];
        QTEST(doc.owner, "owner");
        // The expected date, 2026/12/10, matches none of the item dates, so the document carries
        // the fixture's current day.
        QCOMPARE(doc.date, QDate(2026, 12, 10));
        QCOMPARE(doc.sections.size(), 2);
        QCOMPARE(doc.sections[0].title, QStringLiteral("やること"));
        QCOMPARE(doc.sections[1].title, QStringLiteral("予定"));
        QTEST(contents(doc.sections[0]), "todos");
        QTEST(contents(doc.sections[1]), "schedules");
        // Each row as its grid shows it: date, time, content, person.
        for (const auto& [section, list] : {std::pair{0, ListChoice::Todo}, {1, ListChoice::Schedule}}) {
            // rowCells counts from 1 because row 0 of each grid is its header, so print row r is
            // compared with grid row r + 1.
            QCOMPARE(doc.sections[section].rows.size(), f.presenter->shownCount(list));
            for (int r = 0; r < doc.sections[section].rows.size(); ++r) {
                const PrintRow& row = doc.sections[section].rows[r];
                QCOMPARE((QStringList{row.date, row.time, row.content, row.person}),
                         f.presenter->rowCells(list, r + 1));
            }
        }
        // A print that succeeds shows no message box at all.
        QVERIFY(f.ui.messages.isEmpty());
    }

    // The real preview, on its A4 printer: one page for empty lists, more
    // than one for 300 rows (an A4 page holds some fifty).
    void previewDrawsThePages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty lists") << 0;
        QTest::newRow("300 rows") << 300;
    }
    void previewDrawsThePages()
    {
        QFETCH(int, rows);
        PresenterFixture f;
        // The document is built by hand without a presenter: one section, with 0 or 300 rows of
        // the same date, time and person.
        PrintDocument doc{.owner = QStringLiteral("山田"), .date = QDate(2026, 12, 10), .sections = {}};
        doc.sections << PrintSection{.title = QStringLiteral("やること"), .rows = {}};
        for (int i = 0; i < rows; ++i)
            doc.sections[0].rows << PrintRow{QStringLiteral("2026/12/20"), QStringLiteral("10:00"),
                                             QStringLiteral("件%1").arg(i), QStringLiteral("山田")};
        // pages stays at -1 if the dialog holds no QPrintPreviewWidget, and then both checks below
        // fail.
        int pages = -1;
        // Runs when F_insatu is shown. updatePreview lays the pages out so that pageCount is
        // current, and rejecting closes the dialog without printing.
        f.ui.onDialog(QStringLiteral("F_insatu"), [&pages](QDialog& dialog) {
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            if (preview) {
                preview->updatePreview();
                pages = preview->pageCount();
            }
            return int(QDialog::Rejected);
        });
        QtForms forms(f.ui, nullptr, f.programDir);
        forms.printPreview(doc);
        QCOMPARE(f.ui.dialogsShown, QStringList{"F_insatu"});
        // For 300 rows the upper bound is 300 / 20 = 15, so any count from 2 to 14 passes; on
        // failure the message shows the actual count.
        if (rows == 0)
            QCOMPARE(pages, 1);
        else
            QVERIFY2(pages > 1 && pages < rows / 20, qPrintable(QString::number(pages)));
    }
};

PORUKA_TEST_MAIN(TestPrint)
#include "test_print.moc"
