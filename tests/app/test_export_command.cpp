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
#include <QRegularExpression>
#include <QStandardPaths>

#include <numeric>

namespace {

// `exitCode` stays -1 when the program crashed or was killed.
struct Run {
    int exitCode = -1;
    QString standardError;
};

// A python3 that has the icalendar module, or nothing.
QString pythonWithIcalendar()
{
    // Tries `python3` on PATH first, then `/usr/bin/python3`, waiting up to 30 s for each.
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
        // `PORUKA_PROGRAM` is the built program; execute permission for the user is added after
        // the copy.
        QFile::copy(QStringLiteral(PORUKA_PROGRAM), program);
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeUser);
    }

    Run run(const QStringList& arguments) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With no display variables and no platform forced, the run shows the export needs no
        // window system.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(v));
        // A fixed zone makes timed items come out as `+09:00 Asia/Tokyo` in the expected rows
        // below.
        env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        // After two minutes the program is killed; a killed process ends with a crash status, so
        // the run reports -1.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardError())};
    }
};

// The helper script prints one JSON object per calendar component, one per line; empty lines are
// skipped.
QList<QJsonObject> parsed(const QString& python, const QString& file)
{
    QProcess p;
    p.start(python, {QStringLiteral(PORUKA_SOURCE_DIR "/tests/app/ics_summary.py"), file});
    // Five minutes, enough for the 30000-item file.
    p.waitForFinished(300000);
    // A failing script only logs its error here; the caller's count check then fails.
    if (p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    QList<QJsonObject> out;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

// A missing or non-string field reads as an empty string.
QString field(const QJsonObject& o, const char* name) { return o.value(QLatin1String(name)).toString(); }

}   // namespace

class TestExportCommand : public QObject {
    Q_OBJECT
    QString python_;
    QString pdftotext_;

private slots:
    // An empty path makes the tests that need the tool skip instead of fail.
    void initTestCase()
    {
        python_ = pythonWithIcalendar();
        pdftotext_ = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    }

    void parsing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("file");
        // Qt's own options such as `-platform` still mean the window; an unknown `--export-`
        // spelling is refused rather than opening the window.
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
        // An error text is set exactly when the command line is refused.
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
        // Its 7 matches the `memoPath` number below; that memo's text becomes this item's
        // description (row 1), and `JYUYO` gives priority 1.
        TodoItem important = todo("2026/12/21", "99:99", QStringLiteral("●見積, 送付"), QStringLiteral("鈴木"), 7);
        important.important = Field("JYUYO");
        // The third item's all-zero date exports as today's date; the fourth, with no date, is
        // exported without a due date and marked private.
        f.writeList(
            f.todoPath(),
            QList<TodoItem>{todo("2026/12/20", "10:00", QStringLiteral("電話"), QStringLiteral("山田"), 0, 1),
                            important, todo("0000/00/00", "00:00", QStringLiteral("今日の件")),
                            todo("9999/99/99", "99:99", QStringLiteral("いつか"), QStringLiteral("山田"), 0, 0, true)});
        f.writeList(
            f.schedulePath(),
            QList<ScheduleItem>{schedule("2026/12/23", "13:30", QStringLiteral("会議"), QStringLiteral("山田"), 0, 1),
                                schedule("2026/12/24", "99:99", QStringLiteral("忘年会"))});
        // The memo is stored as Shift-JIS with CRLF and read back as LF lines.
        writeBytes(memoPath(f.dataDir, 7), sjis(QStringLiteral("部長に確認\r\n控えを取る\r\n")));
        // The lists' bytes are kept to prove the export leaves them unchanged.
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
        // After removing CRLF pairs, no bare LF may remain, so every line ends in CRLF.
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
        // A timed item gets a zoned due time and a five-minute alarm; `99:99` items (row 1) get a
        // date only and no alarm.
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
        // An all-day event ends on the following day: 12/24 runs to 12/25.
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
        // A third are undated, half untimed, and summaries repeat every 7000, so UIDs cannot come
        // from the summary alone.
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
        // Order is kept to the end: item 29999 is `件1999`.
        QCOMPARE(field(c[29999], "summary"), QStringLiteral("件%1").arg(29999 % 7000));
    }

    // The PDF read back as text: the header, and every item's date, time and
    // content in the order shown, on one line each.
    void pdfText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("longEvery");   // every so many a content that wraps; 0 none
        // `longEvery` 7 makes items 0, 7, 14 and so on long enough to wrap.
        QTest::newRow("a few") << 3 << 0;
        QTest::newRow("300") << 300 << 0;
        QTest::newRow("300, some wrapping") << 300 << 7;
        QTest::newRow("empty lists") << 0 << 0;
    }
    void pdfText()
    {
        QFETCH(int, count);
        QFETCH(int, longEvery);
        if (pdftotext_.isEmpty())
            QSKIP("no pdftotext (scripts/install-deps.sh test installs poppler-utils)");
        ExportFolders f;
        f.writeSettingsFile();
        // Three lines or so: a row that must not be split.
        const QString longTail = QStringLiteral("、会議室の予約と資料の印刷と出席者への連絡を忘れずに").repeated(3) +
            QStringLiteral("（終）");
        QList<TodoItem> todos;
        for (int i = 0; i < count; ++i)
            todos << todo(QStringLiteral("2026/12/%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).toLatin1(),
                          i % 2 ? "10:15" : "99:99",
                          QStringLiteral("件%1").arg(i) + (longEvery && i % longEvery == 0 ? longTail : QString()),
                          QStringLiteral("山田"));
        f.writeList(f.todoPath(), todos);
        f.writeList(
            f.schedulePath(),
            QList<ScheduleItem>{schedule("2026/12/23", "13:30", QStringLiteral("会議"), QStringLiteral("鈴木"))});
        const QString out = f.root.filePath(QStringLiteral("予定.pdf"));
        const Run r = f.run({QStringLiteral("--export-pdf"), out});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.standardError.isEmpty(), qPrintable(r.standardError));

        QProcess p;
        p.start(pdftotext_,
                {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), out, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
        // `-layout` keeps each row on one text line; NFKC folds the font's radical glyphs and
        // full-width brackets, so `（終）` reads `(終)`. Pages end in a form feed, which leaves an
        // empty piece after the last page.
        QStringList pages = QString::fromUtf8(p.readAllStandardOutput())
                                .normalized(QString::NormalizationForm_KC)
                                .split(QLatin1Char('\f'));
        if (pages.last().trimmed().isEmpty())
            pages.removeLast();
        const int n = int(pages.size());
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
        // Each item as the grid shows it, and the rows each page holds. (The
        // text is compared in its compatibility form: the CJK font maps some
        // ideographs' glyphs back to their radicals, 山 to ⼭, say.)
        QStringList expected;
        for (int i = 0; i < count; ++i)
            expected << QStringLiteral("2026/12/%1 %2 件%3")
                            .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                            .arg(i % 2 ? QStringLiteral("10:15") : QString())
                            .arg(i)
                            .simplified();
        expected << QStringLiteral("2026/12/23 13:30 会議");
        QList<int> perPage;
        qsizetype next = 0;
        for (int k = 0; k < n; ++k) {
            const QStringList lines = pages[k].split(QLatin1Char('\n'));
            // With spaces removed, the header begins with the person and today's date and ends
            // with `page/pages`, such as `2/6`.
            const QString header = lines.value(0).simplified().remove(QLatin1Char(' '));
            QVERIFY2(header.startsWith(QStringLiteral("山田") + today) &&
                         header.endsWith(QStringLiteral("%1/%2").arg(k + 1).arg(n)),
                     qPrintable(lines.value(0)));
            int rows = 0;
            // Each long item's start `件N、` and its closing `(終)` must fall on the same page.
            QVERIFY2(pages[k].count(QRegularExpression(QStringLiteral("件\\d+、"))) ==
                         pages[k].count(QStringLiteral("(終)")),
                     qPrintable(QStringLiteral("a row split at the foot of page %1").arg(k + 1)));
            for (const QString& line : lines.mid(1)) {
                const QString text = line.simplified();
                if (text.isEmpty())
                    continue;
                ++rows;
                const QString& e = expected.value(next);
                // A line matches only if more text follows and the next character is not a digit,
                // so `件1` does not match `件10`.
                if (next < expected.size() && text.startsWith(e) && text.size() > e.size() &&
                    !text.at(e.size()).isDigit())
                    ++next;
            }
            perPage << rows;
        }
        // Each expected row was found, in order.
        QCOMPARE(next, expected.size());   // every item, in order
        // The fonts travel with the file: a reader without them shows the same.
        if (const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts")); !pdffonts.isEmpty()) {
            QProcess fonts;
            fonts.start(pdffonts, {out});
            QVERIFY(fonts.waitForFinished(60000) && fonts.exitCode() == 0);
            const QStringList rows = QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'));
            int listed = 0;
            // Skips the two header lines. The embedded column is read as the fifth field from the
            // end, because the type column can hold spaces.
            for (const QString& row : rows.mid(2)) {
                const QStringList columns = row.simplified().split(QLatin1Char(' '));
                if (columns.size() < 6)
                    continue;
                ++listed;
                QVERIFY2(columns[columns.size() - 5] == QStringLiteral("yes"), qPrintable(row));
            }
            QVERIFY(listed > 0);
        }
        // Full pages but the last, and no more of them than the lines need.
        const int lines = std::accumulate(perPage.begin(), perPage.end(), 0);
        if (!longEvery) {
            for (int k = 0; k + 1 < n; ++k)
                QCOMPARE(perPage[k], perPage[0]);
            // Pages are the ceiling of rows over rows per page: 301 rows at 55 a page give
            // (301+54)/55 = 6.
            QCOMPARE(n, std::max(1, (lines + perPage[0] - 1) / perPage[0]));
        }
        if (count == 300 && !longEvery)
            QVERIFY2(perPage[0] >= 40 && perPage[0] <= 70, "an A4 page at this size holds 40 to 70 lines");
        if (count == 0)
            QCOMPARE(n, 1);
    }

    // What cannot be exported is said on standard error, with a non-zero
    // status, and no file is left half written.
    void failures_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("start");   // how a whole file begins
        QTest::newRow("iCalendar") << "--export-ics" << QByteArray("BEGIN:VCALENDAR");
        QTest::newRow("PDF") << "--export-pdf" << QByteArray("%PDF-");
    }
    void failures()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, start);
        // No settings file has been written yet, so the export must fail and name it.
        ExportFolders f;
        const QString out = f.root.filePath(QStringLiteral("x.out"));
        Run r = f.run({option, out});
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.standardError.contains(QStringLiteral("設定ファイル")), qPrintable(r.standardError));
        QVERIFY(!QFile::exists(out));

        f.writeSettingsFile();
        f.writeList(f.todoPath(), QList<TodoItem>{todo("2026/12/20", "10:00", QStringLiteral("電話"))});
        r = f.run({option, f.root.filePath(QStringLiteral("no/such/folder/x.out"))});
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.standardError.contains(QStringLiteral("フォルダがありません")), qPrintable(r.standardError));

        // A list another program is writing in place is not read half written.
        {
            HeldLock writer(f.todoPath(), QStringLiteral("ofd-write"));
            QVERIFY(writer.isHeld());
            r = f.run({option, out});
            QVERIFY(r.exitCode != 0);
            QVERIFY2(r.standardError.contains(QStringLiteral("使用中")), qPrintable(r.standardError));
            QVERIFY(!QFile::exists(out));
        }
        // Runs after the lock is released at the end of the block.
        QCOMPARE(f.run({option, out}).exitCode, 0);   // a missing schedule list is empty
        QVERIFY(readBytes(out).startsWith(start));
        // What is there is replaced whole.
        writeBytes(out, QByteArray(100000, 'x'));
        QCOMPARE(f.run({option, out}).exitCode, 0);
        QVERIFY(readBytes(out).startsWith(start) && !readBytes(out).contains("xxx"));

        // An unknown option ends with status 2 and the usage text.
        r = f.run({QStringLiteral("--export-icz"), out});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.standardError.contains(kUsage));
    }
};

PORUKA_TEST_MAIN(TestExportCommand)
#include "test_export_command.moc"
