// "登録" of the entry form: what reaches the store, the memo files, the
// settings file and the list files, and what it reports changed.
#include "common/held_lock.h"
#include "common/test_main.h"
#include "entry_fixture.h"

#include "entry/registration.h"
#include "store/cp932.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

namespace {

// The records of a list file, header left off, each record's lines joined by '|'.
QStringList records(const QString& path, int width)
{
    const QByteArrayList lines = fileLines(path);
    QStringList out;
    // The bound i + width <= size keeps only whole records, so trailing lines too few to fill a
    // record are dropped rather than read past the end.
    for (qsizetype i = 1; i + width <= lines.size(); i += width) {
        QStringList fields;
        for (int k = 0; k < width; ++k)
            fields << cp932::decode(lines[i + k]);
        out << fields.join('|');
    }
    return out;
}

QString settingsLine(const EntryFixture& fx, int line)
{
    // line is 1-based; value() gives an empty array for a line past the end, so a short settings
    // file yields "" and fails the comparison instead of crashing. Latin-1 is enough because the
    // lines read this way hold padded numbers.
    return QString::fromLatin1(fileLines(fx.settingsPath()).value(line - 1));
}

void setCounter(EntryFixture& fx, int n)
{
    fx.settings.memoCounter = Field::number(n);
    writeBytes(fx.settingsPath(), serializeSettings(fx.settings));
    // The file is rewritten first and only then is started reset, so whatever the fixture opens
    // next reads the new counter from disk.
    fx.started.reset();
}

}   // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name without it, read there with QFETCH and QTEST.
class TestRegistration : public QObject {
    Q_OBJECT
private slots:
    void newScheduleWithMemo();
    void newTodo_data();
    void newTodo();
    void emptyContentKeepsTheFormOpen();
    void unusableCharactersKeepTheFormOpen_data();
    void unusableCharactersKeepTheFormOpen();
    void limitForNewItems_data();
    void limitForNewItems();
    void changeInPlace_data();
    void changeInPlace();
    void memoRules_data();
    void memoRules();
    void memoLeftAloneUnlessChanged_data();
    void memoLeftAloneUnlessChanged();
    void memoTooLongToEdit_data();
    void memoTooLongToEdit();
    void kindChange_data();
    void kindChange();
    void kindChangeIntoFullListKeepsTheItem_data();
    void kindChangeIntoFullListKeepsTheItem();
    void retriesWhileAnotherProgramHoldsTheList();
    void givingUpTheMemoGivesUpTheRegistration();
};

// The road of one new appointment: 予定, 14 (PM, ji2), 05, content and memo.
void TestRegistration::newScheduleWithMemo()
{
    EntryFixture fx;
    // With the counter at 41, the memo typed below is stored as memo 42.
    setCounter(fx, 41);
    // An earlier schedule is saved first, so the new one must come out as the second record and as
    // store row 2.
    fx.seed.schedules.append(scheduleItem("2026/12/01", "09:00", "前からある"));
    fx.saveFiles();

    // The date given to the form becomes the item's date, the second field of the record.
    const auto f = fx.form(1, QDate(2026, 12, 24));
    // The choices trace to 14:05: 予定 picks the schedule list, ji[2] gives 14 because the hour is
    // taken as PM, and fun[1] gives minute 05.
    f->op_sche->click();
    f->ji[2]->click();
    f->fun[1]->click();
    f->T_naiyo->setText(QStringLiteral("打合せ"));
    f->T_memo->setPlainText(QStringLiteral("資料\n持参"));
    // The spy counts finished signals, which tells whether registration closed the dialog.
    QSignalSpy finished(f.get(), &QDialog::finished);
    f->Command25->click();

    QCOMPARE(finished.count(), 1);
    QCOMPARE(f->result(), int(QDialog::Accepted));
    const QStringList recs = records(fx.schedulePath(), 10);
    QCOMPARE(recs.size(), 2);
    // Fields in order: a first date shared by every new record in these tests, the chosen date,
    // the time, the content, the own name 山田, memo number 42 padded with spaces, then the
    // remaining fields.
    QCOMPARE(recs[1], QStringLiteral("2026/12/10|2026/12/24|14:05|打合せ|山田| 42 | 1 |||"));
    // The memo is written in code page 932; the typed "\n" becomes CR LF and a final CR LF is
    // added.
    QCOMPARE(readBytes(fx.memo(42)), sjis(QStringLiteral("資料\r\n持参\r\n")));
    // The counter was advanced on disk to the number the memo took.
    QCOMPARE(settingsLine(fx, 2), QStringLiteral(" 42 "));
    // The window's placement went into lines 6 to 10.
    QCOMPARE(fileLines(fx.settingsPath()).mid(5, 5), (QByteArrayList{" 0 ", " 1500 ", " 1500 ", " 6975 ", " 9450 "}));
    // The todo list was not touched.
    QCOMPARE(records(fx.todoPath(), 11).size(), 0);

    // Store rows are 1-based: schedules[2] is the new item after the seeded one, and rowCells
    // gives date, time, content and person.
    QCOMPARE(fx.store().scheduleCount(), 2);
    QCOMPARE(rowCells(fx.store().schedules[2]), (QStringList{"2026/12/24", "14:05", "打合せ", "山田"}));
    // Only the list that gained an item is reported changed, and the alarm is to be armed again.
    QVERIFY(f->changes().schedules && !f->changes().todos);
    QVERIFY(f->changes().armAlarm);
    QVERIFY(fx.ui.messages.isEmpty());
}

