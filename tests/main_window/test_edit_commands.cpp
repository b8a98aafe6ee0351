// "変更" and double clicks, "削除" with its dialog, "転記" with its dialog: the
// messages for a missing choice, what changes on screen and in the files.
#include "common/test_main.h"
#include "main_form_fixture.h"

#include "entry/f_kinyu.h"
#include "main_window/f_tenki.h"
#include "maintenance/f_sakujo.h"
#include "store/memo.h"
#include "ui/grid.h"
#include "ui/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>

namespace {

// Gathers one column's text from grid row 1 to the last row, leaving out row 0, which holds the
// heading such as "やること(3件)"; tests compare the result against the item contents in order.
QStringList column(const Grid& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.cellText(r, col);
    return out;
}

// The records of a list file, header left off, each record's lines joined by '|'.
QList<QByteArray> records(const QString& path, int width)
{
    const QByteArrayList lines = fileLines(path);
    QList<QByteArray> out;
    for (qsizetype i = lines.size() % width == 1 ? 1 : 0; i + width <= lines.size(); i += width)
        out << lines.mid(i, width).join('|');
    return out;
}

struct EditFixture : MainFormFixture {
    EditFixture()
    {
        writeSettingsFile(20);
        TodoItem first = todo("2026/12/20", "10:00", QStringLiteral("一番"), QStringLiteral("山田"), 11);
        // An odd rank and spare bytes that no form edits; changeByDoubleClick checks they come
        // back byte for byte after the record is rewritten.
        first.rank = Field::fromBytes("  17  ");
        first.spare = Field::fromBytes("\x85\x40spare");
        writeList(dataDir + kTodoFileName,
                  QList<TodoItem>{first,
                                  todo("2026/12/21", "11:00", QStringLiteral("二番"), QStringLiteral("山田"), 12),
                                  todo("2026/12/22", "12:00", QStringLiteral("三番"), QStringLiteral("山田"))});
        writeList(dataDir + kScheduleFileName, QList<ScheduleItem>{});
        writeBytes(memoPath(dataDir, 11), sjis(QStringLiteral("一番のメモ\r\n")));
        writeBytes(memoPath(dataDir, 12), sjis(QStringLiteral("二番のメモ\r\n")));
        // The second colleague item is marked secret by the last argument; transcribe expects its
        // content masked and its memo 6 left behind.
        writeList(
            colleagueDir + QStringLiteral("TODO.DAT"),
            QList<TodoItem>{todo("2026/12/24", "10:00", QStringLiteral("同僚の件"), QStringLiteral("鈴木"), 5, 1),
                            todo("2026/12/25", "11:00", QStringLiteral("秘密"), QStringLiteral("鈴木"), 6, 0, true)});
        writeList(
            colleagueDir + QStringLiteral("SCHE.DAT"),
            QList<ScheduleItem>{schedule("2026/12/26", "99:99", QStringLiteral("同僚の予定"), QStringLiteral("鈴木"))});
        writeBytes(memoPath(colleagueDir, 5), sjis(QStringLiteral("同僚のメモ\r\n")));
        writeBytes(memoPath(colleagueDir, 6), sjis(QStringLiteral("見せない\r\n")));
    }

    // Grid row `row` is model row `row - 1`, grid row 0 being the heading, and column 2 is the
    // content column. A double click is sent after a single click, as a user's hand would do.
    void click(Grid& grid, int row, bool twice = false)
    {
        QTableView* view = grid.view();
        const QPoint at = view->visualRect(view->model()->index(row - 1, 2)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
};

}   // namespace

class TestEditCommands : public QObject {
    Q_OBJECT
private slots:
    // Command9 (変更) and Command10 (削除) with no row chosen: each gives its own exclamation message,
    // and the grid keeps its heading and stays on row 0.
    void nothingChosenYet()
    {
        EditFixture f;
        QVERIFY(f.start());
        f.form->Command9->click();
        f.form->Command10->click();
        QCOMPARE(f.ui.messageTexts(),
                 (QStringList{"訂正したい項目を選択して下さい。", "削除したい項目を選択して下さい。"}));
        for (const RecordedMessage& m : f.ui.messages)
            QCOMPARE(m.icon, MsgIcon::Exclamation);
        QCOMPARE(f.form->Grid1->cellText(0, 2), QStringLiteral("やること(3件)"));
        QCOMPARE(f.form->Grid1->row(), 0);
    }

