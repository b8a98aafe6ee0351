// The commands on items as the core takes them, with no window and no form:
// a command refused or given for an item that is gone says why as a value
// and leaves every file as it was, memo numbers claimed on the way included;
// the memo rules of 変更 in place and across the lists.
#include "common/temp_files.h"
#include "common/test_main.h"

#include "core/core.h"
#include "store/list_file.h"
#include "store/memo.h"
#include "store/settings_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <map>

namespace {

// The date the commands are told is today, some days before the items' 2026/12/24.
const QDate kToday(2026, 12, 13);

// Every item made here has the same date and time, so items differ only by content and memo
// number; a memo number of 0 means the item names no memo file.
template <class T> T item(const QString& content, int memoNo = 0)
{
    T t;
    t.date = Field("2026/12/24");
    t.time = Field("10:00");
    t.content = Field(content);
    t.memoNo = Field::number(memoNo);
    return t;
}

// Contents run prefix1 to prefixN with no memo; a count of 0 gives an empty list.
template <class T> ItemList<T> filled(int count, const QString& prefix)
{
    ItemList<T> list;
    for (int i = 1; i <= count; ++i)
        list.append(item<T>(prefix + QString::number(i)));
    return list;
}

// A program folder and a data folder: the ToDo list's first item "会議" with
// memo 5, the other items and lists as each case asks.
struct Office {
    QTemporaryDir root;
    QString programDir, dataDir;
    std::unique_ptr<Core> core;
    TryOnce once;

    Office(int todos, int schedules, int archived = 0)
    {
        QDir(root.path()).mkpath(QStringLiteral("prog"));
        QDir(root.path()).mkpath(QStringLiteral("data"));
        programDir = root.filePath(QStringLiteral("prog"));
        dataDir = root.filePath(QStringLiteral("data")) + QLatin1Char('/');
        writeBytes(programDir + QStringLiteral("/poruka.ini"),
                   serializeSettings(newSettings(QStringLiteral("山田"), dataDir, {0, 1500, 1500, 6975, 9450})));
        ItemList<TodoItem> todo;
        todo.append(item<TodoItem>(QStringLiteral("会議"), 5));
        for (int i = 2; i <= todos; ++i)
            todo.append(item<TodoItem>(QStringLiteral("用事") + QString::number(i)));
        writeBytes(dataDir + kTodoFileName, serializeList(newListHeader(), todo));
        writeBytes(dataDir + kScheduleFileName,
                   serializeList(newListHeader(), filled<ScheduleItem>(schedules, QStringLiteral("予定"))));
        // Memo 5 is the first item's memo; the memoOfAChange rows count on it reading back as 議題.
        writeBytes(memoPath(dataDir, 5), sjis(QStringLiteral("議題\r\n")));
        if (archived > 0)
            writeBytes(programDir + QLatin1Char('/') + kDoneTodoFileName,
                       serializeRecords(filled<DoneTodoItem>(archived, QStringLiteral("済"))));
        // The core reads the settings just written, so its data folder is dataDir.
        core = std::make_unique<Core>(programDir);
        core->resolvePaths();
        core->setSettings(readSettings(programDir + QStringLiteral("/poruka.ini")).settings);
        for (ListKind kind : {ListKind::Todo, ListKind::Schedule})
            QVERIFY(core->loadOwnList(kind).ok());
    }

    // Every file of both folders, by name.
    std::map<QString, QByteArray> files() const
    {
        // Keys are full paths, so a name found in both folders is kept twice; only plain files are
        // read, not subfolders. Two snapshots compare equal only when the same files hold the same
        // bytes.
        std::map<QString, QByteArray> all;
        for (const QString& dir : {programDir + QLatin1Char('/'), dataDir})
            for (const QString& name : QDir(dir).entryList(QDir::Files))
                all[dir + name] = readBytes(dir + name);
        return all;
    }
    QByteArray todoBytes(int row) const { return recordBytes(core->store().todos[row]); }
};

// The date and time differ from those item() gives, so a change with this entry always yields a
// record other than the one it replaces.
ItemEntry entryFor(ListKind list, const QString& content)
{
    ItemEntry e;
    e.list = list;
    e.date = QStringLiteral("2026/12/25");
    e.time = QStringLiteral("09:30");
    e.content = content;
    return e;
}

}   // namespace