void TestRegistration::newTodo_data()
{
    QTest::addColumn<QString>("deadline");   // option clicked, "" for the state after loading
    QTest::addColumn<bool>("important");
    QTest::addColumn<QString>("person");   // typed over the own name, "" to keep it
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("row");

    // With no memo typed the memo number field is 0 and no counter number is taken.
    QTest::newRow("never touched") << "" << false << ""
                                   << "2026/12/10|2026/12/24|00:00|買い物|山田| 0 | 9999 | 1 |||"
                                   << QStringList{"2026/12/24", "", "買い物", "山田"};
    // 今日中 stores the date as 0000/00/00 and shows 今日中 in the row instead of a date.
    QTest::newRow("今日中") << "op_kyou" << false << ""
                            << "2026/12/10|0000/00/00|00:00|買い物|山田| 0 | 9999 | 0 |||"
                            << QStringList{"今日中", "", "買い物", "山田"};
    // 期限無し stores 9999/99/99 99:99 and shows 期限無; the person typed over the own name goes into the
    // record as it is.
    QTest::newRow("期限無し") << "op_kigennasi" << false << "佐藤"
                              << "2026/12/10|9999/99/99|99:99|買い物|佐藤| 0 | 9999 | 0 |||"
                              << QStringList{"期限無", "", "買い物", "佐藤"};
    // 重要 puts ● in front of the stored content and writes JYUYO in the last field but one; 時刻無し
    // stores the time as 99:99 and the row shows no time.
    QTest::newRow("重要 with no time") << "op_jikokunasi" << true << ""
                                       << "2026/12/10|2026/12/24|99:99|●買い物|山田| 0 | 9999 | 1 ||JYUYO|"
                                       << QStringList{"2026/12/24", "", "●買い物", "山田"};
}

void TestRegistration::newTodo()
{
    QFETCH(QString, deadline);
    QFETCH(bool, important);
    QFETCH(QString, person);
    EntryFixture fx;
    const QByteArray scheduleBefore = readBytes(fx.schedulePath());

    const auto f = fx.form(1);
    // The radio button is found by its object name, the string given in the data row.
    if (!deadline.isEmpty())
        f->findChild<QRadioButton*>(deadline)->click();
    f->chk_jyuyo->setChecked(important);
    if (!person.isEmpty())
        f->cmbo_tanto->setEditText(person);
    f->T_naiyo->setText(QStringLiteral("買い物"));
    f->Command25->click();

    QCOMPARE(f->result(), int(QDialog::Accepted));
    const QStringList recs = records(fx.todoPath(), 11);
    QCOMPARE(recs.size(), 1);
    QTEST(recs[0], "record");
    // Right after registration the new item is the last of the list.
    QCOMPARE(fx.store().todoCount(), 1);
    QTEST(rowCells(fx.store().todos[1]), "row");
    QVERIFY(f->changes().todos && !f->changes().schedules);
    // The schedule file must still equal the snapshot taken before the form opened.
    QCOMPARE(readBytes(fx.schedulePath()), scheduleBefore);
    QVERIFY(f->changes().armAlarm);
}

void TestRegistration::emptyContentKeepsTheFormOpen()
{
    EntryFixture fx;
    // Both files are read before the form opens; after the refusal they must be byte for byte the
    // same.
    const QByteArray settingsBefore = readBytes(fx.settingsPath());
    const QByteArray todoBefore = readBytes(fx.todoPath());

    const auto f = fx.form(1);
    // A memo alone is not enough: the content box is left empty.
    f->T_memo->setPlainText(QStringLiteral("メモだけ"));
    QSignalSpy finished(f.get(), &QDialog::finished);
    f->Command25->click();

    // The empty content is refused with one beep and one OK message.
    QCOMPARE(fx.ui.beeps, 1);
    QCOMPARE(fx.ui.messageTexts(), QStringList{"内容を入力して下さい。"});
    QCOMPARE(fx.ui.messages[0].buttons, MsgButtons::Ok);
    QCOMPARE(fx.ui.messages[0].title, QStringLiteral("ぽるか　Ver.2.10"));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(fx.store().todoCount(), 0);
    QCOMPARE(readBytes(fx.settingsPath()), settingsBefore);
    QCOMPARE(readBytes(fx.todoPath()), todoBefore);
    // The counter starts at 0 in a fresh fixture, so memo 1 is the file a registration would have
    // created; it must not exist.
    QVERIFY(!QFileInfo::exists(fx.memo(1)));
    QVERIFY(!f->changes().armAlarm);

    // Still open for correction; a content of blanks is a content (no trimming).
    f->T_naiyo->setText(QStringLiteral("　"));
    f->Command25->click();
    // The second click closes the dialog and adds one item without a second beep.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(fx.store().todoCount(), 1);
    QCOMPARE(fx.store().todos[1].content.text(), QStringLiteral("　"));
    QCOMPARE(fx.ui.beeps, 1);
}

