// The writer lock of the own lists and the retries of a file server's
// sharing violations, on a clock of the test's own: waits take no time, and
// a copy on "another computer" (another writer mark in this thread) can be
// stalled at any call of the file layer while the other works.
#include "common/temp_files.h"
#include "common/test_main.h"

#include "store/file_access.h"
#include "store/file_calls.h"
#include "store/writer_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <ctime>
#include <functional>
#include <utime.h>

namespace {

// This copy (a process of this computer) and a copy on another computer.
const QString kHere = QStringLiteral("aaaaaaaaaaaa-") + QString::number(QCoreApplication::applicationPid());
const QString kThere = QStringLiteral("bbbbbbbbbbbb-22");

// This thread's clock, moved on by the waits of the file layer.
class TestClock {
public:
    TestClock()
    {
        setThreadFileClock({[this] { return now; }, [this](qint64 ms) { now += ms; }});
    }
    ~TestClock() { setThreadFileClock({}); }
    qint64 now = 1'000'000;
};

// The thread acting as one copy or the other.
class As {
public:
    explicit As(const QString& tag) { setThreadWriterTag(tag); }
    ~As() { setThreadWriterTag(kHere); }
};

QStringList entries(const QString& dir)
{
    QStringList l = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    l.sort();
    return l;
}

FileStatus appendLine(const QString& path, Fingerprint& seen, const QByteArray& line)
{
    return rewriteChecked(
        path, seen, [&](const std::optional<QByteArray>& current) { return current.value_or(readBytes(path)) + line; });
}

}   // namespace

class TestWriterLock : public QObject {
    Q_OBJECT

private slots:
    void init() { setThreadWriterTag(kHere); }
    void cleanup()
    {
        setFileCallHook({});
        setThreadWriterTag({});
    }

    // A lock found in the way: taken over at once when its holder is a
    // process of this computer that is gone; after this copy has watched it
    // unchanged for two minutes of its own clock when another computer holds
    // it, whatever the lock's time stamps say; within seconds when it names
    // nobody.
    void lockInTheWay_data()
    {
        QTest::addColumn<QString>("holder");   // a mark, "dead", "live" or empty; "file:" an earlier version's
        QTest::addColumn<int>("watchedSecs");
        QTest::addColumn<int>("stampedSecsAgo");   // the lock's time stamp against this computer's clock
        QTest::addColumn<bool>("taken");
        const QString other = kThere + QStringLiteral("-0123456789ab");
        QTest::newRow("a process of this computer that ended") << "dead" << 0 << 0 << true;
        QTest::newRow("a process of this computer at work") << "live" << 0 << 0 << false;
        QTest::newRow("another computer, watched 119 s") << other << 119 << 0 << false;
        QTest::newRow("another computer, watched 121 s") << other << 121 << 0 << true;
        QTest::newRow("another computer's clock an hour behind") << other << 0 << 3600 << false;
        QTest::newRow("another computer's clock ten minutes ahead, watched 121 s") << other << 121 << -600 << true;
        QTest::newRow("no mark, its maker gone") << "" << 0 << 0 << true;
        QTest::newRow("an earlier version's file, another computer") << "file:" + kThere << 0 << 3600 << false;
        QTest::newRow("an earlier version's file, watched 121 s") << "file:" + kThere << 121 << 0 << true;
        QTest::newRow("an earlier version's file, a process ended") << "file:dead" << 0 << 0 << true;
    }

    void lockInTheWay()
    {
        QFETCH(QString, holder);
        QFETCH(int, watchedSecs);
        QFETCH(int, stampedSecsAgo);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString list = dir.path() + QStringLiteral("/todo.dat");
        writeBytes(list, "x\r\n");
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForFinished(10000));
        const QString dead = kHere.section('-', 0, 0) + QLatin1Char('-') + QString::number(ended.processId());
        const bool file = holder.startsWith(QLatin1String("file:"));
        if (file)
            holder = holder.mid(5);
        if (holder == QLatin1String("dead"))
            holder = dead + QStringLiteral("-0123456789ab");
        else if (holder == QLatin1String("live"))
            holder = kHere + QStringLiteral("-0123456789ab");
        const QString lock = WriterLock::lockPathFor(list);
        if (file) {
            writeBytes(lock, holder.section('-', 0, 1).toUtf8() + " host 1\n");
        } else {
            QVERIFY(QDir().mkdir(lock));
            if (!holder.isEmpty())
                writeBytes(lock + QLatin1Char('/') + holder, {});
        }
        const time_t when = std::time(nullptr) - stampedSecsAgo;
        const utimbuf times{when, when};
        QCOMPARE(::utime(QFile::encodeName(lock).constData(), &times), 0);

