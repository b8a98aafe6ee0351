/*
 * Drives the F_memdata colleague dialog through its widgets and click handlers, then checks what
 * it shows, what it asks through FakeUi and what it reports back. Each test builds a fresh dialog
 * over settings_ with main_ as parent. It then acts on List1, Text3, Text4 and Command1 to
 * Command4, and reads entries(), result() and the FakeUi's recorded messages, beeps and queued
 * answers. Choices come back only as entries carrying a slot, name, directory and remove flag, and
 * the tests that serialise settings_ before and after expect the same bytes. The sample settings
 * put the user in slot 0 and colleagues in slots 3 and 7, which fixes every row and slot number
 * the tests expect.
 */
#include "common/fake_ui.h"
#include "common/test_main.h"

#include "settings/f_memdata.h"
#include "store/settings_file.h"
#include "ui/dir_list.h"
#include "ui/drive_list.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Native directory separator as a one-character string, used to build the trailing-separator forms
// the dialog is expected to store.
QString sep() { return QString(dirSeparator()); }

// Slot 0 holds the user and every other slot is first marked free, then slots 3 and 7 get
// colleagues, so slot 1 stays the first free slot and slot 2 the second.
AppSettings sampleSettings()
{
    AppSettings s;
    s.members[0] = {Field(QStringLiteral("自分")), Field(QStringLiteral("/data/me/"))};
    for (int k = 1; k < kMemberSlots; ++k)
        s.members[std::size_t(k)] = {Field(kFreeMemberName), Field(kFreeMemberDirectory)};
    s.members[3] = {Field(QStringLiteral("田中")), Field(QStringLiteral("/share/tanaka/"))};
    s.members[7] = {Field(QStringLiteral("鈴木")), Field(QStringLiteral("/share/suzuki/"))};
    return s;
}

}   // namespace

// Slots whose names end in _data supply rows for the slot of the same name without that suffix,
// which reads them with QFETCH or QTEST.
class TestFMemdata : public QObject {
    Q_OBJECT
private slots:
    void init();
    void controlsAfterLoading();
    void beforeTextsAreReadOnly();
    void choosingALineFillsTheBeforeTexts();
    void validation_data();
    void validation();
    void storesTheChosenSlot_data();
    void storesTheChosenSlot();
    void renamingKeepsTheSlot();
    void cancelChangesNothing();
    void addTakesTheFirstFreeSlot();
    void twoColleaguesAddedInOneSitting();
    void removeFreesTheSlot_data();
    void removeFreesTheSlot();
    void folderAndDriveChoiceFillText4();

private:
    // Parent the dialog is centred over; its fixed geometry makes the expected dialog position
    // computable.
    std::unique_ptr<QWidget> main_;
    // Records messages and beeps and hands out queued answers; the dialog holds a reference to it,
    // so it must outlive each dialog.
    std::unique_ptr<FakeUi> ui_;
    // Input the dialog reads; several tests compare its serialisation before and after to show the
    // dialog leaves it as it was.
    AppSettings settings_;
};

// Qt Test runs this before every test, so each test gets a new parent, a FakeUi with no messages,
// beeps or answers, and the sample settings back even after a test renamed slots.
void TestFMemdata::init()
{
    main_ = std::make_unique<QWidget>();
    main_->setGeometry(100, 50, 1000, 800);
    ui_ = std::make_unique<FakeUi>();
    settings_ = sampleSettings();
}

