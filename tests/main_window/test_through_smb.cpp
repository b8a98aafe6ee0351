// The data folder on a real SMB share (tests/fixtures/shares.sh): a day of
// commands through each client leaves on the server, byte for byte, what the
// same day leaves on a local folder, with the same messages (none of them
// "in use"); and a colleague's program holding the list open through another
// SMB session delays a save, never fails it.
#include "common/shares.h"
#include "common/test_main.h"
#include "copy_commands.h"
#include "presenter_fixture.h"

#include "core/password.h"

#include <QElapsedTimer>
#include <QProcess>

namespace {

// Version-1 data to start from (converted at the start), a password, and a
// colleague with an item to transcribe.
void writeStart(PresenterFixture& f)
{
    AppSettings s = newSettings(QStringLiteral("山田"), f.dataDir, {0, 1500, 1500, 6975, 9450});
    s.banner = Field(QStringLiteral("@ぽるか VER.1.05 旧版のお知らせ"));
    s.members[1] = {Field(QStringLiteral("鈴木")), Field(f.colleagueDir)};
    writeBytes(f.settingsPath(), serializeSettings(s));
    const QByteArray header = sjis(QStringLiteral("@ぽるか VER.1.05"));
    writeBytes(f.dataDir + "todo.dat",
               crlfLines({header, "99/12/01", "00/03/01", "10:00", sjis(QStringLiteral("古い件")),
                          sjis(QStringLiteral("山田")), " 0 ", " 9999 ", " 0 ", "", "", ""}));
    writeBytes(f.dataDir + "sche.dat", crlfLines({header}));
    writeBytes(f.programDir + "/poruka.pas", *encodePassword(QStringLiteral("abc")) + "\r\n");
    f.writeList(f.colleagueDir + "TODO.DAT",
                QList<TodoItem>{todo("2026/12/25", "09:00", QStringLiteral("同僚の件"), QStringLiteral("山田"), 5)});
    f.writeList(f.colleagueDir + "SCHE.DAT", QList<ScheduleItem>{});
    writeBytes(memoPath(f.colleagueDir, 5), sjis(QStringLiteral("同僚のメモ\r\n")));
}

const char* const kDay[] = {
    "add todo 買い物 牛乳",
    "add todo 電話 -",
    "add sche 会議 議題",
    "change todo 電話 電話する",
    "memo todo 買い物 卵と牛乳",
    "move todo 買い物 移したメモ",
    "complete sche 会議",
    "delete todo 電話する",
    "undo",
    "redo",
    "view 1",
    "transcribe todo 同僚の件",
    "view 0",
    "view done",
    "reopen sche 会議",
    "view 0",
    "delete todo 古い件",
    "undo",
    "later",
    "follow",
};

// Every file of a folder with its bytes; where the data folders are, named
// in the settings, is the same for all.
QMap<QString, QByteArray> filesIn(const QString& dir, const QString& dataRoot)
{
    QMap<QString, QByteArray> out;
    for (const QString& e : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        out.insert(e, readBytes(dir + QLatin1Char('/') + e).replace(QFile::encodeName(dataRoot), "<data>"));
    return out;
}

struct DayResult {
    QString failed;
    QStringList messages = {};
    QMap<QString, QByteArray> data = {}, program = {};
};

DayResult runDay(const QString& place)
{
    DayResult r;
    PresenterFixture f(place);
    writeStart(f);
    f.forms.conversions.enqueue(true);
    f.forms.passwords.enqueue(true);
    if (!f.start())
        return {QStringLiteral("start")};
    for (const char* step : kDay)
        if (const QString e =
                runCopyCommand({*f.presenter, f.forms, f.time}, QString::fromUtf8(step).split(QLatin1Char(' ')));
            !e.isEmpty())
            return {QString::fromUtf8(step) + QStringLiteral(": ") + e};
    f.forms.onPasswordSettings = [](const PasswordActions& a) { (void)a.set(*encodePassword(QStringLiteral("新"))); };
    (void)f.presenter->editPassword();
    if (!f.presenter->quit())
        return {QStringLiteral("quit")};
    r.messages = f.ui.messageTexts();
    // On the server's own disk when on the share: what another computer reads.
    r.data = filesIn(place.isEmpty() ? f.dataDir : Shares::get().through(f.dataDir, QStringLiteral("server")),
                     f.dataRoot.path());
    r.program = filesIn(f.programDir, f.dataRoot.path());
    return r;
}

}   // namespace

class TestThroughSmb : public QObject {
    Q_OBJECT
private slots:
    void aDayOfCommands_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("smbnetfs") << "a";
        QTest::newRow("gvfs") << "gvfs";
    }

