// Two copies of the program on one data folder, each in its own process,
// each saving after every operation and at quit: the files end with both
// copies' effects, whatever the order; memo numbers stay distinct and every
// memo file belongs to a record. Also: a copy whose lock the other cannot
// see, and a colleague's list that changes while it is on screen.
#include "common/held_lock.h"
#include "common/shares.h"
#include "common/test_main.h"
#include "copy_commands.h"
#include "main_form_fixture.h"
#include "presenter_fixture.h"
#include "second_copy.h"

#include "store/file_calls.h"
#include "store/memo.h"
#include "store/writer_lock.h"
#include "ui/grid.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>

namespace {

quint64 inodeOf(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

struct TwoCopies {
    std::unique_ptr<HeldLock> holder;
    quint64 markedInode = 0;
    QTemporaryDir root;
    QTemporaryDir dataRoot{dataFolderTemplate()};
    QString programA, programB, dataDir, colleagueDir;
    FakeUi ui;
    FakeForms forms;
    FixedTimeSource time{QDateTime(QDate(2026, 12, 10), QTime(9, 0))};
    std::unique_ptr<Presenter> a;
    std::unique_ptr<SecondCopy> b;

    TwoCopies()
    {
        for (const char* d : {"progA", "progB"})
            QDir(root.path()).mkpath(QLatin1String(d));
        for (const char* d : {"data", "colleague"})
            QDir(dataRoot.path()).mkpath(QLatin1String(d));
        programA = root.filePath(QStringLiteral("progA"));
        programB = root.filePath(QStringLiteral("progB"));
        dataDir = dataRoot.filePath(QStringLiteral("data")) + QLatin1Char('/');
        colleagueDir = dataRoot.filePath(QStringLiteral("colleague")) + QLatin1Char('/');
        // On a share, the second copy reaches the folders through an SMB
        // session of its own, as another computer does (or through bindfs).
        const auto forB = [](const QString& path) { return Shares::forSecondCopy(path); };
        for (const QString& prog : {programA, programB}) {
            const bool second = prog == programB;
            AppSettings s =
                newSettings(QStringLiteral("山田"), second ? forB(dataDir) : dataDir, {0, 1500, 1500, 6975, 9450});
            s.members[1] = {Field(QStringLiteral("鈴木")), Field(second ? forB(colleagueDir) : colleagueDir)};
            writeBytes(prog + "/poruka.ini", serializeSettings(s));
        }
        TodoItem c = todo("2026/12/24", "10:00", QStringLiteral("c1"), QStringLiteral("山田"), 5);
        ItemList<TodoItem> colleague;
        colleague.append(c);
        writeBytes(colleagueDir + "TODO.DAT", serializeList(newListHeader(), colleague));
        writeBytes(colleagueDir + "SCHE.DAT", serializeList(newListHeader(), ItemList<ScheduleItem>()));
        writeBytes(memoPath(colleagueDir, 5), sjis(QStringLiteral("同僚のメモ\r\n")));
    }

    bool start()
    {
        a = std::make_unique<Presenter>(programA, ui, forms, time);
        if (a->start() != Presenter::Start::Run)
            return false;
        b = std::make_unique<SecondCopy>(programB, 0, wrapper);
        return b->isRunning();
    }
    QStringList wrapper;   // what the second copy runs under (faketime: another clock)

    // "A:add todo x m" runs on this process's copy, "B:..." on the other.
    ~TwoCopies() { setFileCallHook({}); }

    // "A:..." runs on this process's copy, "B:..." on the other; "T:..." is
    // the test's own doing:
    //   A:quiet / A:noticed    a look that takes in no records / some
    //   A:unseen-locks         this copy takes no file locks from now on
    //   T:hold / T:release     another program holds todo.dat (the user gives
    //                          up waiting for it meanwhile)
    //   T:mark / T:unchanged   todo.dat has not been rewritten since the mark
    //   A:undo-refused / A:redo-refused   refused, as what it would take
    //                          back was changed by the other copy meanwhile
    QString step(const QString& line)
    {
        const QString command = line.mid(2);
        if (line == "A:undo-refused" || line == "A:redo-refused") {
            const qsizetype before = ui.messages.size();
            (void)(line == "A:undo-refused" ? a->undo() : a->redo());
            return ui.messages.size() == before + 1 &&
                    ui.messages.last().text.contains(QStringLiteral("せませんでした。"))
                ? QStringLiteral("ok")
                : QStringLiteral("error not refused");
        }
        if (line == "A:quiet" || line == "A:noticed") {
            const bool noticed = !a->followFiles().status.isEmpty();
            return noticed == (line == "A:noticed") ? QStringLiteral("ok") : QStringLiteral("error notice");
        }
        if (line == "A:unseen-locks") {
            setFileCallHook([](FileCall call, const QByteArray&) {
                return call == FileCall::Lock ? CallAnswer::Skip : CallAnswer::Make;
            });
            return QStringLiteral("ok");
        }
        if (line == "T:hold") {
            holder = std::make_unique<HeldLock>(dataDir + "todo.dat", QStringLiteral("ofd-write"));
            ui.giveUpAll = true;
            return holder->isHeld() ? QStringLiteral("ok") : QStringLiteral("error hold");
        }
        if (line == "T:release") {
            ui.giveUpAll = false;
            return holder->release() ? QStringLiteral("ok") : QStringLiteral("error release");
        }
        if (line == "T:mark") {
            markedInode = inodeOf(dataDir + "todo.dat");
            return QStringLiteral("ok");
        }
        if (line == "T:unchanged")
            return markedInode == inodeOf(dataDir + "todo.dat") ? QStringLiteral("ok")
                                                                : QStringLiteral("error rewritten");
        if (line.startsWith(QLatin1String("A:"))) {
            const QString error =
                runCopyCommand({*a, forms, time}, command.split(QLatin1Char(' '), Qt::SkipEmptyParts));
            return error.isEmpty() ? QStringLiteral("ok") : QStringLiteral("error ") + error;
        }
        return b->run(command);
    }

    // Contents of a list file, sorted.
    QStringList onFile(const QString& name) const
    {
        ItemList<TodoItem> todos;
        ItemList<ScheduleItem> schedules;
        QByteArray header;
        QStringList out;
        const QByteArray bytes = readBytes(resolvePath(dataDir, name));
        if (name == "todo.dat") {
            parseList(bytes, header, todos);
            for (const TodoItem& t : todos.items())
                out << t.content.text();
        } else {
            parseList(bytes, header, schedules);
            for (const ScheduleItem& s : schedules.items())
                out << s.content.text();
        }
        out.sort();
        return out;
    }

    // Every memo number named in the lists and archives, and every memo file there is.
    std::pair<QList<int>, QList<int>> memos() const
    {
        QList<int> named;
        QByteArray header;
        ItemList<TodoItem> todos;
        ItemList<ScheduleItem> schedules;
        parseList(readBytes(resolvePath(dataDir, "todo.dat")), header, todos);
        parseList(readBytes(resolvePath(dataDir, "SCHE.DAT")), header, schedules);
        for (const TodoItem& t : todos.items())
            if (memoNumber(t.memoNo))
                named << memoNumber(t.memoNo);
        for (const ScheduleItem& s : schedules.items())
            if (memoNumber(s.memoNo))
                named << memoNumber(s.memoNo);
        // A completed item keeps its memo, named from its copy's archive.
        for (const QString& prog : {programA, programB}) {
            ItemList<DoneTodoItem> done;
            parseRecords(readBytes(prog + "/todo_kan.dat"), done);
            for (const DoneTodoItem& d : done.items())
                if (memoNumber(d.memoNo))
                    named << memoNumber(d.memoNo);
        }
        QList<int> files;
        static const QRegularExpression memo(QStringLiteral("^~(\\d{7})\\.txt$"));
        for (const QString& e : QDir(dataDir).entryList(QDir::Files))
            if (const auto m = memo.match(e); m.hasMatch())
                files << m.captured(1).toInt();
        std::sort(named.begin(), named.end());
        std::sort(files.begin(), files.end());
        return {named, files};
    }
};

}   // namespace

class TestTwoCopies : public QObject {
    Q_OBJECT
private slots:
    void interleavings_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("todos");   // on file at the end, sorted
        QTest::addColumn<QStringList>("schedules");
        const auto steps = [](const char* text) { return QString::fromUtf8(text).split(QLatin1Char(';')); };
        QTest::newRow("both register, B quits first") << steps("A:add sche a1 memoA;B:add sche b1 memoB;B:quit;A:quit")
                                                      << QStringList{} << QStringList{"a1", "b1"};
        QTest::newRow("both register, A quits first") << steps("A:add sche a1 memoA;B:add sche b1 memoB;A:quit;B:quit")
                                                      << QStringList{} << QStringList{"a1", "b1"};
        QTest::newRow("many, both lists")
            << steps("A:add todo a1 m;B:add todo b1 m;A:add sche a2;B:add sche b2 m;A:add todo a3 m;B:quit;A:quit")
            << QStringList{"a1", "a3", "b1"} << QStringList{"a2", "b2"};
        QTest::newRow("change there, add here")
            << steps("A:add todo x;A:later;A:follow;B:follow;B:change todo x xb;A:add todo y;A:quit;B:quit")
            << QStringList{"xb", "y"} << QStringList{};
        QTest::newRow("both change the same item: both kept")
            << steps("A:add todo x;A:later;A:follow;B:follow;A:change todo x xa;B:change todo x xb;B:quit;A:quit")
            << QStringList{"xa", "xb"} << QStringList{};
        QTest::newRow("one deletes what the other changes: the change kept")
            << steps("A:add todo x m;A:later;A:follow;B:follow;A:delete todo x;B:change todo x xb;A:quit;B:quit")
            << QStringList{"xb"} << QStringList{};
        QTest::newRow("complete there, add here")
            << steps("A:add todo x;A:later;A:follow;B:follow;B:complete todo x;A:add todo y;A:quit;B:quit")
            << QStringList{"y"} << QStringList{};
        QTest::newRow("both delete the same")
            << steps("A:add sche x;A:later;A:follow;B:follow;A:delete sche x;B:delete sche x;B:quit;A:quit")
            << QStringList{} << QStringList{};
        QTest::newRow("transcribe here, register there")
            << steps("A:view 1;A:transcribe todo c1;B:add todo b1 m;A:view 0;B:quit;A:quit") << QStringList{"b1", "c1"}
            << QStringList{};
        QTest::newRow("copies whose locks the other cannot see")
            << steps("A:unseen-locks;B:unseen-locks;B:add todo b1 m;A:add todo a1 m;B:add todo b2;A:change todo a1 a2;"
                     "B:follow;B:delete todo a2;A:add todo a3;A:quit;B:quit")
            << QStringList{"a3", "b1", "b2"} << QStringList{};
        // The other copy took in what this one did; what this one does after
        // is never undone by the other's later writes.
        QTest::newRow("add, then delete after the other looked")
            << steps(
                   "A:add todo x m;B:follow;B:add todo y;A:delete todo x;A:follow;B:follow;B:add todo z;A:quit;B:quit")
            << QStringList{"y", "z"} << QStringList{};
        QTest::newRow("add, then change after the other looked")
            << steps("A:add todo x m;B:follow;B:add todo y;A:change todo x x2;A:follow;B:follow;B:add todo "
                     "z;A:quit;B:quit")
            << QStringList{"x2", "y", "z"} << QStringList{};
        QTest::newRow("add, change, change back")
            << steps("A:add todo x;B:follow;A:change todo x x2;A:change todo x2 x;B:add todo y;A:follow;A:quit;B:quit")
            << QStringList{"x", "y"} << QStringList{};
        QTest::newRow("the other copy deletes what it took in")
            << steps("A:add todo x m;B:follow;B:delete todo x;A:add todo y;A:follow;A:quit;B:quit") << QStringList{"y"}
            << QStringList{};
        QTest::newRow("the other copy completes what it took in")
            << steps("A:add todo x m;B:follow;B:complete todo x;A:add todo y;B:follow;B:add todo z;A:quit;B:quit")
            << QStringList{"y", "z"} << QStringList{};
        QTest::newRow("a write given up, then a look")
            << steps("T:hold;A:add todo x m;T:release;B:add todo y;A:follow;B:follow;B:add todo z;A:quit;B:quit")
            << QStringList{"x", "y", "z"} << QStringList{};
        // 元に戻す and やり直し right after the other copy changed, deleted or
        // completed the same item, before this copy looked: refused, and
        // nothing comes back.
        QTest::newRow("undo after the other copy deleted the item")
            << steps("A:add todo x;B:follow;A:change todo x x2;B:follow;B:delete todo x2;A:undo-refused;A:quit;B:quit")
            << QStringList{} << QStringList{};
        QTest::newRow("undo after the other copy changed the item")
            << steps("A:add todo x;B:follow;A:change todo x x2;B:follow;B:change todo x2 x3;A:undo-refused;"
                     "A:quit;B:quit")
            << QStringList{"x3"} << QStringList{};
        QTest::newRow("undo after the other copy completed the item")
            << steps(
                   "A:add todo x;B:follow;A:change todo x x2;B:follow;B:complete todo x2;A:undo-refused;A:quit;B:quit")
            << QStringList{} << QStringList{};
        QTest::newRow("redo after the other copy deleted the item")
            << steps("A:add todo x;A:change todo x x2;A:undo;B:follow;B:delete todo x;A:redo-refused;A:quit;B:quit")
            << QStringList{} << QStringList{};
        QTest::newRow("undo after the other copy changed another item")
            << steps("A:add todo x;A:add todo y;B:follow;A:change todo x x2;B:change todo y y2;A:undo;A:quit;B:quit")
            << QStringList{"x", "y2"} << QStringList{};
        // Both copies idle after changes of both: no file is rewritten, and
        // the other copy's quit, which rewrites the same records, is nothing
        // to tell.
        QTest::newRow("idle after a conflict, then the other quits")
            << steps("A:add todo x;B:add todo y;A:noticed;B:follow;T:mark;A:later;A:quiet;B:follow;A:later;A:quiet;"
                     "B:follow;A:later;A:quiet;T:unchanged;B:quit;A:quiet;A:quit")
            << QStringList{"x", "y"} << QStringList{};
    }
    void interleavings()
    {
        QFETCH(QStringList, steps);
        TwoCopies f;
        QVERIFY(f.start());
        for (const QString& s : steps) {
            const QString answer = f.step(s);
            QVERIFY2(answer == QStringLiteral("ok"), qPrintable(s + QStringLiteral(" -> ") + answer));
        }
        QTEST(f.onFile(QStringLiteral("todo.dat")), "todos");
        QTEST(f.onFile(QStringLiteral("SCHE.DAT")), "schedules");
        const auto [named, files] = f.memos();
        QCOMPARE(files, named);   // distinct, and every file belongs to a record
        QVERIFY(std::adjacent_find(named.begin(), named.end()) == named.end());
    }