void TestFMemdata::controlsAfterLoading()
{
    F_memdata dlg(settings_, *ui_, main_.get());
    QCOMPARE(dlg.objectName(), QString("F_memdata"));
    QCOMPARE(dlg.windowTitle(), QString("ぽるか　Ver.2.10"));
    const QList<std::pair<QWidget*, QString>> named{
        {dlg.Label1, "Label1"},    {dlg.List1, "List1"},       {dlg.Label6, "Label6"},     {dlg.Label4, "Label4"},
        {dlg.Text1, "Text1"},      {dlg.Label5, "Label5"},     {dlg.Text2, "Text2"},       {dlg.Label2, "Label2"},
        {dlg.Text3, "Text3"},      {dlg.Label3, "Label3"},     {dlg.Text4, "Text4"},       {dlg.Drive1, "Drive1"},
        {dlg.Dir1, "Dir1"},        {dlg.Command1, "Command1"}, {dlg.Command2, "Command2"}, {dlg.Command3, "Command3"},
        {dlg.Command4, "Command4"}};
    for (const auto& [widget, name] : named) {
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->objectName(), name);
    }
    QCOMPARE(dlg.Label1->text(),
             QString("やることや予定を見たい人の名前と、その人のデータが格納されているドライブ、ディレクトリを指定して"
                     "下さい。"));
    QCOMPARE(dlg.Label6->text(), QString("←変更前の名前をここから　選んで下さい"));
    QCOMPARE(dlg.Label4->text(), QString("氏名(変更前)"));
    QCOMPARE(dlg.Label5->text(), QString("ディレクトリ(変更前)"));
    QCOMPARE(dlg.Label2->text(), QString("氏名(変更後)"));
    QCOMPARE(dlg.Label3->text(), QString("ディレクトリ(変更後)"));
    QCOMPARE(dlg.Command1->text(), QString("決定"));
    QCOMPARE(dlg.Command2->text(), QString("中止"));
    QCOMPARE(dlg.Command3->text(), QString("追加"));
    QCOMPARE(dlg.Command4->text(), QString("削除"));

    // Centring over the parent: a 400 by 300 frame gives (100 + (1000 - 400) / 2, 50 + (800 - 300)
    // / 2) = (400, 300); integer division drops an odd half pixel.
    const QSize size = dlg.frameGeometry().size();
    QCOMPARE(dlg.pos(), QPoint(100 + (1000 - size.width()) / 2, 50 + (800 - size.height()) / 2));

    // The colleagues there are, no free slot among them.
    QCOMPARE(dlg.List1->count(), 2);
    // Row 0 is slot 3 and row 1 is slot 7; the user's own slot 0 is not listed.
    QCOMPARE(dlg.List1->item(0)->text(), QString("田中"));
    QCOMPARE(dlg.List1->item(1)->text(), QString("鈴木"));
    // No row is chosen at start, so 決定 without a choice reaches the "no line chosen" check.
    QCOMPARE(dlg.List1->currentRow(), -1);
    for (QLineEdit* t : {dlg.Text1, dlg.Text2, dlg.Text3, dlg.Text4})
        QVERIFY2(t->text().isEmpty(), qPrintable(t->objectName()));
    // Dir1 starts in the process's working folder, in native separators.
    QCOMPARE(dlg.Dir1->path(), QDir::toNativeSeparators(QDir::currentPath()));
}

// Text1 and Text2 only mirror the chosen colleague's stored values; keystrokes in them must leave
// them unchanged, so edits go only through Text3 and Text4.
void TestFMemdata::beforeTextsAreReadOnly()
{
    F_memdata dlg(settings_, *ui_, main_.get());
    dlg.List1->setCurrentRow(1);
    QTest::keyClicks(dlg.Text1, "xyz");
    QTest::keyClicks(dlg.Text2, "xyz");
    QCOMPARE(dlg.Text1->text(), QString("鈴木"));
    QCOMPARE(dlg.Text2->text(), QString("/share/suzuki/"));
}

void TestFMemdata::choosingALineFillsTheBeforeTexts()
{
    F_memdata dlg(settings_, *ui_, main_.get());
    // A real mouse click and focus changes need the dialog shown and exposed; focus goes to Dir1
    // first so a move to Text3 can be seen.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.Dir1->setFocus();

    // Clicking the first row picks 田中 in slot 3 and sends focus on to Text3 for the new name.
    QTest::mouseClick(dlg.List1->viewport(), Qt::LeftButton, {},
                      dlg.List1->visualItemRect(dlg.List1->item(0)).center());
    QCOMPARE(dlg.Text1->text(), QString("田中"));
    QCOMPARE(dlg.Text2->text(), QString("/share/tanaka/"));
    QCOMPARE(dlg.focusWidget(), dlg.Text3);

    dlg.List1->setCurrentRow(1);   // by keyboard
    QCOMPARE(dlg.Text1->text(), QString("鈴木"));
    QCOMPARE(dlg.Text2->text(), QString("/share/suzuki/"));
}

