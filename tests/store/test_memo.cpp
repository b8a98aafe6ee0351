// Memo files: naming, bytes on disk, reading, number allocation, and the memo
// number of a list line (which must never name a file outside the directory).

#include "common/temp_files.h"
#include "common/test_main.h"

#include "store/memo.h"
#include "store/records.h"
#include "store/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

// Each slot is one test, and each _data slot supplies the rows for the slot of the same name.
class TestMemo : public QObject {
    Q_OBJECT

private slots:
    void fileName_data();
    void fileName();
    void bytesFromText_data();
    void bytesFromText();
    void readDropsLastTwoBytes_data();
    void readDropsLastTwoBytes();
    void writeAndRead();
    void allocate_data();
    void allocate();
    void allocatePassesOverOtherLetters();
    void allocateAtTheTop();
    void memoNumber_data();
    void memoNumber();
};

void TestMemo::fileName_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    // The number is zero-padded to seven digits between "~" and ".txt".
    QTest::newRow("1") << 1 << "~0000001.txt";
    QTest::newRow("42") << 42 << "~0000042.txt";
    QTest::newRow("9999999") << 9999999 << "~9999999.txt";
}

void TestMemo::fileName()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(memoFileName(number), name);
    // memoPath appends the file name to a directory that already ends in a slash.
    QCOMPARE(memoPath(QStringLiteral("/data/山田/"), number), QStringLiteral("/data/山田/") + name);
}

void TestMemo::bytesFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("textBack");

    // Every line is written with CR LF, the last one included, so text ending in a break gives an
    // empty last line; reading turns CR LF into "\n" and drops the final one.
    QTest::newRow("one line") << "会議" << QByteArray("\x89\xEF\x8B\x63\r\n") << "会議";
    QTest::newRow("line breaks") << "一\n\n二" << QByteArray("\x88\xEA\r\n\r\n\x93\xF1\r\n") << "一\n\n二";
    QTest::newRow("CR LF typed") << "a\r\nb" << QByteArray("a\r\nb\r\n") << "a\nb";
    QTest::newRow("ends with a break") << "a\n" << QByteArray("a\r\n\r\n") << "a\n";
    QTest::newRow("empty") << "" << QByteArray("\r\n") << "";
}

void TestMemo::bytesFromText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, textBack);
    QCOMPARE(memoBytesFromText(text), bytes);
    QCOMPARE(memoTextFromBytes(bytes), textBack);
}

void TestMemo::readDropsLastTwoBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // readMemo drops the last two bytes whatever they are: "abcde" loses "de", and one byte or an
    // empty file both give empty text.
    QTest::newRow("CR LF at the end") << QByteArray("abc\r\n") << "abc";
    QTest::newRow("no line end: two characters lost") << QByteArray("abcde") << "abc";
    QTest::newRow("LF lines inside") << QByteArray("a\nb\r\n") << "a\nb";
    QTest::newRow("one byte") << QByteArray("a") << "";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("twin code") << QByteArray("\xED\x40\r\n") << "纊";
}

void TestMemo::readDropsLastTwoBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = memoPath(dir.path() + '/', 7);
    writeBytes(path, bytes);
    const MemoRead r = readMemo(path);
    QVERIFY(r.status.ok());
    QCOMPARE(r.text, text);
}

void TestMemo::writeAndRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = memoPath(dir.path() + '/', 42);
    // A memo that does not exist reports FileNotFound rather than empty text.
    QCOMPARE(readMemo(path).status.error, FileError::FileNotFound);

    QVERIFY(writeMemo(path, QStringLiteral("資料\n持参")).ok());
    QCOMPARE(readBytes(dir.path() + "/~0000042.txt"), QByteArray("\x8E\x91\x97\xBF\r\n\x8E\x9D\x8E\x51\r\n"));
    QCOMPARE(readMemo(path).text, QStringLiteral("資料\n持参"));

    // A shorter rewrite replaces the file completely, so nothing of the longer text remains, and
    // no second file appears.
    QVERIFY(writeMemo(path, QStringLiteral("短い")).ok());
    QCOMPARE(readMemo(path).text, QStringLiteral("短い"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"~0000042.txt"});
}

void TestMemo::allocate_data()
{
    QTest::addColumn<QByteArray>("counter");
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<int>("allocated");

    // The next number is the counter plus one, stepping past existing files; a missing,
    // non-numeric or negative counter starts at 1.
    QTest::newRow("41 gives 42") << QByteArray(" 41 ") << QList<int>{} << 42;
    QTest::newRow("odd spacing") << QByteArray("41") << QList<int>{} << 42;
    // 42 and 43 exist, so 44 is chosen; 45 is never reached.
    QTest::newRow("existing files skipped") << QByteArray(" 41 ") << QList<int>{42, 43, 45} << 44;
    QTest::newRow("older files do not matter") << QByteArray(" 41 ") << QList<int>{40, 41} << 42;
    QTest::newRow("new settings") << QByteArray(" 0 ") << QList<int>{} << 1;
    QTest::newRow("missing counter") << QByteArray() << QList<int>{} << 1;
    QTest::newRow("no number, memo 1 exists") << QByteArray("abc") << QList<int>{1} << 2;
    QTest::newRow("negative counter") << QByteArray(" -5 ") << QList<int>{} << 1;
    QTest::newRow("last number") << QByteArray(" 9999998 ") << QList<int>{} << 9999999;
}

