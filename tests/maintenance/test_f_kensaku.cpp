// The search dialog: its controls after loading, searches as a user runs them,
// the memo of a hit, and files that are missing or held by another program.
#include "common/fake_ui.h"
#include "common/held_lock.h"
#include "common/temp_files.h"
#include "common/test_main.h"

#include "maintenance/f_kensaku.h"
#include "store/list_file.h"
#include "store/memo.h"
#include "ui/grid.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

struct SearchFixture {
    QTemporaryDir root;
    QString programDir;
    QString dataDir;
    FakeUi ui;
    // Starts non-empty so a test can see the dialog clear it; memoOfAHit checks that it is empty
    // after clicking a hit without a memo.
    QString memoEditPath = QStringLiteral("/set/by/the/memo/panel");

    SearchFixture()
    {
        QDir(root.path()).mkpath(QStringLiteral("prog"));
        QDir(root.path()).mkpath(QStringLiteral("data"));
        programDir = root.filePath(QStringLiteral("prog"));
        dataDir = root.filePath(QStringLiteral("data")) + QLatin1Char('/');
        ItemList<TodoItem> todos;
        // Record 0 gets the 9999/99/99 date and 99:99 time, which show as 期限無 and an empty time.
        // Odd indices hold 会議i and even ones 電話i, so 75 of the 150 contain 会議. Record 1 gets memo
        // 42 and record 3 memo 43.
        for (int i = 0; i < 150; ++i) {
            TodoItem t;
            t.date = Field(i == 0 ? "9999/99/99" : "2026/12/24");
            t.time = Field(i == 0 ? "99:99" : "10:00");
            t.content = Field(i % 2 ? QStringLiteral("会議%1").arg(i) : QStringLiteral("電話%1").arg(i));
            t.person = Field(QStringLiteral("山田"));
            t.memoNo = Field::number(i == 1 ? 42 : i == 3 ? 43 : 0);
            todos.append(t);
        }
        writeBytes(dataDir + "todo.dat", serializeList(newListHeader(), todos));
        // Only memo 42 gets a file, so memo 43 on record 3 reaches the missing-memo path. The text
        // ends in a line break that memoOfAHit expects the dialog to drop.
        writeBytes(memoPath(dataDir, 42), sjis(QStringLiteral("資料\r\n持参\r\n")));
    }

    // The lambdas capture this, so the fixture must outlive any dialog built from the context.
    // trap makes a new handler on each call, bound to the fixture's fake ui, and setMemoEditPath
    // writes into the fixture so a test can read what the dialog chose.
    SearchContext context()
    {
        return {.dataDirectory = dataDir,
                .programDirectory = programDir,
                .ui = ui,
                .mainWindow = nullptr,
                .trap = [this] { return FileErrorHandler(TrapVariant::Shared, ui, nullptr, {}); },
                .memoEditPath = [this] { return memoEditPath; },
                .setMemoEditPath = [this](const QString& p) { memoEditPath = p; }};
    }
};

// Starts at row 1 because row 0 holds the headers, so the list is the data rows of one column, top
// to bottom.
QStringList column(const Grid& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.cellText(r, col);
    return out;
}

}   // namespace

class TestFKensaku : public QObject {
    Q_OBJECT
private slots:
    // Checks the state a new dialog shows before any search: the first option chosen, the box off,
    // and a grid holding only its header with a count of 0.
    void controlsAfterLoading()
    {
        SearchFixture f;
        F_kensaku d(f.context());
        QCOMPARE(d.objectName(), QStringLiteral("F_kensaku"));
        QCOMPARE(d.windowTitle(), QStringLiteral("ぽるか　Ver.2.10"));
        QCOMPARE(d.Label1->text(), QStringLiteral("検索ｷｰﾜｰﾄﾞ"));
        QCOMPARE(d.Frame1->title(), QStringLiteral("検索する対象"));
        QCOMPARE((QStringList{d.Option1->text(), d.Option2->text(), d.Option3->text(), d.Option4->text()}),
                 (QStringList{"やること", "予定", "やること(完了)", "予定(完了)"}));
        QVERIFY(d.Option1->isChecked());
        QCOMPARE(d.chk_aimai->text(), QStringLiteral("全角・半角、ひらがな・カタカナ、大文字・小文字を区別しない"));
        QVERIFY(!d.chk_aimai->isChecked());
        QCOMPARE((QStringList{d.Command1->text(), d.Command2->text(), d.Command3->text()}),
                 (QStringList{"検索", "メモ編集", "検索終了"}));
        QCOMPARE(d.Grid1->rows(), 1);
        QCOMPARE((QStringList{d.Grid1->cellText(0, 0), d.Grid1->cellText(0, 1), d.Grid1->cellText(0, 2),
                              d.Grid1->cellText(0, 3)}),
                 (QStringList{"年/月/日", "時:分", "やること(0件)", "名前"}));
        QVERIFY(qAbs(d.Grid1->columnWidth(2) - 3910) < 15);   // whole pixels
        QVERIFY(d.Text1->text().isEmpty() && d.Text2->toPlainText().isEmpty());
        QVERIFY(d.Text2->isReadOnly());
    }