void TestRegistration::unusableCharactersKeepTheFormOpen_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("person");   // "" keeps the own name
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("label");   // of the field told, "" when accepted
    // 𠮷 lies outside the Basic Multilingual Plane and is refused; the label names the field
    // reported.
    QTest::newRow("内容 outside the BMP") << "𠮷野家"
                                          << ""
                                          << ""
                                          << "内容";
    QTest::newRow("内容 emoji") << "会議😀"
                                << ""
                                << "メモ"
                                << "内容";
    QTest::newRow("やる人 accented") << "会議"
                                     << "José"
                                     << ""
                                     << "やる人";
    // Only the memo's second line holds the refused character, so every line of the memo is
    // checked.
    QTest::newRow("メモ on its second line") << "会議"
                                             << ""
                                             << "一行目\ncafé"
                                             << "メモ";
    // All three fields hold refused characters, yet only 内容 is reported, so checking stops at the
    // first bad field.
    QTest::newRow("several: the first in the form told") << "😀"
                                                         << "é"
                                                         << "😀"
                                                         << "内容";
    // These characters, full-width and half-width forms included, all pass the check and the item
    // is registered.
    QTest::newRow("valid Japanese") << "髙橋さん①の件～"
                                    << "ﾀﾛｳ"
                                    << "資料\n持参―№"
                                    << "";
}

void TestRegistration::unusableCharactersKeepTheFormOpen()
{
    QFETCH(QString, content);
    QFETCH(QString, person);
    QFETCH(QString, memo);
    QFETCH(QString, label);
    EntryFixture fx;
    const QByteArray settingsBefore = readBytes(fx.settingsPath());
    const QByteArray todoBefore = readBytes(fx.todoPath());

    const auto f = fx.form(1);
    f->T_naiyo->setText(content);
    if (!person.isEmpty())
        f->cmbo_tanto->setEditText(person);
    f->T_memo->setPlainText(memo);
    QSignalSpy finished(f.get(), &QDialog::finished);
    f->Command25->click();

    if (label.isEmpty()) {
        QVERIFY(fx.ui.messages.isEmpty());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(fx.store().todoCount(), 1);
        QCOMPARE(fx.store().todos[1].content.text(), content);
        // On acceptance the memo is written as memo 1, the first number of a fresh fixture, with
        // CR LF line ends and a final CR LF.
        QCOMPARE(readBytes(fx.memo(1)), sjis(QString(memo).replace('\n', QStringLiteral("\r\n")) + "\r\n"));
        return;
    }
    QCOMPARE(fx.ui.beeps, 1);
    // The field label is put inside full-width parentheses on the message's second line.
    QCOMPARE(fx.ui.messageTexts(), QStringList{"使用できない文字が含まれています。\n（" + label + "）"});
    QCOMPARE(fx.ui.messages[0].buttons, MsgButtons::Ok);
    QCOMPARE(fx.ui.messages[0].icon, MsgIcon::Exclamation);
    QCOMPARE(fx.ui.messages[0].title, QStringLiteral("ぽるか　Ver.2.10"));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(fx.store().todoCount(), 0);
    // A refusal takes no memo number: the counter stays at the fixture's 0.
    QCOMPARE(fx.core().settings().memoCounterValue(), 0);
    QCOMPARE(readBytes(fx.settingsPath()), settingsBefore);
    QCOMPARE(readBytes(fx.todoPath()), todoBefore);
    QVERIFY(!QFileInfo::exists(fx.memo(1)));
    QVERIFY(!f->changes().armAlarm);
}

void TestRegistration::limitForNewItems_data()
{
    QTest::addColumn<bool>("schedule");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");   // empty: accepted
    // A list of 29998 items takes one more, reaching 29999; a list of 29999 is refused, and the
    // message speaks of 30000.
    QTest::newRow("ToDo 29998") << false << 29998 << "";
    QTest::newRow("ToDo 29999") << false << 29999 << "やることが３００００件を越えますので登録できません。";
    QTest::newRow("予定 29998") << true << 29998 << "";
    QTest::newRow("予定 29999") << true << 29999 << "予定が３００００件を越えますので登録できません。";
}

void TestRegistration::limitForNewItems()
{
    QFETCH(bool, schedule);
    QFETCH(int, count);
    QFETCH(QString, message);
    EntryFixture fx;
    // resize fills the list with default items, and saveFiles writes them out before the form
    // reads them.
    if (schedule)
        fx.seed.schedules.items().resize(std::size_t(count));
    else
        fx.seed.todos.items().resize(std::size_t(count));
    fx.saveFiles();
    // The lambda reads the store at each call, so the count before and after registration come
    // from the same place.
    const auto listCount = [&] { return schedule ? fx.store().scheduleCount() : fx.store().todoCount(); };

    const auto f = fx.form(1);
    if (schedule)
        f->op_sche->click();
    f->T_naiyo->setText(QStringLiteral("もう一件"));
    f->T_memo->setPlainText(QStringLiteral("メモ"));
    QSignalSpy finished(f.get(), &QDialog::finished);
    f->Command25->click();

    if (message.isEmpty()) {
        QCOMPARE(finished.count(), 1);
        // On acceptance the list has grown by exactly one, in memory and in the file.
        QCOMPARE(listCount(), count + 1);
        QVERIFY(fx.ui.messages.isEmpty());
        QVERIFY(QFileInfo::exists(fx.memo(1)));
        QCOMPARE(records(schedule ? fx.schedulePath() : fx.todoPath(), schedule ? 10 : 11).size(), count + 1);
        return;
    }
    QCOMPARE(fx.ui.messageTexts(), QStringList{message});
    QCOMPARE(fx.ui.messages[0].buttons, MsgButtons::Ok);
    // Unlike the refusals for content and characters, this message comes without a beep.
    QCOMPARE(fx.ui.beeps, 0);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(listCount(), count);
    // Nothing allocated, nothing written, the alarm left alone.
    QCOMPARE(fx.core().settings().memoCounterValue(), 0);
    QVERIFY(!QFileInfo::exists(fx.memo(1)));
    QVERIFY(!f->changes().armAlarm);
}