    // A double click on an own item: the form opens on it; "期限無し" and 登録
    // rewrite the record in place, keeping what the form does not own.
    void changeByDoubleClick()
    {
        EditFixture f;
        QVERIFY(f.start());
        f.form->show();
        QString shownContent;
        f.ui.onDialog(QStringLiteral("F_kinyu"), [&](QDialog& d) {
            auto& k = static_cast<F_kinyu&>(d);
            shownContent = k.T_naiyo->text();
            k.op_kigennasi->click();
            k.Command25->click();
            return d.result();
        });
        // The double click on row 1 (一番) opens F_kinyu; the handler picks 期限無し and 登録, so the row
        // shows 期限無 with an empty time, and the memo box shows 一番's memo.
        f.click(*f.form->Grid1, 1, true);
        QCOMPARE(f.ui.dialogsShown, QStringList{"F_kinyu"});
        QCOMPARE(shownContent, QStringLiteral("一番"));
        QCOMPARE(f.form->Grid1->cellText(1, 0), QStringLiteral("期限無"));
        QCOMPARE(f.form->Grid1->cellText(1, 1), QString());
        QCOMPARE(f.form->Grid1->row(), 1);
        QCOMPARE(f.form->T_memo->toPlainText(), QStringLiteral("一番のメモ"));
        const QList<QByteArray> recs = records(f.dataDir + "todo.dat", 11);
        QCOMPARE(recs.size(), 3);
        // The rewritten record carries 9999/99/99 and 99:99 for "no deadline", while rank and the
        // spare field keep the bytes written by the fixture.
        QCOMPARE(recs[0],
                 sjis(QStringLiteral("2026/12/01|9999/99/99|99:99|一番|山田| 11 |  17  | 0 |||")) +
                     QByteArray("\x85\x40spare"));

        // Cancelled: the row shows again, unchanged; the other grid keeps the
        // row chosen in it.
        const QByteArray before = readBytes(f.dataDir + "todo.dat");
        // Row 2 is chosen by hand with its click handler run directly; no handler is registered
        // for this second F_kinyu, and the checks below expect the file unchanged and no message.
        f.form->Grid2->setRow(0);
        f.form->Grid1->setRow(2);
        f.form->Grid1_Click();
        f.form->Command9->click();
        QCOMPARE(f.ui.dialogsShown.size(), 2);
        QCOMPARE(f.form->Grid1->cellText(2, 2), QStringLiteral("二番"));
        QCOMPARE(f.form->Grid1->row(), 2);
        QCOMPARE(readBytes(f.dataDir + "todo.dat"), before);
        QVERIFY(f.ui.messages.isEmpty());
    }

    // A change of a ToDo item leaves the schedule grid's chosen row alone.
    void changeKeepsTheOtherGridsRow()
    {
        EditFixture f;
        f.writeList(
            f.dataDir + kScheduleFileName,
            QList<ScheduleItem>{schedule("2026/12/23", "13:00", QStringLiteral("会議"), QStringLiteral("山田")),
                                schedule("2026/12/24", "14:00", QStringLiteral("忘年会"), QStringLiteral("山田"))});
        QVERIFY(f.start());
        f.form->show();
        f.form->Grid2->setRow(2);
        f.ui.onDialog(QStringLiteral("F_kinyu"), [](QDialog& d) {
            auto& k = static_cast<F_kinyu&>(d);
            k.T_naiyo->setText(QStringLiteral("一番改"));
            k.Command25->click();
            return d.result();
        });
        f.click(*f.form->Grid1, 1);
        f.form->Command9->click();
        QCOMPARE(f.form->Grid1->cellText(1, 2), QStringLiteral("一番改"));
        QCOMPARE(f.form->Grid1->row(), 1);
        QCOMPARE(f.form->Grid2->row(), 2);
        QCOMPARE(f.form->Grid2->cellText(0, 2), QStringLiteral("予定(2件)"));
    }

    // In a colleague's view and in the archives a double click does nothing.
    void doubleClickElsewhereIsNothing()
    {
        EditFixture f;
        writeBytes(f.programDir + "/todo_kan.dat", serializeRecords([] {
                       ItemList<DoneTodoItem> l;
                       DoneTodoItem d;
                       d.doneDate = Field("2026/12/01");
                       d.date = Field("2026/11/30");
                       d.content = Field(QStringLiteral("済"));
                       l.append(d);
                       return l;
                   }()));
        QVERIFY(f.start());
        f.form->show();
        // Combo1_Click(1) shows the colleague's lists and Command13_Click the archive; a double
        // click in either must open no dialog and show no message.
        f.form->Combo1_Click(1);
        f.click(*f.form->Grid1, 1, true);
        f.form->Combo1_Click(0);
        f.form->Command13_Click();
        f.click(*f.form->Grid1, 1, true);
        QVERIFY(f.ui.dialogsShown.isEmpty());
        QVERIFY(f.ui.messages.isEmpty());
        // On the heading row, in the own view: asked to double-click an item.
        f.form->Command13_Click();
        f.form->Grid1->setRow(0);
        f.form->Grid1_DblClick();
        QCOMPARE(f.ui.messageTexts(), QStringList{"訂正したい項目をダブルクリックして下さい。"});
    }