    // The other copy stops (a laptop asleep, a frozen share) in the middle
    // of a save, holding the writer lock, for longer than this copy's two
    // minutes of watching it: this copy takes the lock over and saves; the
    // other wakes, finds its lock or its new version gone, and saves again
    // on this copy's version. Nothing lost, nothing twice.
    void stalledCopyTakenOver_data()
    {
        QTest::addColumn<QString>("at");   // pause-at-call <call> <text>
        QTest::newRow("stopped before its lock check") << "stat .~lock/";
        QTest::newRow("stopped at its rename") << "rename todo.dat";
    }
    void stalledCopyTakenOver()
    {
        QFETCH(QString, at);
        TwoCopies f;
        QVERIFY(f.start());
        QCOMPARE(f.b->run(QStringLiteral("pause-at-call ") + at), QStringLiteral("ok"));
        f.b->send(QStringLiteral("add todo b1 memoB"));
        QCOMPARE(f.b->answer(), QStringLiteral("paused"));
        {
            // This copy's two minutes pass while it waits, as quickly as it waits.
            qint64 now = 0;
            setThreadFileClock({[&now] { return now; }, [&now](qint64 ms) { now += ms; }});
            const QString added = f.step(QStringLiteral("A:add todo a1 memoA"));
            setThreadFileClock({});
            QCOMPARE(added, QStringLiteral("ok"));
            QVERIFY(now >= kStaleLockMs);
        }
        f.b->resume();
        QCOMPARE(f.b->answer(), QStringLiteral("ok"));
        QCOMPARE(f.step(QStringLiteral("A:quit")), QStringLiteral("ok"));
        QCOMPARE(f.step(QStringLiteral("B:quit")), QStringLiteral("ok"));
        QCOMPARE(f.onFile(QStringLiteral("todo.dat")), (QStringList{"a1", "b1"}));
        const auto [named, files] = f.memos();
        QCOMPARE(files, named);
        QCOMPARE(named.size(), 2);
        QVERIFY(QDir(f.dataDir).entryList({"*.~*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }

    // The other copy's clock is ten minutes ahead of this one's, or behind:
    // a lock at work is waited for, not taken; a lock another computer left
    // behind is taken after two minutes of the taker's own clock, however
    // far off it is.
    void otherClock_data()
    {
        QTest::addColumn<QString>("clock");   // faketime's
        QTest::addColumn<bool>("leftBehind");   // a lock of another computer that crashed
        QTest::newRow("ten minutes ahead, a lock at work") << "+10m" << false;
        QTest::newRow("ten minutes behind, a lock at work") << "-10m" << false;
        QTest::newRow("ten minutes behind, a lock left behind") << "-10m x60" << true;
        QTest::newRow("ten minutes ahead, a lock left behind") << "+10m x60" << true;
    }
    void otherClock()
    {
        QFETCH(QString, clock);
        QFETCH(bool, leftBehind);
        if (QStandardPaths::findExecutable(QStringLiteral("faketime")).isEmpty())
            QSKIP("faketime is not installed (scripts/install-deps.sh test installs it)");
        TwoCopies f;
        f.wrapper = {QStringLiteral("faketime"), QStringLiteral("-f"), clock};
        QVERIFY(f.start());
        if (leftBehind) {
            // Made long ago by a copy on a computer that is gone: time
            // stamps that say nothing of its age.
            const QString lock = f.dataDir + QStringLiteral("todo.dat.~lock");
            QVERIFY(QDir().mkdir(lock));
            writeBytes(lock + QStringLiteral("/0123456789ab-42-abcdefabcdef"), {});
            QCOMPARE(f.step(QStringLiteral("B:add todo b1 memoB")), QStringLiteral("ok"));
            QVERIFY(!QFileInfo::exists(lock));
        } else {
            // This copy holds the lock for a second and a half in the middle
            // of its save, while the other tries to save.
            bool held = false;
            setFileCallHook([&](FileCall call, const QByteArray& path) {
                if (!held && call == FileCall::Rename && path.endsWith("todo.dat")) {
                    held = true;
                    f.b->send(QStringLiteral("add todo b1 memoB"));
                    QThread::msleep(1500);
                }
                return CallAnswer::Make;
            });
            const QString added = f.step(QStringLiteral("A:add todo a1 memoA"));
            setFileCallHook({});
            QCOMPARE(added, QStringLiteral("ok"));
            QVERIFY(held);
            QCOMPARE(f.b->answer(), QStringLiteral("ok"));
        }
        QCOMPARE(f.step(QStringLiteral("A:quit")), QStringLiteral("ok"));
        QCOMPARE(f.step(QStringLiteral("B:quit")), QStringLiteral("ok"));
        const QStringList expected = leftBehind ? QStringList{"b1"} : QStringList{"a1", "b1"};
        QCOMPARE(f.onFile(QStringLiteral("todo.dat")), expected);
        const auto [named, files] = f.memos();
        QCOMPARE(files, named);
    }

    // The other copy is killed between making the lock folder and putting
    // its mark in, in the middle of 完了: the lock names nobody. Started
    // again, it opens within seconds and finishes the 完了: the item is in
    // its archive and no longer open.
    void killedBetweenLockAndMark()
    {
        TwoCopies f;
        QVERIFY(f.start());
        QCOMPARE(f.step(QStringLiteral("A:add todo x memoX")), QStringLiteral("ok"));
        QCOMPARE(f.step(QStringLiteral("B:follow")), QStringLiteral("ok"));
        QCOMPARE(f.b->run(QStringLiteral("stop-at-call create .~lock/")), QStringLiteral("ok"));
        QCOMPARE(f.b->run(QStringLiteral("complete todo x")), QStringLiteral("stopped"));
        f.b->kill();
        QVERIFY(QFileInfo(f.dataDir + QStringLiteral("todo.dat.~lock")).isDir());
        QElapsedTimer took;
        took.start();
        f.b = std::make_unique<SecondCopy>(f.programB);
        QCOMPARE(f.b->run(QStringLiteral("follow")), QStringLiteral("ok"));
        QVERIFY2(took.elapsed() < 10000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(f.step(QStringLiteral("A:add todo y")), QStringLiteral("ok"));
        QCOMPARE(f.step(QStringLiteral("A:quit")), QStringLiteral("ok"));
        QCOMPARE(f.step(QStringLiteral("B:quit")), QStringLiteral("ok"));
        QCOMPARE(f.onFile(QStringLiteral("todo.dat")), QStringList{"y"});
        ItemList<DoneTodoItem> done;
        parseRecords(readBytes(f.programB + "/todo_kan.dat"), done);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done[1].content.text(), QStringLiteral("x"));
        const auto [named, files] = f.memos();
        QCOMPARE(files, named);
    }

    // A colleague registers while the colleague's lists are on screen: the
    // window shows the new item within seconds, without a click.
    void colleagueListFollowed()
    {
        TwoCopies f;
        // The colleague's copy: its own program folder naming the colleague folder.
        AppSettings s = newSettings(QStringLiteral("鈴木"), f.colleagueDir, {0, 1500, 1500, 6975, 9450});
        writeBytes(f.programB + "/poruka.ini", serializeSettings(s));
        FakeUi ui;
        Main_Form form(f.programA, ui, f.time);
        QVERIFY(form.Form_Load());
        form.show();
        form.Combo1_Click(1);
        QCOMPARE(form.Grid1->rows(), 2);
        SecondCopy colleague(f.programB);
        QVERIFY(colleague.isRunning());
        QCOMPARE(colleague.run(QStringLiteral("add todo 新しい件 -")), QStringLiteral("ok"));
        QVERIFY(QTest::qWaitFor([&] { return form.Grid1->rows() == 3; }, 5000));
        QCOMPARE(form.Grid1->cellText(0, 2), QStringLiteral("やること(2件)"));
        QVERIFY(ui.messages.isEmpty());
        colleague.run(QStringLiteral("quit"));
    }
};

PORUKA_TEST_MAIN(TestTwoCopies)
#include "test_two_copies.moc"