    // 75 hits, then a second search with fewer: only its rows remain.
    void searchesReplaceTheRows()
    {
        SearchFixture f;
        F_kensaku d(f.context());
        d.Text1->setText(QStringLiteral("会議"));
        d.Command1->click();
        // One header row plus the 75 odd-index records whose content contains 会議.
        QCOMPARE(d.Grid1->rows(), 76);
        QCOMPARE(d.Grid1->cellText(0, 2), QStringLiteral("やること(検索結果75件)"));
        QVERIFY(f.ui.messages.isEmpty());
        d.Text1->setText(QStringLiteral("会議1"));
        d.Command1->click();
        // The first hit is 会議1, the earliest match in file order, so hits keep the order of the
        // file.
        QCOMPARE(column(*d.Grid1, 2).first(), QStringLiteral("会議1"));
        QCOMPARE(d.Grid1->rows(), 1 + 1 + 5 + 50 / 2);   // 会議1, 会議11..19 odd, 会議101..149 odd
        QCOMPARE(d.Grid1->cellText(0, 2), QStringLiteral("やること(検索結果%1件)").arg(d.Grid1->rows() - 1));
    }

    // 150 records match an empty keyword: 100 are shown, the count says 100,
    // and the user is told the rest were cut.
    void hundredHitsAreTheMost()
    {
        SearchFixture f;
        F_kensaku d(f.context());
        // Text1 is still empty from construction, so the keyword matches all 150 records and the
        // grid stops at 100 rows plus the header.
        d.Command1->click();
        QCOMPARE(d.Grid1->rows(), 101);
        QCOMPARE(d.Grid1->cellText(0, 2), QStringLiteral("やること(検索結果100件)"));
        QCOMPARE(f.ui.messageTexts(),
                 QStringList{"検索結果が１００件を越えましたので\n１００件を越えた分は検索を打ち切りました。"});
        // Row 1 is record 0, whose 9999/99/99 and 99:99 show as 期限無 and an empty time.
        QCOMPARE(d.Grid1->cellText(1, 0), QStringLiteral("期限無"));
        QCOMPARE(d.Grid1->cellText(1, 1), QString());
    }

    // The box off, the search is exact; on, width, kana and case are ignored
    // on both sides and the hits show their content as written. Readings are
    // never guessed, and the 100-hit limit stays.
    void searchAsTyped()
    {
        SearchFixture f;
        ItemList<TodoItem> todos;
        // Each content holds the same word in one width, kana or case form, so every search below
        // shows which forms fold together.
        for (const char* c : {"カイギ室予約", "会議", "ｶｲｷﾞ資料", "ＰＣ返却", "pc設定"}) {
            TodoItem t;
            t.date = Field("2026/12/24");
            t.time = Field("10:00");
            t.content = Field(QString::fromUtf8(c));
            t.person = Field(QStringLiteral("山田"));
            todos.append(t);
        }
        writeBytes(f.dataDir + "todo.dat", serializeList(newListHeader(), todos));
        F_kensaku d(f.context());
        // Sets the box and keyword, presses 検索 and returns the content column; each press rewrites
        // the grid, so each result stands alone.
        const auto search = [&](const QString& keyword, bool folded) {
            d.chk_aimai->setChecked(folded);
            d.Text1->setText(keyword);
            d.Command1->click();
            return column(*d.Grid1, 2);
        };
        // With the box off, hiragana does not find katakana, and full-width katakana does not find
        // half-width.
        QCOMPARE(search(QStringLiteral("かいぎ"), false), QStringList{});
        QCOMPARE(search(QStringLiteral("カイギ"), false), QStringList{"カイギ室予約"});
        QCOMPARE(search(QStringLiteral("かいぎ"), true), (QStringList{"カイギ室予約", "ｶｲｷﾞ資料"}));
        QCOMPARE(search(QStringLiteral("ｶｲｷﾞ"), true), (QStringList{"カイギ室予約", "ｶｲｷﾞ資料"}));
        QCOMPARE(d.Grid1->cellText(0, 2), QStringLiteral("やること(検索結果2件)"));
        QCOMPARE(d.Grid1->cellText(1, 0), QStringLiteral("2026/12/24"));
        QCOMPARE(search(QStringLiteral("Pc"), true), (QStringList{"ＰＣ返却", "pc設定"}));
        QCOMPARE(search(QStringLiteral("Pc"), false), QStringList{});
        // Folding leaves kanji as written, so 会議 finds only the kanji record and none of the kana
        // ones.
        QCOMPARE(search(QStringLiteral("会議"), true), QStringList{"会議"});
        QVERIFY(f.ui.messages.isEmpty());

        // A new dialog starts with the box off again, whatever the last dialog had.
        F_kensaku again(f.context());
        QVERIFY(!again.chk_aimai->isChecked());
    }