void TestRegistration::changeInPlace_data()
{
    QTest::addColumn<int>("targetKind");
    QTest::addColumn<QString>("record");
    QTest::newRow("ToDo") << 11 << "2020/01/02|2027/01/15|16:30|会議|鈴木| 5 |  17  | 0 |SECRET||予備";
    QTest::newRow("schedule") << 12 << "2020/01/02|2027/01/15|16:30|会議|鈴木| 5 | 0 |SECRET||予備";
}

void TestRegistration::changeInPlace()
{
    QFETCH(int, targetKind);
    const bool todo = targetKind == 11;
    EntryFixture fx;
    setCounter(fx, 41);
    // Item 2 of 3, important, with a memo.
    const auto fill = [&](auto& list, auto make) {
        list.append(make("2027/01/01", "08:00", QStringLiteral("一番目"), 0));
        auto item = make("2027/01/15", "09:30", QStringLiteral("●会議"), 5);
        item.important = Field("JYUYO");
        list.append(item);
        list.append(make("2027/02/01", "99:99", QStringLiteral("三番目"), 0));
    };
    if (todo)
        fill(fx.seed.todos, todoItem);
    else
        fill(fx.seed.schedules, scheduleItem);
    fx.saveFiles();
    // Memo 5 already exists, so a change must overwrite this file rather than take a new number.
    writeBytes(fx.memo(5), sjis(QStringLiteral("古いメモ\r\n")));
    // Row 2 opens the middle item, the one marked important and holding memo 5.
    fx.selectedRow = 2;

    const auto f = fx.form(targetKind);
    // The stored content is "●会議" but the box shows it without the mark.
    QCOMPARE(f->T_naiyo->text(), QStringLiteral("会議"));
    f->chk_jyuyo->setChecked(false);   // no longer important: stored without the mark
    f->chk_secret->setChecked(true);
    f->op_pm->click();
    f->ji[4]->click();   // PM: 16, the minute stays 30
    f->T_memo->setPlainText(QStringLiteral("新しいメモ"));
    f->Command25->click();

    QCOMPARE(f->result(), int(QDialog::Accepted));
    const QStringList recs = records(todo ? fx.todoPath() : fx.schedulePath(), todo ? 11 : 10);
    QCOMPARE(recs.size(), 3);
    // The changed item stays second of three, in place, rather than moving to the end.
    QTEST(recs[1], "record");
    QVERIFY(recs[0].contains(QStringLiteral("一番目")));
    QVERIFY(recs[2].contains(QStringLiteral("三番目")));
    // The new memo goes into the existing file 5, and the counter on disk stays at 41.
    QCOMPARE(readBytes(fx.memo(5)), sjis(QStringLiteral("新しいメモ\r\n")));
    QCOMPARE(settingsLine(fx, 2), QStringLiteral(" 41 "));
    // A change in place adds nothing: the two lists still hold three items between them.
    QCOMPARE(fx.store().todoCount() + fx.store().scheduleCount(), 3);
    QVERIFY(f->changes().armAlarm);
}

void TestRegistration::memoRules_data()
{
    QTest::addColumn<int>("had");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("memoNo");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QStringList>("memoFiles");
    // "none, typed" takes 42, the number after the counter's 41. "has, typed" reuses 5 and leaves
    // the counter alone. Emptying the box sets the number to 0 and removes the file, even where
    // memo 6 never had one.
    QTest::newRow("none, none") << 0 << "" << 0 << " 41 " << QStringList{};
    QTest::newRow("none, typed") << 0 << "新規" << 42 << " 42 " << QStringList{"~0000042.txt"};
    QTest::newRow("has, typed") << 5 << "上書き" << 5 << " 41 " << QStringList{"~0000005.txt"};
    QTest::newRow("has, emptied") << 5 << "" << 0 << " 41 " << QStringList{};
    QTest::newRow("has, file gone, emptied") << 6 << "" << 0 << " 41 " << QStringList{};
}

void TestRegistration::memoRules()
{
    QFETCH(int, had);
    QFETCH(QString, typed);
    QFETCH(int, memoNo);
    EntryFixture fx;
    setCounter(fx, 41);
    fx.seed.schedules.append(scheduleItem("2027/01/15", "10:00", QStringLiteral("会議"), had));
    fx.saveFiles();
    // Only memo 5 gets a file; memo 6 is referred to by the item but has none on disk.
    if (had == 5)
        writeBytes(fx.memo(5), sjis(QStringLiteral("前のメモ\r\n")));
    // Row 1 is the only item, the one seeded with the memo number had.
    fx.selectedRow = 1;

    const auto f = fx.form(12);
    f->T_memo->setPlainText(typed);
    f->Command25->click();

    QVERIFY(fx.ui.messages.isEmpty());
    QCOMPARE(memoNumber(fx.store().schedules[1].memoNo), memoNo);
    // Field 5 of the split record is the memo number; it is trimmed because numbers are padded
    // with spaces.
    QCOMPARE(records(fx.schedulePath(), 10).value(0).split('|').value(5).trimmed().toInt(), memoNo);
    QTEST(settingsLine(fx, 2), "counter");
    // Listing ~*.txt shows every memo file left in the data folder, so a stray or leftover file
    // fails the row.
    QTEST(QDir(fx.dataDir).entryList({"~*.txt"}, QDir::Files), "memoFiles");
    if (memoNo)
        QCOMPARE(readBytes(fx.memo(memoNo)), sjis(typed + QStringLiteral("\r\n")));
}