    void aDayOfCommands()
    {
        QFETCH(QString, way);
        if (!Shares::get().has(way))
            QSKIP(qPrintable(Shares::get().whyNot(way)));
        const DayResult local = runDay({});
        QVERIFY2(local.failed.isEmpty(), qPrintable(local.failed));
        const DayResult shared = runDay(Shares::get().way(way));
        QVERIFY2(shared.failed.isEmpty(), qPrintable(shared.failed));
        QCOMPARE(shared.messages, local.messages);
        for (const QString& m : shared.messages)
            QVERIFY2(!m.contains(QStringLiteral("使用中")) && !m.contains(QStringLiteral("できません")), qPrintable(m));
        QCOMPARE(shared.data.keys(), local.data.keys());
        QCOMPARE(shared.data, local.data);
        QCOMPARE(shared.program, local.program);
        QVERIFY(local.data.contains(QStringLiteral("todo.dat")) && local.data.contains(QStringLiteral("todo.old")));
    }

    // The server compares names without regard to letter case: lists and a
    // memo written by a program that names them in capitals are found, kept
    // under their names, and a new memo number passes over the memo taken.
    void namesInOtherLetters()
    {
        if (!Shares::get().has(QStringLiteral("a")))
            QSKIP(qPrintable(Shares::get().whyNot(QStringLiteral("a"))));
        PresenterFixture f(Shares::get().way(QStringLiteral("a")));
        f.writeSettingsFile(0);
        const QString server = Shares::get().through(f.dataDir, QStringLiteral("server"));
        f.writeList(server + "TODO.DAT",
                    QList<TodoItem>{todo("2026/12/20", "10:00", QStringLiteral("大文字"), QStringLiteral("山田"), 1)});
        f.writeList(server + "Sche.Dat", QList<ScheduleItem>{});
        writeBytes(server + "~0000001.TXT", sjis(QStringLiteral("古いメモ\r\n")));
        QVERIFY(f.start());
        QCOMPARE(f.store().todos.count(), 1);
        QCOMPARE(runCopyCommand({*f.presenter, f.forms, f.time}, {"add", "todo", "新件", "新メモ"}), QString());
        QVERIFY(f.presenter->quit());
        QStringList files = QDir(server).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        const QStringList expected{"Sche.Dat", "TODO.DAT", "~0000001.TXT", "~0000002.txt"};
        QCOMPARE(files, expected);
        QCOMPARE(readBytes(server + "~0000001.TXT"), sjis(QStringLiteral("古いメモ\r\n")));
        QVERIFY(readBytes(server + "TODO.DAT").contains(sjis(QStringLiteral("新件"))));
        QVERIFY(f.ui.messages.isEmpty());
    }

    // Another computer's program reads the list (holds it open) for a second
    // and a half while this copy saves: the save waits for it and goes
    // through, with no message.
    void listHeldOpenDuringASave()
    {
        if (!Shares::get().has(QStringLiteral("b")))
            QSKIP(qPrintable(Shares::get().whyNot(QStringLiteral("b"))));
        PresenterFixture f(Shares::get().way(QStringLiteral("a")));
        f.writeOffice();
        QVERIFY(f.start());
        QProcess reader;
        reader.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"), QStringLiteral("exec 3<\"$0\"; echo open; sleep 1.5"),
                      Shares::get().through(f.todoPath(), QStringLiteral("b"))});
        QVERIFY(reader.waitForReadyRead(10000));
        QCOMPARE(reader.readLine().trimmed(), QByteArray("open"));
        QElapsedTimer took;
        took.start();
        QCOMPARE(runCopyCommand({*f.presenter, f.forms, f.time}, {"add", "todo", "待った件", "-"}), QString());
        QVERIFY2(took.elapsed() >= 1000, qPrintable(QString::number(took.elapsed())));
        QVERIFY(reader.waitForFinished(10000));
        QVERIFY(f.ui.messages.isEmpty());
        QVERIFY(readBytes(f.todoPath()).contains(sjis(QStringLiteral("待った件"))));
    }
};

PORUKA_TEST_MAIN(TestThroughSmb)
#include "test_through_smb.moc"