    // Delete in the open view: the item and exactly its memo go, the later
    // items move up, headings count, no row stays chosen.
    void deleteOpenItem()
    {
        EditFixture f;
        QVERIFY(f.start());
        f.form->show();
        QStringList shown;
        bool todoShown = false;
        f.ui.onDialog(QStringLiteral("F_sakujo"), [&](QDialog& d) {
            auto& s = static_cast<F_sakujo&>(d);
            shown = {s.Text1->text(), s.Text2->text(), s.Text3->text()};
            todoShown = s.Option1->isChecked() && !s.Option1->isEnabled();
            s.Command1->click();
            return d.result();
        });
        f.form->move(40, 60);   // the settings file is rewritten with the window where it is now
        f.click(*f.form->Grid1, 1);
        f.form->Command10->click();
        QCOMPARE(shown, (QStringList{"2026/12/20", "10:00", "一番"}));
        QVERIFY(todoShown);
        QCOMPARE(column(*f.form->Grid1, 2), (QStringList{"二番", "三番"}));
        QCOMPARE(f.form->Grid1->cellText(0, 2), QStringLiteral("やること(2件)"));
        QCOMPARE(f.form->Grid1->row(), 0);
        QCOMPARE(f.form->Grid2->row(), 0);
        QVERIFY(f.form->T_memo->toPlainText().isEmpty());
        // Only memo 11, the deleted item's, goes; memo 12 of the next item stays.
        QVERIFY(!QFileInfo::exists(memoPath(f.dataDir, 11)));
        QVERIFY(QFileInfo::exists(memoPath(f.dataDir, 12)));
        QCOMPARE(records(f.dataDir + "todo.dat", 11).size(), 2);
        QCOMPARE(fileLines(f.settingsPath())[7],
                 QByteArray(" ") + QByteArray::number(pixelsToTwips(f.form->x())) + ' ');

        // やっぱりダメ: nothing at all.
        const QByteArray list = readBytes(f.dataDir + "todo.dat");
        // Command2 is the cancel button: the list file, the grid and memo 12 must stay as they
        // were.
        f.ui.onDialog(QStringLiteral("F_sakujo"), [](QDialog& d) {
            static_cast<F_sakujo&>(d).Command2->click();
            return d.result();
        });
        f.click(*f.form->Grid1, 1);
        QCOMPARE(f.form->T_memo->toPlainText(), QStringLiteral("二番のメモ"));
        f.form->Command10->click();
        QCOMPARE(readBytes(f.dataDir + "todo.dat"), list);
        QCOMPARE(column(*f.form->Grid1, 2), (QStringList{"二番", "三番"}));
        QVERIFY(QFileInfo::exists(memoPath(f.dataDir, 12)));
        // Not even the memo box changes.
        QCOMPARE(f.form->T_memo->toPlainText(), QStringLiteral("二番のメモ"));
    }