// A memo is only written or deleted when the user changed it. The memo file
// ~0000005.txt holds "memo" bytes; as a directory it cannot be read.
void TestRegistration::memoLeftAloneUnlessChanged_data()
{
    // Not code page 932 (a lone 0x80 and 0xFF), and no final CR LF.
    const QByteArray odd = sjis(QStringLiteral("あ")) + "\x80\xff\r\nabc";
    QTest::addColumn<int>("targetKind");
    QTest::addColumn<bool>("moved");   // the kind is changed to the other list
    QTest::addColumn<QByteArray>("memo");   // empty: the memo path is a directory
    QTest::addColumn<bool>("retype");   // the box's text is replaced by "typed"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("memoNo");   // of the item afterwards
    QTest::addColumn<QByteArray>("after");   // the memo file afterwards, empty: still the directory

    // While the box stays untouched, an unreadable memo keeps its number 5 and the directory
    // stays. Moving the item to the other list sets the number to 0, yet the directory is left in
    // place.
    QTest::newRow("unreadable, box empty") << 12 << false << QByteArray() << false << "" << 5 << QByteArray();
    QTest::newRow("unreadable, box empty, ToDo") << 11 << false << QByteArray() << false << "" << 5 << QByteArray();
    QTest::newRow("unreadable, box empty, moved") << 12 << true << QByteArray() << false << "" << 0 << QByteArray();
    // A memo whose bytes are not valid code page 932 must stay byte for byte as it was when the
    // box is not edited.
    QTest::newRow("untouched, odd bytes") << 12 << false << odd << false << "" << 5 << odd;
    QTest::newRow("untouched, odd bytes, ToDo") << 11 << false << odd << false << "" << 5 << odd;
    // Editing the box rewrites memo 5 as code page 932 with a final CR LF; emptying it sets the
    // number to 0 and "gone" expects the file deleted.
    QTest::newRow("changed") << 12 << false << odd << true << "書き換え" << 5 << sjis(QStringLiteral("書き換え\r\n"));
    QTest::newRow("emptied") << 12 << false << odd << true << "" << 0 << QByteArray("gone");
}

// A memo too long to edit in the form (megabytes on one line, or more than
// the form takes): its start shown read-only with a note; the item changed or
// moved keeps the file as it is, under its number.
void TestRegistration::memoTooLongToEdit_data()
{
    QTest::addColumn<QByteArray>("memo");
    QTest::addColumn<bool>("moved");
    // oneLine is 20 MiB of one character and a single CR LF, so it is far beyond one editable
    // line.
    const QByteArray oneLine = QByteArray(20 * 1024 * 1024, 'x') + "\r\n";
    QByteArray lines;
    // Numbered lines are appended until the memo reaches 3 MiB, so it ends a little over that
    // size.
    for (int i = 0; lines.size() < 3 * 1024 * 1024; ++i)
        lines += sjis(QStringLiteral("%1 行目のメモ\r\n").arg(i));
    // One byte more than kMemoEditableLine on a single line is just enough to make the memo
    // read-only.
    const QByteArray longLine = QByteArray(kMemoEditableLine + 1, 'y') + "\r\n";
    QTest::newRow("20 MB on one line") << oneLine << false;
    QTest::newRow("20 MB on one line, moved") << oneLine << true;
    QTest::newRow("3 MB of lines, moved") << lines << true;
    QTest::newRow("one line just too long") << longLine << false;
}

void TestRegistration::memoTooLongToEdit()
{
    QFETCH(QByteArray, memo);
    QFETCH(bool, moved);
    EntryFixture fx;
    setCounter(fx, 41);
    fx.seed.schedules.append(scheduleItem("2027/01/15", "10:00", QStringLiteral("会議"), 5));
    fx.saveFiles();
    // Memo 5 holds the long bytes before the form opens.
    writeBytes(fx.memo(5), memo);
    fx.selectedRow = 1;

    const auto f = fx.form(12);
    // The box is read-only, shorter than twice kMemoShownBytes, and ends with
    // kMemoNotEditableNote.
    QVERIFY(f->T_memo->isReadOnly());
    QVERIFY(f->T_memo->toPlainText().size() < 2 * kMemoShownBytes);
    QVERIFY(f->T_memo->toPlainText().endsWith(kMemoNotEditableNote));
    // Its first 8 characters match the decoding of the memo's first 40 bytes, so the shown text is
    // the memo's start.
    QCOMPARE(f->T_memo->toPlainText().left(8), memoTextFromBytes(memo.left(40)).left(8));
    f->T_naiyo->setText(QStringLiteral("会議（変更）"));
    if (moved)
        f->op_todo->click();
    f->Command25->click();

    QVERIFY(fx.ui.messages.isEmpty());
    QCOMPARE(f->result(), int(QDialog::Accepted));
    // Both kinds are read through their common base, so one set of checks serves the moved and the
    // unmoved case.
    const OpenItem& item = moved ? static_cast<const OpenItem&>(fx.store().todos[1])
                                 : static_cast<const OpenItem&>(fx.store().schedules[1]);
    QCOMPARE(item.content.text(), QStringLiteral("会議（変更）"));
    QCOMPARE(memoNumber(item.memoNo), 5);
    // The memo file must still equal the long bytes exactly, and no new number is taken.
    QVERIFY(readBytes(fx.memo(5)) == memo);
    QCOMPARE(settingsLine(fx, 2), QStringLiteral(" 41 "));
}