class TestItemCommands : public QObject {
    Q_OBJECT
private slots:
    // Each command at a limit: refused with the list or archive that has no
    // room, not a byte of either folder changed, no memo number kept.
    void refusedAtTheLimit_data()
    {
        // fullList is the list the refusal must name, and archive whether it names the archive
        // instead of a list.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("fullList");
        QTest::addColumn<bool>("archive");
        QTest::newRow("new item into a ToDo list of 29999") << "new" << int(ListKind::Todo) << false;
        QTest::newRow("new item, the list filled meanwhile by another copy")
            << "filledMeanwhile" << int(ListKind::Todo) << false;
        QTest::newRow("ToDo moved into a full schedule list") << "move" << int(ListKind::Schedule) << false;
        QTest::newRow("転記 with a memo into a full list") << "transcribe" << int(ListKind::Todo) << false;
        QTest::newRow("archived item back into a full list") << "reopen" << int(ListKind::Todo) << false;
        QTest::newRow("完了 into a full archive") << "complete" << int(ListKind::Todo) << true;
    }
    void refusedAtTheLimit()
    {
        QFETCH(QString, command);
        QFETCH(int, fullList);
        QFETCH(bool, archive);
        const int cap = ItemList<TodoItem>::kCapacity;
        const bool todoFull = command == QLatin1String("transcribe") || command == QLatin1String("reopen");
        Office o(command == QLatin1String("new") ? kNewItemLimit
                     : todoFull                  ? cap
                                                 : 3,
                 command == QLatin1String("move") ? cap : 1, archive ? cap : 0);
        // The file is rewritten with the core's own header and filled up to cap, while the core
        // still holds 3 items.
        if (command == QLatin1String("filledMeanwhile")) {
            // The file has room no more; memory does not know yet.
            ItemList<TodoItem> theirs = o.core->store().todos;
            while (theirs.count() < cap)
                theirs.append(item<TodoItem>(QStringLiteral("同僚の件") + QString::number(theirs.count())));
            writeBytes(o.dataDir + kTodoFileName, serializeList(o.core->store().todoHeader, theirs));
        }
        // Taken after all setup, so any byte that differs later was written by the command.
        const auto before = o.files();
        JobResult r;
        if (command == QLatin1String("new") || command == QLatin1String("filledMeanwhile")) {
            r = o.core->addItem(entryFor(ListKind::Todo, QStringLiteral("新件")), QStringLiteral("メモ"), kToday,
                                o.once);
        } else if (command == QLatin1String("move")) {
            // The memo text is left as it was read, so a move would have to copy memo 5 under a
            // new number.
            MemoEdit memo{QStringLiteral("議題"), QStringLiteral("議題")};
            r = o.core->changeItem(ListKind::Todo, 1, o.todoBytes(1),
                                   entryFor(ListKind::Schedule, QStringLiteral("会議")), memo, kToday, o.once);
        } else if (command == QLatin1String("transcribe")) {
            ItemStore theirs;
            theirs.memberTodos.append(item<TodoItem>(QStringLiteral("同僚の件"), 7));
            o.core->showMemberLists(std::move(theirs));
            r = o.core->transcribe(ListKind::Todo, 1, recordBytes(o.core->store().memberTodos[1]),
                                   QStringLiteral("同僚のメモ"), o.once);
        } else if (command == QLatin1String("reopen")) {
            o.core->showDoneLists(filled<DoneTodoItem>(1, QStringLiteral("済")), {});
            r = o.core->reopen(ListKind::Todo, 1, o.once);
        } else {
            r = o.core->complete(ListKind::Todo, 1, kToday, o.once).job;
        }
        QCOMPARE(int(r.state), int(JobResult::State::Refused));
        QVERIFY(r.full);
        QCOMPARE(int(r.full->list), fullList);
        QCOMPARE(r.full->archive, archive);
        // Not begun: no step of the command reached the files, so nothing is left to finish later.
        QVERIFY(!r.begun());
        QVERIFY(o.files() == before);
        // The item keeps memo 5: a number claimed for the move is not left on it.
        QCOMPARE(memoNumber(o.core->store().todos[1].memoNo), 5);
    }

