// 「iCalendar に書き出す…」 from the presenter: the lists on display go into the
// file the user chose, a colleague's as shown (secret items masked, their
// memos from the colleague's folder); cancelled, nothing is written; a file
// that cannot be written is told.
#include "common/test_main.h"
#include "presenter_fixture.h"

#include <QFile>

namespace {

// Unfolds iCalendar continuation lines (CRLF followed by a space) before splitting, so a SUMMARY
// folded over several lines comes back whole. Splitting on '\n' leaves a trailing '\r', which
// trimmed() drops. Summaries are returned in file order, and an empty input gives an empty list.
QStringList summaries(const QByteArray& ics)
{
    QStringList out;
    // The copy is needed because replace() works in place and ics is const.
    for (const QByteArray& line : QByteArray(ics).replace("\r\n ", "").split('\n'))
        if (line.startsWith("SUMMARY:"))
            out << QString::fromUtf8(line.mid(8).trimmed());
    return out;
}

}   // namespace

class TestExportCalendar : public QObject {
    Q_OBJECT
private slots:
    void ownLists()
    {
        PresenterFixture f;
        f.writeOffice();
        QVERIFY(f.start());
        const QString out = f.root.filePath(QStringLiteral("own.ics"));
        // Each export takes one path from this queue as the save dialog's answer, so every call
        // needs its own enqueue.
        f.forms.savePaths.enqueue(out);
        const Redisplay d = f.presenter->exportCalendar();
        // The save dialog is asked exactly once, and the recorded kind and suggested name are
        // checked in full.
        QCOMPARE(f.forms.asked, QStringList{"save:ics poruka.ics"});
        QCOMPARE(d.status, QStringLiteral("iCalendar に書き出しました"));
        const QByteArray ics = readBytes(out);
        // The exact order is compared, so a change in how the lists are ordered in the file fails
        // here.
        QCOMPARE(summaries(ics), (QStringList{"一番", "二番", "三番", "会議", "忘年会"}));
        QVERIFY(ics.contains("DESCRIPTION:メモ11\r\n"));
        QVERIFY(ics.contains("X-WR-CALNAME:山田\r\n"));
        QVERIFY(f.ui.messages.isEmpty());

        // In 完了表示 the open lists are what a calendar wants.
        (void)f.presenter->toggleCompleted();
        // The second export writes over the same file. Its summaries are unchanged after
        // toggleCompleted, so 完了表示 does not change what is exported.
        f.forms.savePaths.enqueue(out);
        (void)f.presenter->exportCalendar();
        QCOMPARE(summaries(readBytes(out)), (QStringList{"一番", "二番", "三番", "会議", "忘年会"}));
    }

    void colleaguesListsAsShown()
    {
        PresenterFixture f;
        f.writeOffice();
        f.writeList(f.colleagueDir + "TODO.DAT",
                    QList<TodoItem>{
                        todo("2026/12/25", "09:00", QStringLiteral("同僚の件"), QStringLiteral("鈴木"), 5),
                        todo("2026/12/26", "09:00", QStringLiteral("人事の件"), QStringLiteral("鈴木"), 6, 0, true)});
        // This memo is filed under 6, the number passed to the second item, so the check on 67
        // proves its text is kept out of the file even though it exists on disk.
        writeBytes(memoPath(f.colleagueDir, 6), sjis(QStringLiteral("秘密のメモ\r\n")));
        QVERIFY(f.start());
        (void)f.presenter->showMember(1);
        const QString out = f.root.filePath(QStringLiteral("colleague.ics"));
        f.forms.savePaths.enqueue(out);
        (void)f.presenter->exportCalendar();
        const QByteArray ics = readBytes(out);
        // The secret item's summary is replaced by the mask text. The other item keeps its own
        // summary.
        QCOMPARE(summaries(ics), (QStringList{"同僚の件", "★★　ヒ・ミ・ツ　★★"}));
        QVERIFY(ics.contains("DESCRIPTION:同僚のメモ\r\n"));
        // Neither the secret memo nor the secret item's real summary appears anywhere in the file.
        QVERIFY(!ics.contains("秘密") && !ics.contains("人事"));
        QVERIFY(ics.contains("CLASS:PRIVATE"));
        QVERIFY(ics.contains("X-WR-CALNAME:鈴木\r\n"));
    }

    void cancelledOrNotWritable()
    {
        PresenterFixture f;
        f.writeOffice();
        QVERIFY(f.start());
        // This snapshot lets the test prove at the end that a failed export leaves the to-do file
        // unchanged.
        const QByteArray todoBytes = readBytes(f.todoPath());
        // No path is queued, so the fake dialog answers as a cancel.
        Redisplay d = f.presenter->exportCalendar();   // cancelled
        QVERIFY(d.status.isEmpty());
        QCOMPARE(QDir(f.root.path()).entryList(QDir::Files), QStringList{});

        // The folder "gone" does not exist, so writing the file must fail.
        f.forms.savePaths.enqueue(f.root.filePath(QStringLiteral("gone/x.ics")));
        d = f.presenter->exportCalendar();
        QVERIFY(d.status.isEmpty());
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.messageTexts()[0].startsWith(QStringLiteral("iCalendar に書き出せませんでした。\n")),
                 qPrintable(f.ui.messageTexts()[0]));
        QVERIFY(f.ui.messageTexts()[0].contains(QStringLiteral("フォルダがありません")));
        QCOMPARE(readBytes(f.todoPath()), todoBytes);
    }
};

PORUKA_TEST_MAIN(TestExportCalendar)
#include "test_export_calendar.moc"