void TestRegistration::memoLeftAloneUnlessChanged()
{
    QFETCH(int, targetKind);
    QFETCH(bool, moved);
    QFETCH(QByteArray, memo);
    QFETCH(bool, retype);
    QFETCH(QString, typed);
    QFETCH(int, memoNo);
    QFETCH(QByteArray, after);
    const bool todo = targetKind == 11;
    EntryFixture fx;
    setCounter(fx, 41);
    if (todo)
        fx.seed.todos.append(todoItem("2027/01/15", "10:00", QStringLiteral("会議"), 5));
    else
        fx.seed.schedules.append(scheduleItem("2027/01/15", "10:00", QStringLiteral("会議"), 5));
    fx.saveFiles();
    // An empty memo column means the memo path is made a directory, which the form cannot read as
    // a memo.
    if (memo.isEmpty()) {
        QVERIFY(QDir().mkpath(fx.memo(5)));
        // Deleting the directory would be retried without end; any message lets
        // the retry succeed, so such a fault fails the checks below at once.
        fx.ui.onMessage = [&](const RecordedMessage&) { QDir().rmdir(fx.memo(5)); };
    } else
        writeBytes(fx.memo(5), memo);
    fx.selectedRow = 1;

    const auto f = fx.form(targetKind);
    if (memo.isEmpty())
        QVERIFY(f->T_memo->toPlainText().isEmpty());
    f->T_naiyo->setText(QStringLiteral("会議（変更）"));
    if (moved)
        (todo ? f->op_sche : f->op_todo)->click();
    if (retype)
        f->T_memo->setPlainText(typed);
    f->Command25->click();

    QVERIFY(fx.ui.messages.isEmpty());
    QCOMPARE(f->result(), int(QDialog::Accepted));
    const bool nowTodo = todo != moved;
    // The item is read as the last of its list; the list it ends in holds only this item, whether
    // moved there or unmoved.
    const OpenItem& item = nowTodo ? static_cast<const OpenItem&>(fx.store().todos[fx.store().todoCount()])
                                   : static_cast<const OpenItem&>(fx.store().schedules[fx.store().scheduleCount()]);
    QCOMPARE(item.content.text(), QStringLiteral("会議（変更）"));
    QCOMPARE(memoNumber(item.memoNo), memoNo);
    const QStringList recs = records(nowTodo ? fx.todoPath() : fx.schedulePath(), nowTodo ? 11 : 10);
    // One record only: the list it ends in held nothing else, and a moved item left the other
    // list.
    QCOMPARE(recs.size(), 1);
    QCOMPARE(recs[0].split('|').value(5).trimmed().toInt(), memoNo);
    // None of these rows takes a new memo number, so the counter on disk stays 41.
    QCOMPARE(settingsLine(fx, 2), QStringLiteral(" 41 "));
    // An empty "after" expects the directory still there, "gone" expects the path removed,
    // anything else is the expected file content.
    if (after.isEmpty())
        QVERIFY(QFileInfo(fx.memo(5)).isDir());
    else if (after == "gone")
        QVERIFY(!QFileInfo::exists(fx.memo(5)));
    else
        QCOMPARE(readBytes(fx.memo(5)), after);
}

void TestRegistration::kindChange_data()
{
    QTest::addColumn<int>("targetKind");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("record");   // of the moved item in its new list
    // A moved item with a memo typed gets a new number, 42, instead of keeping 7; its record
    // starts with the same first date as the new records above.
    QTest::newRow("ToDo becomes schedule, memo typed") << 11 << "移した"
                                                       << "2026/12/10|2027/01/15|16:30|二番目|鈴木| 42 | 0 |||";
    QTest::newRow("schedule becomes ToDo, memo emptied") << 12 << ""
                                                         << "2026/12/10|2027/01/15|16:30|二番目|鈴木| 0 | 9999 | 0 |||";
}