    // The item the command was given is no longer there: Gone, nothing changed.
    void itemGoneMeanwhile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("変更") << "change";
        QTest::newRow("変更 into the other list") << "move";
        QTest::newRow("削除") << "remove";
        QTest::newRow("削除 of an archived item") << "removeArchived";
        QTest::newRow("転記") << "transcribe";
    }
    void itemGoneMeanwhile()
    {
        QFETCH(QString, command);
        Office o(2, 1);
        o.core->showDoneLists(filled<DoneTodoItem>(1, QStringLiteral("済")), {});
        // Bytes of a record that no list holds, given as what row 1 should hold, so each command
        // finds row 1 is not its item and answers Gone.
        const QByteArray other = recordBytes(item<TodoItem>(QStringLiteral("もう無い件")));
        const auto before = o.files();
        JobResult r;
        if (command == QLatin1String("change") || command == QLatin1String("move"))
            r = o.core->changeItem(
                ListKind::Todo, 1, other,
                entryFor(command == QLatin1String("move") ? ListKind::Schedule : ListKind::Todo, QStringLiteral("x")),
                MemoEdit{QStringLiteral("新しいメモ")}, kToday, o.once);
        else if (command == QLatin1String("remove"))
            r = o.core->remove(ListKind::Todo, 1, other, o.once);
        else if (command == QLatin1String("removeArchived"))
            r = o.core->removeArchived(ListKind::Todo, 1, other, o.once);
        else
            r = o.core->transcribe(ListKind::Todo, 1, other, QStringLiteral("メモ"), o.once);
        QCOMPARE(int(r.state), int(JobResult::State::Gone));
        QVERIFY(o.files() == before);
        QCOMPARE(o.core->store().todos.count(), 2);
    }

    // What 変更 does with the item's memo 5 ("議題"), in place and moved to the
    // schedule list: the number the item ends with (-1: a new one), whether
    // file 5 is still there, and what the item's memo file then holds.
    void memoOfAChange_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("text");
        // The second member of MemoEdit: the memo text as read, or nothing when reading failed.
        QTest::addColumn<bool>("loaded");   // false: the file could not be read
        // The form's text was over the limit; the memo is then left as it was, whatever the text.
        QTest::addColumn<bool>("tooLong");
        // The memo number the item must end with; 0 means no memo.
        QTest::addColumn<int>("memoNo");
        QTest::addColumn<bool>("oldKept");
        // What the memo file of the final number must hold; read only when that number is not 0.
        QTest::addColumn<QString>("memoText");
        const QString was = QStringLiteral("議題");
        QTest::newRow("untouched, in place") << false << was << true << false << 5 << true << was;
        QTest::newRow("edited, in place") << false << "議題と資料" << true << false << 5 << true << "議題と資料";
        // Emptying a memo that was read removes it: the item loses number 5 and file 5 goes.
        QTest::newRow("emptied, in place") << false << "" << true << false << 0 << false << "";
        // Empty text from a memo that could not be read is not taken as emptying: memo 5 stays.
        QTest::newRow("unread, left empty, in place") << false << "" << false << false << 5 << true << was;
        QTest::newRow("too long, in place") << false << "議" << true << true << 5 << true << was;
        // A move copies the memo under a new number and removes file 5.
        QTest::newRow("untouched, moved") << true << was << true << false << -1 << false << was;
        QTest::newRow("emptied, moved") << true << "" << true << false << 0 << false << "";
        // Moved with an unread memo: the new item has no memo, but file 5 is left on disk.
        QTest::newRow("unread, left empty, moved") << true << "" << false << false << 0 << true << "";
        QTest::newRow("too long, moved") << true << "議" << true << true << 5 << true << was;
    }
    void memoOfAChange()
    {
        QFETCH(bool, move);
        QFETCH(QString, text);
        QFETCH(bool, loaded);
        QFETCH(bool, tooLong);
        QFETCH(int, memoNo);
        QFETCH(bool, oldKept);
        QFETCH(QString, memoText);
        Office o(2, 1);
        // Built from the row: the text, the text as read (or none) and the too-long flag.
        MemoEdit memo{text, loaded ? std::optional<QString>(QStringLiteral("議題")) : std::nullopt, tooLong};
        const ListKind to = move ? ListKind::Schedule : ListKind::Todo;
        const JobResult r = o.core->changeItem(ListKind::Todo, 1, o.todoBytes(1), entryFor(to, QStringLiteral("会議")),
                                               memo, kToday, o.once);
        QCOMPARE(int(r.state), int(JobResult::State::Done));
        const ItemStore& s = o.core->store();
        // A moved item lands at schedules[2], after the one schedule Office made.
        const int now = memoNumber(move ? s.schedules[2].memoNo : s.todos[1].memoNo);
        // Row value -1: any new number, neither 0 nor the old 5.
        if (memoNo < 0)
            QVERIFY(now != 0 && now != 5);
        else
            QCOMPARE(now, memoNo);
        QCOMPARE(QFile::exists(memoPath(o.dataDir, 5)), oldKept);
        if (now != 0)
            QCOMPARE(memoTextFromBytes(readBytes(memoPath(o.dataDir, now))), memoText);
        QCOMPARE(s.todos.count(), move ? 1 : 2);
        // What memory holds is what the files hold.
        QCOMPARE(readBytes(o.dataDir + kTodoFileName), serializeList(s.todoHeader, s.todos));
        QCOMPARE(readBytes(o.dataDir + kScheduleFileName), serializeList(s.scheduleHeader, s.schedules));
    }
};

PORUKA_TEST_MAIN(TestItemCommands)
#include "test_item_commands.moc"
