// Trips to the data folder, which is often a shared drive where each call is
// a round trip: counted through the file layer's seam for what a user does
// most, with two full lists.
#include "common/file_calls_watch.h"
#include "common/test_main.h"
#include "copy_commands.h"
#include "presenter_fixture.h"

namespace {

template <class T> QList<T> fullList()
{
    QList<T> items;
    items.reserve(ItemList<T>::kCapacity);
    for (int i = 0; i < ItemList<T>::kCapacity; ++i) {
        T item;
        static_cast<OpenItem&>(item) = static_cast<const OpenItem&>(
            todo("2026/12/24", "10:00", QStringLiteral("件%1").arg(i), QStringLiteral("山田"), 0, 0, i % 7 == 0));
        items << item;
    }
    return items;
}

struct FullOffice : PresenterFixture {
    FullOffice()
    {
        writeSettingsFile(20);
        writeList(todoPath(), fullList<TodoItem>());
        writeList(schedulePath(), fullList<ScheduleItem>());
        writeList(colleagueDir + "todo.dat", fullList<TodoItem>());
        writeList(colleagueDir + "SCHE.DAT", fullList<ScheduleItem>());
    }
    QByteArray data() const { return QFile::encodeName(dataDir); }
};

int countOf(const FileCallsWatch& watch, const QByteArray& folder, FileCall call)
{
    int n = 0;
    for (const FileCallsWatch::Call& c : watch.calls())
        n += c.path.startsWith(folder) && c.call == call;
    return n;
}

}   // namespace

class TestTrips : public QObject {
    Q_OBJECT
private slots:
    // Start and quit with nothing changed: the lists are read, never written,
    // and no lock is taken.
    void startAndQuitWithNothingChanged()
    {
        FullOffice f;
        const QByteArray todos = readBytes(f.todoPath());
        const QByteArray schedules = readBytes(f.schedulePath());
        const FileCallsWatch watch;
        QVERIFY(f.start());
        QVERIFY(f.presenter->quit());
        const int calls = watch.callsIn(f.data());
        qInfo("start and quit: %d calls on the data folder", calls);
        QVERIFY2(calls <= 24, qPrintable(QString::number(calls)));
        QCOMPARE(countOf(watch, f.data(), FileCall::Create), 0);
        QCOMPARE(countOf(watch, f.data(), FileCall::Rename), 0);
        QCOMPARE(readBytes(f.todoPath()), todos);
        QCOMPARE(readBytes(f.schedulePath()), schedules);
        QCOMPARE(f.store().todos.count(), ItemList<TodoItem>::kCapacity);
    }

    // The look every two seconds, nothing changed: one stat per list.
    void idleLook()
    {
        FullOffice f;
        QVERIFY(f.start());
        for (int look = 0; look < 3; ++look) {
            f.time.advanceSecs(2);
            const FileCallsWatch watch;
            (void)f.presenter->followFiles();
            QCOMPARE(watch.callsIn(f.data()), 2);
            QCOMPARE(countOf(watch, f.data(), FileCall::Stat), 2);
        }
    }

    // A new memo number where ten thousand memo files lie: claimed by its
    // file, with no listing of the folder.
    void newMemoNumberAmongManyMemos()
    {
        PresenterFixture f;
        f.writeOffice();
        for (int n = 21; n < 10021; ++n)
            writeBytes(memoPath(f.dataDir, n), "m\r\n");
        QVERIFY(f.start());
        const FileCallsWatch watch;
        QCOMPARE(runCopyCommand({*f.presenter, f.forms, f.time}, {"add", "todo", "新件", "メモ"}), QString());
        QCOMPARE(readMemo(memoPath(f.dataDir, 10021)).text, QStringLiteral("メモ"));
        // The lock folder beside the list is listed (its one mark); the data folder never.
        for (const FileCallsWatch::Call& c : watch.calls())
            QVERIFY2(c.call != FileCall::List || c.path.endsWith(".~lock"), c.path.constData());
    }

    // The item whose memo the panel shows is deleted (or completed): its memo
    // file is no longer followed, the looks after touch only the lists.
    void memoOfADeletedItemNotFollowed_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("削除") << QStringLiteral("delete");
        QTest::newRow("完了") << QStringLiteral("complete");
    }
    void memoOfADeletedItemNotFollowed()
    {
        QFETCH(QString, command);
        PresenterFixture f;
        f.writeOffice();
        QVERIFY(f.start());
        const int row = copy_commands::rowOf(*f.presenter, ListChoice::Todo, QStringLiteral("一番"));
        (void)f.presenter->select(ListChoice::Todo, row);
        QVERIFY(f.presenter->memoText().contains(QStringLiteral("メモ11")));
        QCOMPARE(runCopyCommand({*f.presenter, f.forms, f.time}, {command, "todo", "一番"}), QString());
        const QByteArray memo = QFile::encodeName(memoPath(f.dataDir, 11));
        for (int look = 0; look < 3; ++look) {
            f.time.advanceSecs(2);
            const FileCallsWatch watch;
            (void)f.presenter->followFiles();
            QCOMPARE(watch.callsIn(memo), 0);
            QCOMPARE(watch.callsIn(QFile::encodeName(f.dataDir)), 2);
        }
    }

    // A colleague's two lists shown.
    void colleagueShown()
    {
        FullOffice f;
        QVERIFY(f.start());
        const FileCallsWatch watch;
        (void)f.presenter->showMember(1);
        QCOMPARE(f.presenter->view(), View::Member);
        QCOMPARE(f.store().memberTodos.count(), ItemList<TodoItem>::kCapacity);
        const int calls = watch.callsIn(QFile::encodeName(f.colleagueDir));
        qInfo("a colleague's two lists: %d calls", calls);
        QVERIFY2(calls <= 15, qPrintable(QString::number(calls)));
        QVERIFY(f.ui.messages.isEmpty());
    }
};

PORUKA_TEST_MAIN(TestTrips)
#include "test_trips.moc"