void TestRegistration::kindChange()
{
    QFETCH(int, targetKind);
    QFETCH(QString, memo);
    const bool fromTodo = targetKind == 11;
    EntryFixture fx;
    setCounter(fx, 41);
    // Each list already has one item, so the source keeps it first and the target gets the moved
    // item second.
    fx.seed.todos.append(todoItem("2027/03/01", "10:00", QStringLiteral("残るToDo")));
    fx.seed.schedules.append(scheduleItem("2027/03/01", "10:00", QStringLiteral("残る予定")));
    const auto fill = [&](auto& list, auto make) {
        list.append(make("2027/01/01", "08:00", QStringLiteral("一番目"), 0));
        list.append(make("2027/01/15", "09:30", QStringLiteral("二番目"), 7));
        list.append(make("2027/02/01", "99:99", QStringLiteral("三番目"), 0));
    };
    if (fromTodo)
        fill(fx.seed.todos, todoItem);
    else
        fill(fx.seed.schedules, scheduleItem);
    fx.saveFiles();
    writeBytes(fx.memo(7), sjis(QStringLiteral("元のメモ\r\n")));
    // Row 3 is 二番目, the item with memo 7, because the 残る item holds row 1.
    fx.selectedRow = 3;

    const auto f = fx.form(targetKind);
    // The loaded memo is shown without its final CR LF.
    QCOMPARE(f->T_memo->toPlainText(), QStringLiteral("元のメモ"));
    (fromTodo ? f->op_sche : f->op_todo)->click();
    // PM with ji[4] gives 16 and the minute 30 stays from 09:30, so the moved item has 16:30.
    f->op_pm->click();
    f->ji[4]->click();
    f->T_memo->setPlainText(memo);
    f->Command25->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));

    // The source lost the item, in the file and in memory; later items moved up.
    const QString sourcePath = fromTodo ? fx.todoPath() : fx.schedulePath();
    const QStringList left = records(sourcePath, fromTodo ? 11 : 10);
    QCOMPARE(left.size(), 3);
    QVERIFY(left[0].contains(QStringLiteral("残る")));
    QVERIFY(left[1].contains(QStringLiteral("一番目")));
    QVERIFY(left[2].contains(QStringLiteral("三番目")));
    QCOMPARE(fromTodo ? fx.store().todoCount() : fx.store().scheduleCount(), 3);
    // 三番目 moved up from row 4 to row 3 once 二番目 left the list.
    QCOMPARE(fromTodo ? rowCells(fx.store().todos[3]) : rowCells(fx.store().schedules[3]),
             (QStringList{"2027/02/01", "", "三番目", "鈴木"}));
    // Memo 7 is deleted in both rows: a typed memo is stored under a new number instead.
    QVERIFY(!QFileInfo::exists(fx.memo(7)));
    // The main window's memo panel showed the item that moved.
    QVERIFY(f->changes().memoPanelStale);
    // Both lists are reported changed, one losing and one gaining the item.
    QVERIFY(f->changes().todos && f->changes().schedules);

    // The target gained it at its end, as a new item of today.
    const QStringList moved = records(fromTodo ? fx.schedulePath() : fx.todoPath(), fromTodo ? 10 : 11);
    QCOMPARE(moved.size(), 2);
    QTEST(moved[1], "record");
    // In the target the moved item comes second, after that list's 残る item, with its new time.
    QCOMPARE(fromTodo ? rowCells(fx.store().schedules[2]) : rowCells(fx.store().todos[2]),
             (QStringList{"2027/01/15", "16:30", "二番目", "鈴木"}));
    if (memo.isEmpty()) {
        // With the memo emptied the counter stays 41 and no memo file is left at all.
        QCOMPARE(settingsLine(fx, 2), QStringLiteral(" 41 "));
        QVERIFY(QDir(fx.dataDir).entryList({"~*.txt"}, QDir::Files).isEmpty());
    } else {
        // With a memo typed the counter moved to 42 and the text went into memo 42.
        QCOMPARE(settingsLine(fx, 2), QStringLiteral(" 42 "));
        QCOMPARE(readBytes(fx.memo(42)), sjis(memo + QStringLiteral("\r\n")));
    }
    QVERIFY(f->changes().armAlarm);
}

void TestRegistration::kindChangeIntoFullListKeepsTheItem_data()
{
    QTest::addColumn<int>("targetKind");
    QTest::addColumn<QString>("message");
    // These messages are not the ones given when a new item would pass the limit.
    QTest::newRow("into schedules") << 11 << "Scheduleが30000件を越えたので登録できませんでした";
    QTest::newRow("into ToDos") << 12 << "ToDoが30000件を越えたので登録できませんでした";
}

void TestRegistration::kindChangeIntoFullListKeepsTheItem()
{
    QFETCH(int, targetKind);
    QFETCH(QString, message);
    const bool fromTodo = targetKind == 11;
    EntryFixture fx;
    setCounter(fx, 41);
    if (fromTodo) {
        fx.seed.todos.append(todoItem("2027/01/15", "09:30", QStringLiteral("動かない"), 7));
        // The target list is filled to 30000 items, so the move must be refused.
        fx.seed.schedules.items().resize(30000);
    } else {
        fx.seed.schedules.append(scheduleItem("2027/01/15", "09:30", QStringLiteral("動かない"), 7));
        fx.seed.todos.items().resize(30000);
    }
    fx.saveFiles();
    writeBytes(fx.memo(7), sjis(QStringLiteral("メモ\r\n")));
    const QString sourcePath = fromTodo ? fx.todoPath() : fx.schedulePath();
    const QString targetPath = fromTodo ? fx.schedulePath() : fx.todoPath();
    const QByteArray sourceBefore = readBytes(sourcePath);
    const QByteArray targetBefore = readBytes(targetPath);
    fx.selectedRow = 1;

    const auto f = fx.form(targetKind);
    (fromTodo ? f->op_sche : f->op_todo)->click();
    f->T_naiyo->setText(QStringLiteral("変えたつもり"));
    QSignalSpy finished(f.get(), &QDialog::finished);
    f->Command25->click();

    QCOMPARE(fx.ui.messageTexts(), QStringList{message});
    // Unlike the refusal of a new item, the form closes after this message.
    QCOMPARE(finished.count(), 1);   // the form closes
    // The item stays where it was, as it was, with its memo.
    const OpenItem& item = fromTodo ? static_cast<const OpenItem&>(fx.store().todos[1])
                                    : static_cast<const OpenItem&>(fx.store().schedules[1]);
    QCOMPARE(fromTodo ? fx.store().todoCount() : fx.store().scheduleCount(), 1);
    QCOMPARE(item.content.text(), QStringLiteral("動かない"));
    QCOMPARE(memoNumber(item.memoNo), 7);
    QCOMPARE(readBytes(fx.memo(7)), sjis(QStringLiteral("メモ\r\n")));
    // Nothing is reported changed, so the main window has nothing to refresh.
    QVERIFY(!f->changes().memoPanelStale && !f->changes().todos && !f->changes().schedules);
    // The full list keeps exactly its 30000 items.
    QCOMPARE(fromTodo ? fx.store().scheduleCount() : fx.store().todoCount(), 30000);
    // Both files are byte for byte as they were before the form opened.
    QCOMPARE(readBytes(sourcePath), sourceBefore);
    QCOMPARE(readBytes(targetPath), targetBefore);
    // The counter is still 41: the refusal took no memo number.
    QCOMPARE(fx.core().settings().memoCounterValue(), 41);
}