    // Delete in the archives: the archive rewritten without the record, every
    // other byte kept; the settings file not touched.
    void deleteArchivedItem()
    {
        EditFixture f;
        ItemList<DoneTodoItem> done;
        for (int i = 1; i <= 3; ++i) {
            DoneTodoItem d;
            d.doneDate = Field::fromBytes(QByteArray("2026/12/0") + QByteArray::number(i));
            d.date = Field("2026/11/30");
            d.time = Field("10:00");
            d.content = Field(QStringLiteral("済%1").arg(i));
            // Only the middle record, 済2, carries a memo, number 13; every record gets an odd
            // spare byte so the byte-for-byte comparison covers fields the program does not read.
            d.memoNo = Field::number(i == 2 ? 13 : 0);
            d.spare = Field::fromBytes("\xFF odd");
            done.append(d);
        }
        writeBytes(f.programDir + "/todo_kan.dat", serializeRecords(done));
        writeBytes(memoPath(f.dataDir, 13), sjis(QStringLiteral("済んだ件のメモ\r\n")));
        QVERIFY(f.start());
        f.form->show();
        const QByteArray settingsBefore = readBytes(f.settingsPath());
        f.form->Command13_Click();
        // The handler rejects unless the dialog shows the completion date 2026/12/02 and no time,
        // which is how it tells the archived 済2 was offered rather than another row.
        f.ui.onDialog(QStringLiteral("F_sakujo"), [](QDialog& d) {
            auto& s = static_cast<F_sakujo&>(d);
            if (s.Text1->text() != QStringLiteral("2026/12/02") || !s.Text2->text().isEmpty())
                return int(QDialog::Rejected);
            s.Command1->click();
            return d.result();
        });
        f.click(*f.form->Grid1, 2);
        f.form->Command10->click();
        QCOMPARE(column(*f.form->Grid1, 2), (QStringList{"済1", "済3"}));
        QCOMPARE(f.form->Grid1->cellText(0, 2), QStringLiteral("やること(2件)"));
        // Position 2 must name 済2 here, since the grid keeps 済1 and 済3 and the archive is compared
        // with this list serialized again.
        done.removeAt(2);
        QCOMPARE(readBytes(f.programDir + "/todo_kan.dat"), serializeRecords(done));
        QCOMPARE(readBytes(f.settingsPath()), settingsBefore);
        QVERIFY(!QFileInfo::exists(memoPath(f.dataDir, 13)));
        QVERIFY(QFileInfo::exists(memoPath(f.dataDir, 12)));
    }

    // The list moved while the dialog was open (here a sort): the item chosen
    // is the one deleted, not whatever came to its row.
    void deleteFollowsTheItemChosen()
    {
        EditFixture f;
        // The later item is written first, so the 日時 sort run inside the dialog moves it from row
        // 1 to row 2.
        f.writeList(f.dataDir + kTodoFileName,
                    QList<TodoItem>{todo("2026/12/29", "10:00", QStringLiteral("後の件"), QStringLiteral("山田")),
                                    todo("2026/12/21", "11:00", QStringLiteral("先の件"), QStringLiteral("山田"))});
        QVERIFY(f.start());
        f.form->show();
        f.click(*f.form->Grid1, 1);   // 後の件
        QString rowOneMeanwhile;
        f.ui.onDialog(QStringLiteral("F_sakujo"), [&](QDialog& d) {
            // Command6_Click sorts while F_sakujo is open; the delete must then take 後の件, which
            // now sits in row 2, not 先の件, which took row 1.
            f.form->Command6_Click();   // 日時: 後の件 moves to row 2 while the dialog is open
            rowOneMeanwhile = f.form->Grid1->cellText(1, 2);
            static_cast<F_sakujo&>(d).Command1->click();
            return d.result();
        });
        f.form->Command10->click();
        QCOMPARE(rowOneMeanwhile, QStringLiteral("先の件"));
        QCOMPARE(column(*f.form->Grid1, 2), QStringList{"先の件"});
        QVERIFY(readBytes(f.dataDir + "todo.dat").contains(sjis(QStringLiteral("先の件"))));
        QVERIFY(!readBytes(f.dataDir + "todo.dat").contains(sjis(QStringLiteral("後の件"))));
    }