// Each row gives the list row to choose (-1 leaves none), the typed name and directory, and the
// one message, beep count and focused widget expected after 決定.
void TestFMemdata::validation_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no new name") << 1 << ""
                                 << "/x/"
                                 << "変更後の名前を入力して下さい。" << 1 << "Text3";
    QTest::newRow("no new directory") << 1 << "佐藤"
                                      << ""
                                      << "データを格納するディレクトリを指定して下さい。" << 1 << "Text4";
    // With both fields empty only the name message appears, so the name is checked before the
    // directory.
    QTest::newRow("neither: name first") << 1 << ""
                                         << ""
                                         << "変更後の名前を入力して下さい。" << 1 << "Text3";
    // Choosing no line is the only case here without a beep.
    QTest::newRow("no line chosen") << -1 << "佐藤"
                                    << "/x/"
                                    << "変更する名前を指定して下さい。" << 0 << "Text3";
    // The accented letter cannot be encoded in code page 932, so a directory holding it is
    // refused.
    QTest::newRow("folder name outside code page 932")
        << 1 << "佐藤"
        << "/srv/\u00e9quipe"
        << "ディレクトリ名に使えない文字が含まれています。" << 1 << "Text4";
    QTest::newRow("relative folder") << 1 << "佐藤"
                                     << "share/sato"
                                     << "ディレクトリはドライブ（ルート）から指定して下さい。" << 1 << "Text4";
    // For a bad name the message quotes the field's label on a second line.
    QTest::newRow("name outside code page 932")
        << 1 << "Zoë 🍣"
        << "/x/"
        << "使用できない文字が含まれています。\n（氏名(変更後)）" << 1 << "Text3";
}

void TestFMemdata::validation()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, dir);
    QFETCH(QString, message);
    QFETCH(int, beeps);
    QFETCH(QString, focus);
    // Taken before the dialog exists, to prove a refused 決定 leaves settings_ untouched.
    const QByteArray before = serializeSettings(settings_);
    F_memdata dlg(settings_, *ui_, main_.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QSignalSpy finished(&dlg, &QDialog::finished);
    if (row >= 0)
        dlg.List1->setCurrentRow(row);
    dlg.Text3->setText(name);
    dlg.Text4->setText(dir);
    // Focus is parked on List1 so the expected focus on Text3 or Text4 must come from the
    // validation itself.
    dlg.List1->setFocus();

    QTest::mouseClick(dlg.Command1, Qt::LeftButton);
    QCOMPARE(ui_->messageTexts(), QStringList{message});
    QCOMPARE(ui_->messages[0].icon, MsgIcon::Exclamation);
    QCOMPARE(ui_->messages[0].buttons, MsgButtons::Ok);
    QCOMPARE(ui_->beeps, beeps);
    QCOMPARE(dlg.focusWidget()->objectName(), focus);
    // finished never fires, so the dialog stays open for correction.
    QCOMPARE(finished.count(), 0);
    QCOMPARE(serializeSettings(settings_), before);
}

void TestFMemdata::storesTheChosenSlot_data()
{
    QTest::addColumn<QString>("typed");
    // Both typed forms must be stored with exactly one trailing separator.
    const QString dir = QDir::toNativeSeparators("/share/sato");
    QTest::newRow("without separator") << dir;
    QTest::newRow("with separator") << dir + sep();
}

void TestFMemdata::storesTheChosenSlot()
{
    QFETCH(QString, typed);
    const QByteArray before = serializeSettings(settings_);
    F_memdata dlg(settings_, *ui_, main_.get());
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    dlg.List1->setCurrentRow(1);
    dlg.Text3->setText("佐藤");
    dlg.Text4->setText(typed);
    // The folder holds no lists, so the dialog asks once; with nothing queued the FakeUi's reply
    // still lets the entry through, as the accepted count shows.
    dlg.Command1_Click();

    QCOMPARE(accepted.count(), 1);
    // A folder without lists is kept once the user says so.
    QCOMPARE(ui_->messages.size(), 1);
    QVERIFY(ui_->messages[0].text.endsWith(QStringLiteral("このフォルダで登録しますか？")));
    QCOMPARE(dlg.entries().size(), std::size_t(1));
    // Row 1 is 鈴木, so the new name replaces slot 7 instead of taking a free slot.
    QCOMPARE(dlg.entries().back().slot, 7);
    QCOMPARE(dlg.entries().back().name, QString("佐藤"));
    QCOMPARE(dlg.entries().back().directory, QDir::toNativeSeparators("/share/sato") + sep());
    QCOMPARE(serializeSettings(settings_), before);   // the dialog changes nothing itself
}