// A colleague's program holds the schedule file while the user registers: the
// in-use message, a retry after OK, and the item stored once.
void TestRegistration::retriesWhileAnotherProgramHoldsTheList()
{
    EntryFixture fx;
    fx.seed.schedules.append(scheduleItem("2027/01/01", "08:00", QStringLiteral("前から")));
    // The core is set up while the schedule file is still free; the lock below is taken only
    // afterwards.
    fx.core();
    // The holder keeps the schedule file locked until released in the message handler.
    HeldLock holder(fx.schedulePath(), QStringLiteral("ofd-write"));
    QVERIFY(holder.isHeld());
    bool released = false;
    // The lock is released on the first in-use message; released stops a second release if the
    // message came again.
    fx.ui.onMessage = [&](const RecordedMessage& m) {
        if (m.text == kInUseByUserMessage && !released)
            released = holder.release();
    };

    const auto f = fx.form(1);
    f->op_sche->click();
    f->T_naiyo->setText(QStringLiteral("衝突"));
    f->Command25->click();

    QVERIFY(released);
    // Exactly one message: after OK the retry found the file free and no further message followed.
    QCOMPARE(fx.ui.messageTexts(), QStringList{"ただいま別のユーザがファイルを使用中です。\nもう一度実行して下さい。"});
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(fx.store().scheduleCount(), 2);
    const QStringList recs = records(fx.schedulePath(), 10);
    QCOMPARE(recs.size(), 2);
    QVERIFY(recs[1].contains(QStringLiteral("衝突")));
    // 21 lines are the header and two records of 10 lines, so the retry wrote the new item once,
    // not twice.
    QCOMPARE(fileLines(fx.schedulePath()).size(), 21);
}

// The memo's file cannot be written (the data folder is gone) and the user
// gives that up: nothing is
// registered, the form stays open with everything typed, and the number tried
// is never handed out again.
void TestRegistration::givingUpTheMemoGivesUpTheRegistration()
{
    EntryFixture fx;
    setCounter(fx, 41);
    fx.core();
    const QByteArray todoBefore = readBytes(fx.todoPath());
    // The data folder is moved away so the memo file cannot be created.
    const QString data = fx.root.filePath(QStringLiteral("data"));
    const QString away = fx.root.filePath(QStringLiteral("away"));
    QVERIFY(QDir().rename(data, away));
    // Every message is answered with Cancel, which gives up the memo and with it the registration.
    fx.ui.answer(MsgAnswer::Cancel);

    const auto f = fx.form(1);
    f->T_naiyo->setText(QStringLiteral("最初"));
    f->T_memo->setPlainText(QStringLiteral("書けないメモ"));
    QSignalSpy finished(f.get(), &QDialog::finished);
    f->Command25->click();

    // One message only: the memo failure, answered with Cancel.
    QCOMPARE(fx.ui.messages.size(), 1);
    QCOMPARE(finished.count(), 0);
    // The form stays open with the content and memo as typed, ready for another try.
    QCOMPARE(f->T_naiyo->text(), QStringLiteral("最初"));
    QCOMPARE(f->T_memo->toPlainText(), QStringLiteral("書けないメモ"));
    QCOMPARE(fx.store().todoCount(), 0);
    QVERIFY(!f->changes().todos);
    // The settings file still says 41, though 42 was tried for the memo.
    QCOMPARE(settingsLine(fx, 2), QStringLiteral(" 41 "));

    // The way is clear again: the same form registers, under the next number.
    QVERIFY(QDir().rename(away, data));
    f->Command25->click();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(fx.store().todoCount(), 1);
    // The second try takes 43: 42, the number tried before, is not handed out again.
    QCOMPARE(memoNumber(fx.store().todos[1].memoNo), 43);
    QCOMPARE(readBytes(fx.memo(43)), sjis(QStringLiteral("書けないメモ\r\n")));
    // The counter on disk now matches the number used, 43.
    QCOMPARE(settingsLine(fx, 2), QStringLiteral(" 43 "));
    const QStringList recs = records(fx.todoPath(), 11);
    QCOMPARE(recs.size(), 1);
    QVERIFY(recs[0].contains(QStringLiteral("最初")));
    QVERIFY(readBytes(fx.todoPath()) != todoBefore);
}

PORUKA_TEST_MAIN(TestRegistration)
#include "test_registration.moc"
