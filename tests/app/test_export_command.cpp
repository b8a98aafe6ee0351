// `poruka --export-ics FILE` run as a user or a cron job runs it: the real
// program, no window and no display, on a program folder of its own. The file
// is read back with an independent parser (Python's icalendar module).
#include "common/held_lock.h"
#include "common/test_main.h"
#include "main_window/office_folders.h"

#include "app/command_line.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

struct Run {
    int exitCode = -1;
    QString standardError;
};

// A python3 that has the icalendar module, or nothing.
QString pythonWithIcalendar()
{
    for (const QString& python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QStringLiteral("import icalendar")});
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return python;
    }
    return {};
}

struct ExportFolders : OfficeFolders {
    QString program;

    ExportFolders() : OfficeFolders(QString())
    {
        // Beside its own copy of the program: the program folder is the one
        // the program lies in.
        program = programDir + QStringLiteral("/poruka");
        QFile::copy(QStringLiteral(PORUKA_PROGRAM), program);
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeUser);
    }

    Run run(const QStringList& arguments) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(v));
        env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardError())};
    }
};

QList<QJsonObject> parsed(const QString& python, const QString& file)
{
    QProcess p;
    p.start(python, {QStringLiteral(PORUKA_SOURCE_DIR "/tests/app/ics_summary.py"), file});
    p.waitForFinished(300000);
    if (p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    QList<QJsonObject> out;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

QString field(const QJsonObject& o, const char* name) { return o.value(QLatin1String(name)).toString(); }

}   // namespace

class TestExportCommand : public QObject {
    Q_OBJECT
    QString python_;

private slots:
    void initTestCase() { python_ = pythonWithIcalendar(); }

    void parsing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("file");
        QTest::newRow("nothing: the window") << QStringList{} << int(CommandLine::Run::Window) << "";
        QTest::newRow("the toolkit's own")
            << QStringList{"-platform", "offscreen"} << int(CommandLine::Run::Window) << "";
        QTest::newRow("ics") << QStringList{"--export-ics", "a.ics"} << int(CommandLine::Run::ExportIcs) << "a.ics";
        QTest::newRow("ics=") << QStringList{"--export-ics=b c.ics"} << int(CommandLine::Run::ExportIcs) << "b c.ics";
        QTest::newRow("pdf") << QStringList{"--export-pdf", "予定.pdf"} << int(CommandLine::Run::ExportPdf)
                             << "予定.pdf";
        QTest::newRow("no file") << QStringList{"--export-ics"} << int(CommandLine::Run::Refused) << "";
        QTest::newRow("empty file") << QStringList{"--export-pdf="} << int(CommandLine::Run::Refused) << "";
        QTest::newRow("misspelt: no window")
            << QStringList{"--export-ical", "x"} << int(CommandLine::Run::Refused) << "";
        QTest::newRow("two at once") << QStringList{"--export-ics", "a", "--export-pdf", "b"}
                                     << int(CommandLine::Run::Refused) << "";
    }
    void parsing()
    {
        QFETCH(QStringList, arguments);
        const CommandLine c = parseCommandLine(arguments);
        QTEST(int(c.run), "run");
        QTEST(c.file, "file");
        QCOMPARE(c.error.isEmpty(), c.run != CommandLine::Run::Refused);
    }

    // Every kind of item, read back by another parser: one component each,
    // with its fields. The data files are only read.
    void everyKindOfItem()
    {
        if (python_.isEmpty())
            QSKIP("no python3 with the icalendar module (scripts/install-deps.sh test installs python3-icalendar)");
        ExportFolders f;
        f.writeSettingsFile(20);
        TodoItem important = todo("2026/12/21", "99:99", QStringLiteral("●見積, 送付"), QStringLiteral("鈴木"), 7);
        important.important = Field("JYUYO");
        f.writeList(
            f.todoPath(),
            QList<TodoItem>{todo("2026/12/20", "10:00", QStringLiteral("電話"), QStringLiteral("山田"), 0, 1),
                            important, todo("0000/00/00", "00:00", QStringLiteral("今日の件")),
                            todo("9999/99/99", "99:99", QStringLiteral("いつか"), QStringLiteral("山田"), 0, 0, true)});
        f.writeList(
            f.schedulePath(),
            QList<ScheduleItem>{schedule("2026/12/23", "13:30", QStringLiteral("会議"), QStringLiteral("山田"), 0, 1),
                                schedule("2026/12/24", "99:99", QStringLiteral("忘年会"))});
        writeBytes(memoPath(f.dataDir, 7), sjis(QStringLiteral("部長に確認\r\n控えを取る\r\n")));
        const QByteArray todoBytes = readBytes(f.todoPath());
        const QByteArray scheduleBytes = readBytes(f.schedulePath());
        const QString out = f.root.filePath(QStringLiteral("予定.ics"));

        const Run r = f.run({QStringLiteral("--export-ics"), out});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.standardError.isEmpty(), qPrintable(r.standardError));
        QCOMPARE(readBytes(f.todoPath()), todoBytes);
        QCOMPARE(readBytes(f.schedulePath()), scheduleBytes);
        const QByteArray bytes = readBytes(out);
        QVERIFY(bytes.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(!QByteArray(bytes).replace("\r\n", "").contains('\n'));

        const QList<QJsonObject> c = parsed(python_, out);
        QCOMPARE(c.size(), 6);
        const auto row = [&](int i) {
            return QStringList{
                field(c[i], "kind"),     field(c[i], "summary"),
                field(c[i], "due"),      field(c[i], "start"),
                field(c[i], "end"),      field(c[i], "duration"),
                field(c[i], "priority"), field(c[i], "class"),
                field(c[i], "person"),   c[i].value(QLatin1String("alarms")).toVariant().toStringList().join(',')};
        };
        const QString tokyo = QStringLiteral("+09:00 Asia/Tokyo");
        QCOMPARE(row(0),
                 (QStringList{"VTODO", "電話", "2026-12-20T10:00:00" + tokyo, "", "", "", "", "", "山田", "-PT5M"}));
        QCOMPARE(row(1), (QStringList{"VTODO", "●見積, 送付", "2026-12-21", "", "", "", "1", "", "鈴木", ""}));
        QCOMPARE(field(c[1], "description"), QStringLiteral("部長に確認\n控えを取る"));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(row(2), (QStringList{"VTODO", "今日の件", today, "", "", "", "", "", "山田", ""}));
        QCOMPARE(row(3), (QStringList{"VTODO", "いつか", "", "", "", "", "", "PRIVATE", "山田", ""}));
        QCOMPARE(
            row(4),
            (QStringList{"VEVENT", "会議", "", "2026-12-23T13:30:00" + tokyo, "", "PT1H", "", "", "山田", "-PT5M"}));
        QCOMPARE(row(5), (QStringList{"VEVENT", "忘年会", "", "2026-12-24", "2026-12-25", "", "", "", "山田", ""}));

        // The same lists again: the same UIDs, so a subscriber updates, never doubles.
        QCOMPARE(f.run({QStringLiteral("--export-ics"), out}).exitCode, 0);
        const QList<QJsonObject> again = parsed(python_, out);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(field(again[i], "uid"), field(c[i], "uid"));
    }

    // A full list: one component per item, each UID its own.
    void thirtyThousandItems()
    {
        if (python_.isEmpty())
            QSKIP("no python3 with the icalendar module (scripts/install-deps.sh test installs python3-icalendar)");
        ExportFolders f;
        f.writeSettingsFile();
        QList<TodoItem> todos;
        for (int i = 0; i < 30000; ++i)
            todos << todo(i % 3 ? "2026/12/20" : "9999/99/99", i % 2 ? "10:15" : "99:99",
                          QStringLiteral("件%1").arg(i % 7000), QStringLiteral("山田"), 0, i % 5 == 0);
        f.writeList(f.todoPath(), todos);
        f.writeList(f.schedulePath(), QList<ScheduleItem>{});
        const QString out = f.root.filePath(QStringLiteral("all.ics"));
        QCOMPARE(f.run({QStringLiteral("--export-ics"), out}).exitCode, 0);
        const QList<QJsonObject> c = parsed(python_, out);
        QCOMPARE(c.size(), 30000);
        QSet<QString> uids;
        for (const QJsonObject& o : c)
            uids.insert(field(o, "uid"));
        QCOMPARE(uids.size(), 30000);
        QCOMPARE(field(c[29999], "summary"), QStringLiteral("件%1").arg(29999 % 7000));
    }

    // What cannot be exported is said on standard error, with a non-zero
    // status, and no file is left half written.
    void failures()
    {
        ExportFolders f;
        const QString out = f.root.filePath(QStringLiteral("x.ics"));
        Run r = f.run({QStringLiteral("--export-ics"), out});
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.standardError.contains(QStringLiteral("設定ファイル")), qPrintable(r.standardError));
        QVERIFY(!QFile::exists(out));

        f.writeSettingsFile();
        f.writeList(f.todoPath(), QList<TodoItem>{todo("2026/12/20", "10:00", QStringLiteral("電話"))});
        r = f.run({QStringLiteral("--export-ics"), f.root.filePath(QStringLiteral("no/such/folder/x.ics"))});
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.standardError.contains(QStringLiteral("フォルダがありません")), qPrintable(r.standardError));

        // A list another program is writing in place is not read half written.
        {
            HeldLock writer(f.todoPath(), QStringLiteral("ofd-write"));
            QVERIFY(writer.isHeld());
            r = f.run({QStringLiteral("--export-ics"), out});
            QVERIFY(r.exitCode != 0);
            QVERIFY2(r.standardError.contains(QStringLiteral("使用中")), qPrintable(r.standardError));
            QVERIFY(!QFile::exists(out));
        }
        QCOMPARE(f.run({QStringLiteral("--export-ics"), out}).exitCode, 0);   // a missing schedule list is empty
        QVERIFY(readBytes(out).contains("SUMMARY:電話"));
        // What is there is replaced whole.
        writeBytes(out, QByteArray(100000, 'x'));
        QCOMPARE(f.run({QStringLiteral("--export-ics"), out}).exitCode, 0);
        QVERIFY(readBytes(out).startsWith("BEGIN:VCALENDAR") && !readBytes(out).contains("xxx"));

        r = f.run({QStringLiteral("--export-icz"), out});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.standardError.contains(kUsage));
    }
};

PORUKA_TEST_MAIN(TestExportCommand)
#include "test_export_command.moc"