void TestFMemdata::renamingKeepsTheSlot()
{
    F_memdata dlg(settings_, *ui_, main_.get());
    dlg.List1->setCurrentRow(0);   // 田中 in slot 3
    // 一郎 is appended to the old name and the directory is copied unchanged from Text2, so only the
    // name differs.
    dlg.Text3->setText(dlg.Text1->text() + "一郎");
    dlg.Text4->setText(dlg.Text2->text());
    dlg.Command1_Click();

    // A rename keeps the slot of the chosen row, here 3.
    QCOMPARE(dlg.entries().back().slot, 3);
    QCOMPARE(dlg.entries().back().name, QString("田中一郎"));
    QCOMPARE(dlg.entries().back().directory, QString("/share/tanaka/"));
}

void TestFMemdata::addTakesTheFirstFreeSlot()
{
    F_memdata dlg(settings_, *ui_, main_.get());
    dlg.List1->setCurrentRow(1);
    // 追加 clears the list selection, so 決定 afterwards adds a colleague instead of renaming row 1.
    dlg.Command3_Click();
    QVERIFY(dlg.List1->selectedItems().isEmpty());
    dlg.Text3->setText("佐藤");
    dlg.Text4->setText("/share/sato/");
    dlg.Command1_Click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Slot 0 belongs to the user, so slot 1 is the first free slot.
    QCOMPARE(dlg.entries().back().slot, 1);
    QCOMPARE(dlg.entries().back().name, QString("佐藤"));
    QVERIFY(!dlg.entries().back().remove);

    // All 99 taken: nothing to add to.
    ui_->messages.clear();
    // Naming each slot from 1 up leaves no free slot; the second dialog is built afterwards so it
    // loads the full table.
    for (int k = 1; k < kMemberSlots; ++k)
        settings_.members[std::size_t(k)].name = Field(QStringLiteral("同僚%1").arg(k));
    F_memdata full(settings_, *ui_, main_.get());
    full.Command3_Click();
    QCOMPARE(ui_->messageTexts(), QStringList{"これ以上メンバーを追加できません（９９人まで）。"});
}

void TestFMemdata::twoColleaguesAddedInOneSitting()
{
    QTemporaryDir tmp;
    const QString sato = QDir::toNativeSeparators(tmp.filePath("sato")) + sep();
    const QString kato = QDir::toNativeSeparators(tmp.filePath("kato")) + sep();
    QVERIFY(QDir().mkpath(sato) && QDir().mkpath(kato));
    QFile lists(sato + "TODO.DAT");   // named in capitals by another program
    QVERIFY(lists.open(QIODevice::WriteOnly));
    lists.close();

    F_memdata dlg(settings_, *ui_, main_.get());
    QSignalSpy finished(&dlg, &QDialog::finished);
    // Row count before adding, so the new row is expected at index lines.
    const int lines = dlg.List1->count();
    dlg.Command3_Click();
    // After 追加 the after-name label switches to 氏名(追加).
    QCOMPARE(dlg.Label2->text(), QStringLiteral("氏名(追加)"));
    dlg.Text3->setText("佐藤");
    dlg.Text4->setText(sato);
    // The second 追加 keeps 佐藤, in the list at once, and starts afresh.
    dlg.Command3_Click();
    QCOMPARE(dlg.List1->count(), lines + 1);
    QCOMPARE(dlg.List1->item(lines)->text(), QStringLiteral("佐藤"));
    QVERIFY(dlg.Text3->text().isEmpty() && dlg.Text4->text().isEmpty());
    QVERIFY(ui_->messages.isEmpty());

    // 加藤's folder holds no lists: いいえ keeps the form open with the texts.
    dlg.Text3->setText("加藤");
    dlg.Text4->setText(kato);
    // Answers are used in order: No for the first 決定, Yes for the second.
    ui_->answers.enqueue(MsgAnswer::No);
    dlg.Command1_Click();
    QCOMPARE(finished.count(), 0);
    QCOMPARE(dlg.Text3->text(), QStringLiteral("加藤"));
    ui_->answers.enqueue(MsgAnswer::Yes);
    dlg.Command1_Click();
    QCOMPARE(finished.count(), 1);
    // Both messages are the questions about 加藤's folder; 佐藤 was added without one.
    QCOMPARE(ui_->messages.size(), 2);
    QCOMPARE(dlg.entries().size(), std::size_t(2));
    // 佐藤 took slot 1 and 加藤 the next free slot 2, in the order they were added.
    QCOMPARE(dlg.entries()[0].slot, 1);
    QCOMPARE(dlg.entries()[0].name, QStringLiteral("佐藤"));
    QCOMPARE(dlg.entries()[0].directory, sato);
    QCOMPARE(dlg.entries()[1].slot, 2);
    QCOMPARE(dlg.entries()[1].name, QStringLiteral("加藤"));
    QCOMPARE(dlg.entries()[1].directory, kato);
}