    // A colleague's item with a memo lands at the end of the own list with the
    // next memo number and a copy of the memo; the colleague's files stay.
    void transcribe()
    {
        EditFixture f;
        QVERIFY(f.start());
        f.form->show();
        const QByteArray theirTodo = readBytes(f.colleagueDir + "TODO.DAT");
        const QDateTime theirTime = QFileInfo(f.colleagueDir + "TODO.DAT").lastModified();
        f.form->Combo1_Click(1);
        QStringList shown;
        bool kindLocked = true;
        // The same handler is registered three times, once for each 転記 below; `kindLocked` stays
        // true only if the list choice was disabled every time.
        const auto accept = [&](QDialog& d) {
            auto& t = static_cast<F_tenki&>(d);
            shown = {t.Text1->text(), t.Text2->text(), t.Text3->text(), t.Text4->text()};
            kindLocked = kindLocked && !t.Option1->isEnabled() && !t.Option2->isEnabled();
            t.Command1->click();
            return d.result();
        };
        for (int i = 0; i < 3; ++i)
            f.ui.onDialog(QStringLiteral("F_tenki"), accept);

        f.click(*f.form->Grid1, 1);
        f.form->Command11->click();
        QCOMPARE(shown, (QStringList{"2026/12/24", "10:00", "同僚の件", "鈴木"}));
        // Transcribing the same item a second time takes the next memo number, 22, and copies the
        // memo again.
        f.click(*f.form->Grid1, 1);   // the same again: the next number
        f.form->Command11->click();
        f.click(*f.form->Grid1, 2);   // the secret one
        f.form->Command11->click();
        // The secret item is shown masked in the dialog, and its record keeps the mask, memo
        // number 0 and SECRET; its memo is not copied, so no memo 23 exists.
        QCOMPARE(shown[2], QStringLiteral("★★　ヒ・ミ・ツ　★★"));
        QVERIFY(kindLocked);

        // The colleague's lists stay on screen, the headings counting them.
        QCOMPARE(f.form->Grid1->cellText(1, 2), QStringLiteral("同僚の件"));
        QCOMPARE(f.form->Grid1->cellText(0, 2), QStringLiteral("やること(2件)"));
        const QList<QByteArray> recs = records(f.dataDir + "todo.dat", 11);
        QCOMPARE(recs.size(), 6);
        // Three own records come first, then the transcribed ones; the colleague's memo 5 becomes
        // 21, and the rank becomes 9999 in place of the colleague's value.
        QCOMPARE(recs[3], sjis(QStringLiteral("2026/12/01|2026/12/24|10:00|同僚の件|鈴木| 21 | 9999 | 1 |||")));
        QVERIFY(recs[4].contains(" 22 "));
        QCOMPARE(recs[5],
                 sjis(QStringLiteral("2026/12/01|2026/12/25|11:00|★★　ヒ・ミ・ツ　★★|鈴木| 0 | 9999 | 0 |SECRET||")));
        QCOMPARE(readBytes(memoPath(f.dataDir, 21)), sjis(QStringLiteral("同僚のメモ\r\n")));
        QCOMPARE(readBytes(memoPath(f.dataDir, 22)), sjis(QStringLiteral("同僚のメモ\r\n")));
        QVERIFY(!QFileInfo::exists(memoPath(f.dataDir, 23)));
        QCOMPARE(readSettings(f.settingsPath()).settings.memoCounterValue(), 22);
        QCOMPARE(readBytes(f.colleagueDir + "TODO.DAT"), theirTodo);
        // An unchanged modification time shows the colleague's file was not even rewritten with
        // the same bytes.
        QCOMPARE(QFileInfo(f.colleagueDir + "TODO.DAT").lastModified(), theirTime);
        QCOMPARE(QDir(f.colleagueDir).entryList(QDir::Files).size(), 4);
    }

    // With 30000 own ToDo items a ToDo item is refused; a schedule item still goes.
    void transcribeIntoAFullList()
    {
        EditFixture f;
        ItemList<TodoItem> full;
        for (int i = 0; i < 30000; ++i)
            full.append(todo("2026/12/20", "10:00", QStringLiteral("満"), QStringLiteral("山田")));
        writeBytes(f.dataDir + "todo.dat", serializeList(newListHeader(), full));
        const QByteArray todoBefore = readBytes(f.dataDir + "todo.dat");
        QVERIFY(f.start());
        f.form->show();
        f.form->Combo1_Click(1);
        f.ui.onDialog(QStringLiteral("F_tenki"), [](QDialog& d) {
            static_cast<F_tenki&>(d).Command1->click();
            return d.result();
        });
        f.ui.onDialog(QStringLiteral("F_tenki"), [](QDialog& d) {
            static_cast<F_tenki&>(d).Command1->click();
            return d.result();
        });
        f.click(*f.form->Grid1, 1);
        f.form->Command11->click();
        QCOMPARE(f.ui.messageTexts(), QStringList{"３００００件を越えたので登録できません。"});
        QCOMPARE(f.ui.messages[0].icon, MsgIcon::None);
        QCOMPARE(readBytes(f.dataDir + "todo.dat"), todoBefore);
        f.click(*f.form->Grid2, 1);
        f.form->Command11->click();
        QCOMPARE(records(f.dataDir + "SCHE.DAT", 10).size(), 1);
        QCOMPARE(f.form->Grid2->cellText(0, 2), QStringLiteral("予定(1件)"));
    }

    // 転記 in the colleague's view with no row chosen only asks for an item to be chosen.
    void transcribeMessages()
    {
        EditFixture f;
        QVERIFY(f.start());
        f.form->Combo1_Click(1);
        f.form->Command11->click();
        QCOMPARE(f.ui.messageTexts(), QStringList{"転記したい項目を選択して下さい。"});
    }
};

PORUKA_TEST_MAIN(TestEditCommands)
#include "test_edit_commands.moc"