        TestClock clock;
        if (watchedSecs > 0) {
            // Watched once, then again until watchedSecs have passed since.
            QVERIFY(!WriterLock(list).held());
            clock.now += (watchedSecs - 4) * 1000LL - kWaitForLockMs;
        }
        const qint64 before = clock.now;
        {
            const WriterLock w(list);
            QCOMPARE(w.held(), taken);
            if (!taken) {
                QCOMPARE(w.failure().error, FileError::PermissionDenied);
                QVERIFY(clock.now - before >= kWaitForLockMs && clock.now - before < kWaitForLockMs + 300);
            } else {
                QCOMPARE(entries(lock), QStringList{entries(lock).value(0)});
                QVERIFY(entries(lock).value(0).startsWith(kHere));
                if (holder.isEmpty())
                    QVERIFY(clock.now - before >= kEmptyLockMs && clock.now - before < kWaitForLockMs);
                else if (watchedSecs == 0)
                    QCOMPARE(clock.now, before);   // at once
            }
        }
        // Gone with its holder; nothing moved aside left behind.
        QCOMPARE(QFileInfo::exists(lock), !taken);
        QCOMPARE(entries(dir.path()).filter(QStringLiteral("~stale")), QStringList());
    }

    // The copy on another computer stalls at a call of its write (a laptop
    // asleep, a frozen share) for longer than two minutes, and this copy
    // takes its lock over and writes. When it wakes, it finds it no longer
    // holds the lock, or that its new version is gone, and writes nothing
    // over this copy's; tried again, it takes this copy's version in.
    void stalledHolderWakes_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<QString>("at");   // the end of the path of the call it stalls at
        QTest::newRow("reading the list") << int(FileCall::Read) << "todo.dat";
        QTest::newRow("writing its new version") << int(FileCall::Write) << ".~tmp-";
        QTest::newRow("before its lock check") << int(FileCall::Stat) << ".~lock/";
        QTest::newRow("at its rename") << int(FileCall::Rename) << "todo.dat";
        QTest::newRow("before releasing the lock") << int(FileCall::Unlink) << ".~lock/";
    }

    void stalledHolderWakes()
    {
        QFETCH(int, call);
        QFETCH(QString, at);
        QTemporaryDir dir;
        const QString list = dir.path() + QStringLiteral("/todo.dat");
        writeBytes(list, "@head\r\n");
        Fingerprint theirs = readFile(list, Locking::Exclusive).fingerprint;
        Fingerprint mine = theirs;
        TestClock clock;
        bool stalled = false;
        FileStatus minePlain;
        std::unique_ptr<WriterLock> next;
        setFileCallHook([&](FileCall c, const QByteArray& path) {
            if (stalled || writerTag() != kThere || int(c) != call || !path.contains(at.toUtf8()))
                return CallAnswer::Make;
            stalled = true;
            // Meanwhile, on this computer: the lock looks abandoned after two
            // minutes of watching it, and this copy writes.
            const As here(kHere);
            for (int tries = 0; tries < 40 && !(minePlain = appendLine(list, mine, "mine\r\n")).ok(); ++tries)
                clock.now += 30'000;
            if (call == int(FileCall::Unlink))
                next = std::make_unique<WriterLock>(list);   // ... and holds the lock again
            return CallAnswer::Make;
        });
        const FileStatus stalledWrite = [&] {
            const As there(kThere);
            return rewriteChecked(list, theirs, [&](const std::optional<QByteArray>& current) {
                return current.value_or(QByteArray("@head\r\n")) + "theirs\r\n";
            });
        }();
        setFileCallHook({});
        QVERIFY(stalled);
        QVERIFY(minePlain.ok());
        if (call == int(FileCall::Unlink)) {
            // It had written before it stalled: this copy took that in; and
            // its release leaves the lock this copy holds now alone.
            QVERIFY(stalledWrite.ok());
            QCOMPARE(readBytes(list), QByteArray("@head\r\ntheirs\r\nmine\r\n"));
            QVERIFY(next->held() && next->stillHeld());
            next.reset();
        } else {
            QCOMPARE(stalledWrite.error, FileError::PermissionDenied);
            QCOMPARE(readBytes(list), QByteArray("@head\r\nmine\r\n"));
            const As there(kThere);
            QVERIFY(rewriteChecked(list, theirs, [&](const std::optional<QByteArray>& current) {
                        return current.value_or(QByteArray("@head\r\n")) + "theirs\r\n";
                    }).ok());
            QCOMPARE(readBytes(list), QByteArray("@head\r\nmine\r\ntheirs\r\n"));
        }
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("todo.dat")});
    }

    // A copy that made the lock folder and stalls before putting its mark in
    // is taken for gone within seconds; when it wakes it finds the folder gone
    // (or another's mark in it) and starts again, and both writes are kept.
    void makerStallsBeforeItsMark()
    {
        QTemporaryDir dir;
        const QString list = dir.path() + QStringLiteral("/todo.dat");
        writeBytes(list, "@head\r\n");
        Fingerprint theirs = readFile(list, Locking::Exclusive).fingerprint;
        Fingerprint mine = theirs;
        TestClock clock;
        bool stalled = false;
        FileStatus minePlain;
        qint64 waited = 0;
        setFileCallHook([&](FileCall c, const QByteArray& path) {
            if (stalled || writerTag() != kThere || c != FileCall::Create || !path.contains(".~lock/"))
                return CallAnswer::Make;
            stalled = true;
            const As here(kHere);
            const qint64 before = clock.now;
            minePlain = appendLine(list, mine, "mine\r\n");
            waited = clock.now - before;
            return CallAnswer::Make;
        });
        const FileStatus stalledWrite = [&] {
            const As there(kThere);
            return appendLine(list, theirs, "theirs\r\n");
        }();
        setFileCallHook({});
        QVERIFY(stalled);
        QVERIFY(minePlain.ok());
        QVERIFY(waited >= kEmptyLockMs && waited < kWaitForLockMs);
        QVERIFY(stalledWrite.ok());
        QCOMPARE(readBytes(list), QByteArray("@head\r\nmine\r\ntheirs\r\n"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("todo.dat")});
    }

    // A file server refuses to replace or remove a file a colleague's program
    // holds open this moment: tried again with growing pauses; a refusal that
    // lasts beyond a few seconds is "in use", and nothing is left behind.
    void sharingViolationsRetried_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("saved");
        QTest::newRow("once") << 1 << true;
        QTest::newRow("for a second") << 6 << true;
        QTest::newRow("for good") << 1000 << false;
    }

    void sharingViolationsRetried()
    {
        QFETCH(int, refusals);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString list = dir.path() + QStringLiteral("/todo.dat");
        const QString memo = dir.path() + QStringLiteral("/~0000001.txt");
        writeBytes(list, "@head\r\n");
        writeBytes(memo, "memo\r\n");
        TestClock clock;
        int refused = 0;
        setFileCallHook([&](FileCall c, const QByteArray& path) {
            if ((c == FileCall::Rename || c == FileCall::Unlink) && !path.contains(".~") && refused < refusals) {
                ++refused;
                return CallAnswer::Busy;
            }
            return CallAnswer::Make;
        });
        const qint64 before = clock.now;
        Fingerprint seen;
        const FileStatus written = appendLine(list, seen, "new\r\n");
        const qint64 took = clock.now - before;
        refused = 0;
        const FileStatus removed = removeFile(memo);
        setFileCallHook({});
        QCOMPARE(written.ok(), saved);
        QCOMPARE(removed.ok(), saved);
        QCOMPARE(readBytes(list), saved ? QByteArray("@head\r\nnew\r\n") : QByteArray("@head\r\n"));
        QCOMPARE(QFileInfo::exists(memo), !saved);
        if (!saved) {
            QCOMPARE(written.error, FileError::PermissionDenied);
            QCOMPARE(removed.error, FileError::PermissionDenied);
            QVERIFY(took >= 5000 && took < 6000);
        }
        QStringList left{QStringLiteral("todo.dat")};
        if (!saved)
            left << QStringLiteral("~0000001.txt");
        QCOMPARE(entries(dir.path()), left);
    }

    // Two copies claim memo numbers, the second just after the first: the
    // claim of a number taken fails whatever letters its file is named in
    // (on a share), and a claim under way is not made twice.
    void claims()
    {
        QTemporaryDir dir;
        const QString memo = dir.path() + QStringLiteral("/~0000007.txt");
        QVERIFY(claimFile(memo).ok());
        QCOMPARE(claimFile(memo).sysError, EEXIST);
        QVERIFY(QDir().mkdir(dir.path() + QStringLiteral("/~0000008.txt.~claim")));
        QCOMPARE(claimFile(dir.path() + QStringLiteral("/~0000008.txt")).sysError, EEXIST);
        QCOMPARE(entries(dir.path()),
                 (QStringList{QStringLiteral("~0000007.txt"), QStringLiteral("~0000008.txt.~claim")}));
    }
};

PORUKA_TEST_MAIN(TestWriterLock)
#include "test_writer_lock.moc"