    void hundredHitsFolded()
    {
        SearchFixture f;
        F_kensaku d(f.context());
        d.chk_aimai->setChecked(true);
        d.Text1->setText(QStringLiteral("ﾃﾞﾝﾜ"));
        d.Command1->click();
        QCOMPARE(d.Grid1->rows(), 1);   // 電話 has no reading here
        // Clearing the keyword with the box still on matches every record, and the 100-hit limit
        // and its message apply to folded searches too.
        d.Text1->setText(QString());
        d.Command1->click();
        QCOMPARE(d.Grid1->rows(), 101);
        QCOMPARE(f.ui.messageTexts(),
                 QStringList{"検索結果が１００件を越えましたので\n１００件を越えた分は検索を打ち切りました。"});
    }

    // A missing list: its message, and the grid keeps the last result.
    void missingFile_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("message");
        QTest::newRow("予定") << "Option2"
                              << "sche.datファイルがありません。";
        QTest::newRow("やること(完了)") << "Option3"
                                        << "todo_kan.datファイルがありません。";
        QTest::newRow("予定(完了)") << "Option4"
                                    << "sche_kan.datファイルがありません。";
    }
    void missingFile()
    {
        QFETCH(QString, option);
        SearchFixture f;
        F_kensaku d(f.context());
        d.Text1->setText(QStringLiteral("電話2"));
        d.Command1->click();
        const int rows = d.Grid1->rows();
        d.findChild<QRadioButton*>(option)->click();
        d.Command1->click();
        QTEST(f.ui.messageTexts().value(0), "message");
        // The missing-file message is shown with no icon.
        QCOMPARE(f.ui.messages[0].icon, MsgIcon::None);
        QCOMPARE(d.Grid1->rows(), rows);
        // The header still begins with やること, so the header also stays from the last successful
        // search rather than naming the newly chosen target.
        QCOMPARE(d.Grid1->cellText(0, 2).left(5), QStringLiteral("やること("));
    }

    // Held by another program: the in-use message; given up, the dialog is
    // still usable and the last result stays. Nothing is written.
    void fileHeldByAnotherProgram()
    {
        SearchFixture f;
        F_kensaku d(f.context());
        d.Text1->setText(QStringLiteral("電話4"));
        d.Command1->click();
        const QStringList before = column(*d.Grid1, 2);
        // The file's bytes are kept to show that neither the failed search nor the later one
        // rewrites it.
        const QByteArray bytes = readBytes(f.dataDir + "todo.dat");
        HeldLock writer(f.dataDir + "todo.dat", QStringLiteral("ofd-write"));
        QVERIFY(writer.isHeld());
        // The fake ui answers the in-use prompt with Cancel, so the dialog gives up instead of
        // retrying.
        f.ui.answer(MsgAnswer::Cancel);
        d.Text1->setText(QStringLiteral("会議"));
        d.Command1->click();
        QCOMPARE(f.ui.messageTexts(), QStringList{kInUseByUserMessage});
        QCOMPARE(column(*d.Grid1, 2), before);
        // After giving up, the dialog is out of its searching state, which is what lets 検索 run
        // again below.
        QVERIFY(!d.isSearching());
        QVERIFY(writer.release());
        // Text1 still holds 会議, so once the lock is gone the same search gives its usual 75 hits
        // plus the header.
        d.Command1->click();
        QCOMPARE(d.Grid1->rows(), 76);
        QCOMPARE(readBytes(f.dataDir + "todo.dat"), bytes);
    }

    // The memo of a clicked hit, without its last line break; メモ編集 opens it.
    // A hit without a memo empties both; a missing memo file is told.
    void memoOfAHit()
    {
        SearchFixture f;
        F_kensaku d(f.context());
        d.Text1->setText(QStringLiteral("会議"));
        d.Command1->click();
        d.Grid1->setRow(1);   // 会議1, memo 42
        d.Grid1_Click();
        QCOMPARE(d.Text2->toPlainText(), QStringLiteral("資料\n持参"));
        // Clicking a hit with a memo passes that memo's path to setMemoEditPath, which lands in
        // the fixture.
        QCOMPARE(f.memoEditPath, memoPath(f.dataDir, 42));
        d.Command2->click();
        // The test expects pressing メモ編集 to hand the stored path to the ui's memo editing,
        // recorded in memosEdited.
        QCOMPARE(f.ui.memosEdited, QStringList{memoPath(f.dataDir, 42)});

        d.Grid1->setRow(3);   // 会議5, no memo
        d.Grid1_Click();
        QVERIFY(d.Text2->toPlainText().isEmpty());
        // A hit without a memo clears both the memo text and the stored path.
        QVERIFY(f.memoEditPath.isEmpty());

        d.Grid1->setRow(2);   // 会議3, memo 43 whose file is missing
        d.Grid1_Click();
        // The missing file is named in the message; the memo box stays empty, and the rest of the
        // dialog carries on.
        QCOMPARE(f.ui.messageTexts(), QStringList{"メモファイル『~0000043.TXT』が見つかりません"});
        QVERIFY(d.Text2->toPlainText().isEmpty());
    }

    // Closing the dialog while a search yields stops it cleanly; a second
    // press of 検索 meanwhile starts nothing.
    void closingStopsTheSearch()
    {
        SearchFixture f;
        // With 5000 records the search yields to events at least once before it could finish.
        ItemList<TodoItem> many;
        for (int i = 0; i < 5000; ++i) {
            TodoItem t;
            t.date = Field("2026/12/24");
            t.content = Field(QStringLiteral("件%1").arg(i));
            many.append(t);
        }
        writeBytes(f.dataDir + "todo.dat", serializeList(newListHeader(), many));
        // On its first yield this ui presses 検索 and then 検索終了 from inside the running search;
        // every other call does nothing.
        class ClosingUi final : public Ui {
        public:
            MsgAnswer message(QWidget*, const QString& t, MsgButtons, MsgIcon, const QString&) override
            {
                messages << t;
                return MsgAnswer::Ok;
            }
            void beep() override { }
            bool openWithShell(const QString&) override { return true; }
            bool editMemo(const QString&) override { return true; }
            void notify(QWidget*, const QString&, const QString&) override { }
            int runModal(QDialog& dlg) override { return dlg.exec(); }
            void setBusy(bool) override { }
            void yieldToEvents() override
            {
                ++yields;
                if (yields == 1) {
                    dialog->Command1->click();   // ignored while searching
                    dialog->Command3->click();
                }
            }
            // Set after the dialog is built, because the dialog needs the ui in its context first.
            F_kensaku* dialog = nullptr;
            int yields = 0;
            QStringList messages;
        } ui;
        SearchContext context = f.context();
        // The context is rebuilt so that ui and trap use ClosingUi instead of the fixture's fake
        // ui, while the memo path callbacks still reach the fixture.
        F_kensaku d({.dataDirectory = context.dataDirectory,
                     .programDirectory = context.programDirectory,
                     .ui = ui,
                     .mainWindow = nullptr,
                     .trap = [&] { return FileErrorHandler(TrapVariant::Shared, ui, nullptr, {}); },
                     .memoEditPath = context.memoEditPath,
                     .setMemoEditPath = context.setMemoEditPath});
        ui.dialog = &d;
        // The dialog is shown before the search so that 検索終了 closes an open window.
        d.show();
        d.Command1->click();
        // A single yield shows the search stopped at the first one after the close and that the
        // second 検索 press started no search of its own.
        QCOMPARE(ui.yields, 1);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // The search was stopped, so none of the rows it had found reach the grid.
        QCOMPARE(d.Grid1->rows(), 1);
        QVERIFY(!d.isSearching());
        QVERIFY(ui.messages.isEmpty());
    }
};

PORUKA_TEST_MAIN(TestFKensaku)
#include "test_f_kensaku.moc"