void TestFMemdata::removeFreesTheSlot_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("yes") << MsgAnswer::Yes;
    QTest::newRow("no") << MsgAnswer::No;
}

void TestFMemdata::removeFreesTheSlot()
{
    QFETCH(MsgAnswer, answer);
    F_memdata dlg(settings_, *ui_, main_.get());
    dlg.Command4_Click();   // nobody chosen
    QCOMPARE(ui_->messageTexts(), QStringList{"削除するメンバーを選んで下さい。"});
    dlg.List1->setCurrentRow(1);   // 鈴木, slot 7
    ui_->answers.enqueue(answer);
    dlg.Command4_Click();
    // Two messages: the warning that nobody was chosen, then the confirmation.
    QCOMPARE(ui_->messages.size(), 2);
    QVERIFY(ui_->messages[1].text.startsWith(QStringLiteral("鈴木 さんをメンバーから外しますか？")));
    // QDialog::result() starts as Rejected, so the No row only shows the dialog was not accepted.
    QCOMPARE(dlg.result(), answer == MsgAnswer::Yes ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (answer == MsgAnswer::Yes) {
        // A removal is reported as an entry for slot 7 with remove set, not by editing settings_.
        QCOMPARE(dlg.entries().back().slot, 7);
        QVERIFY(dlg.entries().back().remove);
    }
}

void TestFMemdata::cancelChangesNothing()
{
    const QByteArray before = serializeSettings(settings_);
    F_memdata dlg(settings_, *ui_, main_.get());
    QSignalSpy rejected(&dlg, &QDialog::rejected);
    dlg.List1->setCurrentRow(1);
    dlg.Text3->setText("佐藤");
    dlg.Text4->setText("/share/sato/");
    // 中止 by mouse must drop the typed name and folder without asking anything.
    QTest::mouseClick(dlg.Command2, Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(serializeSettings(settings_), before);
    QVERIFY(ui_->messages.isEmpty());
}

void TestFMemdata::folderAndDriveChoiceFillText4()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(QDir(tmp.path()).mkpath("share/sub"));
    const QString drive = tmp.filePath("share");
    F_memdata dlg(settings_, *ui_, main_.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The first root does not exist, to test the refusal path; the second is a real folder holding
    // a subfolder.
    dlg.Drive1->setRoots({tmp.filePath("no-such-drive"), drive});

    dlg.Drive1->setCurrentIndex(1);
    // Picking a drive sets Text4 to that drive's path in native form.
    QCOMPARE(dlg.Text4->text(), QDir::toNativeSeparators(drive));

    dlg.Text4->setText("typed");   // a click on the folder list puts its path back
    QTest::mouseClick(dlg.Dir1->viewport(), Qt::LeftButton, {}, dlg.Dir1->visualItemRect(dlg.Dir1->item(0)).center());
    QCOMPARE(dlg.Text4->text(), QDir::toNativeSeparators(drive));

    QTest::keyClick(dlg.Dir1, Qt::Key_Return);   // into "sub"
    const QString sub = QDir::toNativeSeparators(tmp.filePath("share/sub"));
    QCOMPARE(dlg.Text4->text(), sub);

    // Choosing the unreadable root beeps once, puts Drive1 back on index 1 and leaves Text4 on
    // sub.
    dlg.Drive1->setCurrentIndex(0);
    QCOMPARE(ui_->beeps, 1);
    QCOMPARE(dlg.Drive1->currentIndex(), 1);
    QCOMPARE(dlg.Text4->text(), sub);
}

PORUKA_TEST_MAIN(TestFMemdata)
#include "test_f_memdata.moc"