void TestMemo::allocate()
{
    QFETCH(QByteArray, counter);
    QFETCH(QList<int>, existing);
    QFETCH(int, allocated);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString own = dir.path() + '/';
    // Each existing memo gets known content so the test can check it is never overwritten.
    for (int n : existing)
        writeBytes(memoPath(own, n), "old\r\n");

    AppSettings s = newSettings(QStringLiteral("自分"), own, {});
    s.memoCounter = Field::fromBytes(counter);
    const int n = allocateMemoNo(s, own);
    QCOMPARE(n, allocated);
    // The counter is set to the allocated number in the " n " form, for example " 44 ".
    QCOMPARE(s.memoCounter.bytes(), ' ' + QByteArray::number(allocated) + ' ');
    // The allocated number must read back as itself from a list line.
    QCOMPARE(::memoNumber(Field::number(n)), n);
    // The number is claimed by its file, created empty; no existing memo was touched.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), existing.size() + 1);
    QCOMPARE(QFileInfo(memoPath(own, n)).size(), 0);
    for (int e : existing)
        QCOMPARE(readBytes(memoPath(own, e)), QByteArray("old\r\n"));
    // Given back unwritten, the claim goes; a memo written meanwhile stays.
    releaseMemoNo(own, n);
    QVERIFY(!QFileInfo::exists(memoPath(own, n)));
    if (!existing.isEmpty()) {
        releaseMemoNo(own, existing.first());
        QVERIFY(QFileInfo::exists(memoPath(own, existing.first())));
    }
}

// A memo file copied in from elsewhere under other letters ("~0000001.TXT")
// is not seen by a claim on a file system that tells case apart: the one
// listing of the folder names it, and its number is passed over.
void TestMemo::allocatePassesOverOtherLetters()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString own = dir.path() + '/';
    for (const char* name : {"~0000001.TXT", "~0000002.Txt", "~0000004.txt", "~000005.TXT", "~00000x6.TXT", "a.TXT"})
        writeBytes(own + QLatin1String(name), "old\r\n");
    // Only names that are valid memo names written in other letters count: "~000005.TXT" has six
    // digits and "~00000x6.TXT" a letter, so they are ignored, and "~0000004.txt" is in the usual
    // case.
    const QSet<int> other = memoNumbersInOtherCase(folderEntries(own));
    QCOMPARE(other, (QSet<int>{1, 2}));
    AppSettings s = newSettings(QStringLiteral("自分"), own, {});
    // With a fresh counter, 1 and 2 are taken in other letters, so 3 comes first; the next call
    // skips the existing 4 and gives 5.
    QCOMPARE(allocateMemoNo(s, own, other), 3);
    QCOMPARE(allocateMemoNo(s, own, other), 5);
    QCOMPARE(readBytes(own + "~0000001.TXT"), QByteArray("old\r\n"));
}

void TestMemo::allocateAtTheTop()
{
    // Past 9999999 a number no longer names a memo file (a line holding it reads
    // as "no memo"), so the counter must never hand one out.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString own = dir.path() + '/';
    // Counters at the top, beyond it, and beyond the range of int must all still yield a number
    // from 1 to 9999999.
    for (const char* counter : {" 9999999 ", " 123456789 ", " 99999999999 "}) {
        AppSettings s = newSettings(QStringLiteral("自分"), own, {});
        s.memoCounter = Field::fromBytes(counter);
        const int n = allocateMemoNo(s, own);
        // memoNumber round-tripping n proves it still names a memo file.
        QVERIFY2(n >= 1 && ::memoNumber(Field::number(n)) == n, counter);
        // A free number, claimed by its new, empty file.
        QCOMPARE(QFileInfo(memoPath(own, n)).size(), 0);
        releaseMemoNo(own, n);
    }
}

void TestMemo::memoNumber_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("number");

    // Only a single unsigned run of at most seven digits, with spaces around it allowed, gives a
    // number; everything else reads as 0.
    QTest::newRow("written form") << QByteArray(" 5 ") << 5;
    QTest::newRow("bare digits") << QByteArray("5") << 5;
    QTest::newRow("wide spacing") << QByteArray("  5  ") << 5;
    QTest::newRow("leading zeros") << QByteArray(" 0042 ") << 42;
    QTest::newRow("largest") << QByteArray(" 9999999 ") << 9999999;
    QTest::newRow("zero") << QByteArray(" 0 ") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("spaces only") << QByteArray("   ") << 0;
    QTest::newRow("letters") << QByteArray("abc") << 0;
    QTest::newRow("digits then letters") << QByteArray(" 5a ") << 0;
    QTest::newRow("two numbers") << QByteArray(" 1 2 ") << 0;
    QTest::newRow("negative") << QByteArray("-3") << 0;
    QTest::newRow("eight digits") << QByteArray("99999999") << 0;
    // Values past long long must read as 0 rather than wrap around to a valid number.
    QTest::newRow("beyond long long") << QByteArray("99999999999999999999999") << 0;
    QTest::newRow("path text") << QByteArray("../../etc/passwd") << 0;
    QTest::newRow("invalid bytes") << QByteArray("\x82\xFF", 2) << 0;
}

void TestMemo::memoNumber()
{
    QFETCH(QByteArray, line);
    QFETCH(int, number);
    const int n = ::memoNumber(Field::fromBytes(line));
    QCOMPARE(n, number);
    if (n != 0) {
        const QString name = memoFileName(n);
        // 12 characters is "~", seven digits and ".txt", so any non-zero number yields a plain
        // file name with no slash.
        QCOMPARE(name.size(), 12);
        QVERIFY(!name.contains('/'));
    }
}

PORUKA_TEST_MAIN(TestMemo)
#include "test_memo.moc"
