/*
 * Exercises how the next alarm is chosen and what happens when it goes off. `choose` and
 * `todayWithoutLeadingZeros` call `chooseAlarm` directly on an `ItemStore`, with today passed in
 * as "2026/12/10". The window tests write the lists, start a `MainFormFixture`, move its fake
 * clock with `f.time.set`, and then fire `CurTime1_Alarm` or `tick`. They check which alarm time
 * is armed on `CurTime1`, the notice the presenter keeps, and what `f.ui` recorded. Dialogs are
 * answered by scripts queued with `onDialog`, one script per dialog shown. "23:59" is the alarm
 * time the tests expect when nothing is left to arm.
 */
#include "common/test_main.h"
#include "main_form_fixture.h"

#include "entry/f_kinyu.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "presentation/alarm_choice.h"
#include "ui/clock.h"

namespace {

// "date|time|alarm|content" per item.
template <class T> void addItems(ItemList<T>& list, const QStringList& rows)
{
    // Each row must hold at least four '|'-separated fields, because f[3] is read without a check.
    // The alarm field goes through toInt, so "0" and "1" become the numbers the chooser tests.
    for (const QString& row : rows) {
        const QStringList f = row.split(QLatin1Char('|'));
        T item;
        item.date = Field(f[0]);
        item.time = Field(f[1]);
        item.alarm = Field::number(f[2].toInt());
        item.content = Field(f[3]);
        // The person is the same for every item, so only the content tells the chosen item apart
        // in the checks.
        item.person = Field(QStringLiteral("山田"));
        list.append(item);
    }
}

// The day defaults to the tests' today, 2026/12/10; newDayArmsItsFirstAlarm passes 11 for the next
// morning.
QDateTime at(int h, int m, int day = 10) { return QDateTime(QDate(2026, 12, day), QTime(h, m)); }

// Reads one of the notice's line edits by object name; noticeThenNextAlarm reads Text1 to Text4,
// which hold date, time, content and person.
QString text(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(QLatin1String(name))->text(); }

}   // namespace

class TestAlarm : public QObject {
    Q_OBJECT
private slots:
    // The alarm rings five minutes before an item: 15:00 gives 14:55. When sameMinute is true the
    // current minute may itself be chosen; when it is false, only later minutes may be.
    void choose_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("sameMinute");
        QTest::addColumn<QStringList>("todos");
        QTest::addColumn<QStringList>("schedules");
        QTest::addColumn<QString>("alarm");
        QTest::addColumn<QString>("chosen");   // content of the notice; empty: none chosen
        const QString today = QStringLiteral("2026/12/10|");
        // Prefixes today's date, so a row here only gives time|alarm|content.
        const auto item = [&](const char* rest) { return today + QString::fromUtf8(rest); };

        QTest::newRow("15:00 seen at 14:50 rings at 14:55")
            << "14:50" << true << QStringList{} << QStringList{item("15:00|1|会議")} << "14:55"
            << "会議";
        QTest::newRow("registered at 14:55 for 15:00: chosen at once")
            << "14:55" << true << QStringList{} << QStringList{item("15:00|1|会議")} << "14:55"
            << "会議";
        // At 14:55 with sameMinute false, 会議's 14:55 is excluded. The next candidate is 次 at
        // 15:01, which gives 14:56.
        QTest::newRow("from the alarm event: later minutes only")
            << "14:55" << false << QStringList{} << QStringList{item("15:00|1|会議"), item("15:01|1|次")} << "14:56"
            << "次";
        // 15:00's alarm minute 14:55 is before now, so nothing is chosen and the clock falls back
        // to 23:59.
        QTest::newRow("moment already past")
            << "15:00" << true << QStringList{item("15:00|1|x")} << QStringList{} << "23:59"
            << "";
        QTest::newRow("no time 99:99 never rings")
            << "10:00" << true << QStringList{item("99:99|1|x")} << QStringList{item("99:99|1|y")} << "23:59"
            << "";
        QTest::newRow("00:00 never rings, even at midnight")
            << "00:00" << true << QStringList{"0000/00/00|00:00|1|x"} << QStringList{item("00:00|1|y")} << "23:59"
            << "";
        QTest::newRow("alarm 0 never rings")
            << "10:00" << true << QStringList{item("15:00|0|x")} << QStringList{item("16:00|0|y")} << "23:59"
            << "";
        QTest::newRow("ToDo beats schedule at the same minute")
            << "10:00" << true << QStringList{item("15:00|1|T")} << QStringList{item("15:00|1|S")} << "14:55"
            << "T";
        QTest::newRow("first of two at the same minute")
            << "10:00" << true << QStringList{} << QStringList{item("15:00|1|S1"), item("15:00|1|S2")} << "14:55"
            << "S1";
        QTest::newRow("earliest wins across the lists")
            << "10:00" << true << QStringList{item("16:00|1|T"), item("15:40|1|T2")}
            << QStringList{item("15:30|1|S"), item("17:00|1|S2")} << "15:25"
            << "S";
        // Tomorrow's 16:00 still sets the alarm at 15:55. noticeThenNextAlarm shows that no notice
        // follows when that minute comes.
        QTest::newRow("another day's item counts too")
            << "15:00" << true << QStringList{} << QStringList{"2026/12/11|16:00|1|明日"} << "15:55"
            << "明日";
        // Five minutes before 00:03 would fall on the evening before. The alarm stays at 00:00
        // instead of 23:58.
        QTest::newRow("00:03 rings at 00:00, not the evening before")
            << "00:00" << true << QStringList{item("00:03|1|深夜")} << QStringList{} << "00:00"
            << "深夜";
        QTest::newRow("nothing to arm") << "10:00" << true << QStringList{} << QStringList{} << "23:59"
                                        << "";
        QTest::newRow("another day's item does not hide today's at the same minute")
            << "10:00" << true << QStringList{"2026/12/11|15:00|1|明日", "2026/12/09|15:00|1|昨日"}
            << QStringList{item("15:00|1|今日")} << "14:55"
            << "今日";
        QTest::newRow("today's first of several at the minute")
            << "10:00" << true << QStringList{"2026/12/11|15:00|1|明日", item("15:00|1|今日1")}
            << QStringList{item("15:00|1|今日2")} << "14:55"
            << "今日1";
    }
    void choose()
    {
        QFETCH(QString, now);
        QFETCH(bool, sameMinute);
        QFETCH(QStringList, todos);
        QFETCH(QStringList, schedules);
        QFETCH(QString, alarm);
        QFETCH(QString, chosen);
        ItemStore store;
        addItems(store.todos, todos);
        addItems(store.schedules, schedules);
        const AlarmChoice choice = chooseAlarm(store, now, sameMinute, QStringLiteral("2026/12/10"));
        QCOMPARE(choice.alarmTime, alarm);
        // An empty `chosen` means no notice is expected; otherwise the notice's content must
        // match.
        QCOMPARE(choice.notice.has_value(), !chosen.isEmpty());
        if (choice.notice)
            QCOMPARE(choice.notice->content, chosen);
    }

    // A date written without its leading zeros is still today's.
    void todayWithoutLeadingZeros()
    {
        ItemStore store;
        // "2026/01/15" comes first but is not today. "2026/1/5" must match today "2026/01/05" even
        // without its zeros.
        addItems(store.todos, {"2026/01/15|15:00|1|別の日", "2026/1/5|15:00|1|今日"});
        const AlarmChoice choice = chooseAlarm(store, QStringLiteral("10:00"), true, QStringLiteral("2026/01/05"));
        QVERIFY(choice.notice);
        QCOMPARE(choice.notice->content, QStringLiteral("今日"));
    }

    // At 14:55 the notice shows the 15:00 item. An alarm that came due while it
    // was open (打合せ at 14:56) follows as soon as it is closed, then the next
    // alarm is armed among the later minutes.
    void noticeThenNextAlarm()
    {
        MainFormFixture f;
        f.writeSettingsFile();
        // 電話 is dated the 11th. It is only reached after both of today's items are done.
        f.writeList(f.dataDir + kTodoFileName,
                    QList<TodoItem>{todo("2026/12/11", "16:00", QStringLiteral("電話"), QStringLiteral("佐藤"), 0, 1)});
        f.writeList(f.dataDir + kScheduleFileName,
                    QList<ScheduleItem>{
                        schedule("2026/12/10", "15:00", QStringLiteral("●会議"), QStringLiteral("山田"), 0, 1),
                        schedule("2026/12/10", "15:01", QStringLiteral("打合せ"), QStringLiteral("山田"), 0, 1)});
        QVERIFY(f.start());
        Main_Form& form = *f.form;
        // Armed at start-up for 会議 at 15:00.
        QCOMPARE(form.CurTime1->alarmTime(), QStringLiteral("14:55"));
        QVERIFY(form.CurTime1->alarmEnabled());

        f.time.set(at(14, 55));
        bool switchedOff = false;
        QList<QStringList> shown;
        // Records whether the clock's alarm was switched off while the notice was open, and the
        // four fields shown. It then moves the clock to 14:57, so 打合せ's 14:56 comes due before the
        // notice is closed.
        const auto acknowledge = [&](QDialog& d) {
            switchedOff = !form.CurTime1->alarmEnabled();
            shown.append({text(d, "Text1"), text(d, "Text2"), text(d, "Text3"), text(d, "Text4")});
            f.time.set(at(14, 57));   // the user reads it for a while
            d.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            return d.result();
        };
        // Two scripts are queued, one for each notice expected from a single alarm event.
        f.ui.onDialog(QStringLiteral("F_Alarm"), acknowledge);
        f.ui.onDialog(QStringLiteral("F_Alarm"), acknowledge);
        form.CurTime1_Alarm();
        QCOMPARE(f.ui.dialogsShown, (QStringList{"F_Alarm", "F_Alarm"}));
        QVERIFY(switchedOff);
        QCOMPARE(
            shown,
            (QList<QStringList>{{"2026/12/10", "15:00", "●会議", "山田"}, {"2026/12/10", "15:01", "打合せ", "山田"}}));
        // One beep per notice shown.
        QCOMPARE(f.ui.beeps, 2);
        // Not 会議 again: the next is tomorrow's 電話 at 15:55.
        QCOMPARE(form.CurTime1->alarmTime(), QStringLiteral("15:55"));
        QCOMPARE(form.presenter().alarmNotice()->content, QStringLiteral("電話"));
        QVERIFY(form.CurTime1->alarmEnabled());

        // 電話 is tomorrow's: at 15:55 nothing is shown and nothing is left to arm.
        f.time.set(at(15, 55));
        // The notice is only shown for an item dated today, so 電話 (the 11th) gives no dialog. With
        // nothing later, the clock is armed at 23:59.
        form.CurTime1_Alarm();
        QCOMPARE(f.ui.dialogsShown.size(), 2);
        QCOMPARE(form.CurTime1->alarmTime(), QStringLiteral("23:59"));
        QVERIFY(form.CurTime1->alarmEnabled());
    }

    // At 23:59 with nothing chosen, the notice kept from earlier (dated today) is stale.
    void nothingShownAt2359()
    {
        MainFormFixture f;
        f.writeSettingsFile();
        f.writeList(f.dataDir + kTodoFileName, QList<TodoItem>{});
        f.writeList(
            f.dataDir + kScheduleFileName,
            QList<ScheduleItem>{schedule("2026/12/10", "15:00", QStringLiteral("会議"), QStringLiteral("山田"), 0, 1)});
        QVERIFY(f.start());
        f.time.set(at(14, 55));
        f.form->CurTime1_Alarm();
        QCOMPARE(f.ui.dialogsShown.size(), 1);
        QCOMPARE(f.form->CurTime1->alarmTime(), QStringLiteral("23:59"));
        // The presenter still keeps 会議 as its notice after showing it.
        QCOMPARE(f.form->presenter().alarmNotice()->date, QStringLiteral("2026/12/10"));

        f.time.set(at(23, 59));
        // This minute is the 23:59 fallback; it must not show the kept notice again.
        f.form->CurTime1_Alarm();
        QCOMPARE(f.ui.dialogsShown.size(), 1);
        QCOMPARE(f.form->CurTime1->alarmTime(), QStringLiteral("23:59"));
        QVERIFY(f.form->CurTime1->alarmEnabled());
    }

    // Registering in the minute a notice went off must not choose that minute
    // again: the clock would not ring it twice and the later alarms would wait.
    void rearmingInTheMinuteThatRangKeepsLaterAlarms()
    {
        MainFormFixture f;
        f.writeSettingsFile();
        f.writeList(f.dataDir + kTodoFileName,
                    QList<TodoItem>{todo("2026/12/10", "15:00", QStringLiteral("A"), QStringLiteral("山田"), 0, 1),
                                    todo("2026/12/10", "16:00", QStringLiteral("B"), QStringLiteral("山田"), 0, 1)});
        QVERIFY(f.start());
        QCOMPARE(f.form->CurTime1->alarmTime(), QStringLiteral("14:55"));
        f.time.set(at(14, 55));
        f.form->CurTime1_Alarm();
        // After A was shown at 14:55, the clock moved on to B at 15:55.
        QCOMPARE(f.form->CurTime1->alarmTime(), QStringLiteral("15:55"));
        // A registration in that minute re-arms the clock.
        f.ui.onDialog(QStringLiteral("F_kinyu"), [](QDialog& d) {
            auto& k = static_cast<F_kinyu&>(d);
            k.op_kigennasi->click();
            k.T_naiyo->setText(QStringLiteral("C"));
            k.Command25->click();
            return d.result();
        });
        f.form->CSCalendar1_Click();
        QCOMPARE(f.ui.dialogsShown.last(), QStringLiteral("F_kinyu"));
        QCOMPARE(f.form->CurTime1->alarmTime(), QStringLiteral("15:55"));
        QCOMPARE(f.form->presenter().alarmNotice()->content, QStringLiteral("B"));
    }

    // Left running overnight, the window arms the new day's first alarm by itself.
    void newDayArmsItsFirstAlarm()
    {
        MainFormFixture f;
        f.writeSettingsFile();
        f.writeList(f.dataDir + kTodoFileName,
                    QList<TodoItem>{todo("2026/12/11", "09:00", QStringLiteral("朝一"), QStringLiteral("山田"), 0, 1)});
        // Started at 23:50: tomorrow's 09:00 gives 08:55, which is already past today, so the
        // first tick arms 23:59.
        f.time.set(at(23, 50));
        QVERIFY(f.start());
        f.form->CurTime1->tick();
        QCOMPARE(f.form->CurTime1->alarmTime(), QStringLiteral("23:59"));

        // The first tick of the new day re-arms the clock to 08:55. The tick at 08:55 then shows
        // the notice, because the item is now dated today.
        f.time.set(at(0, 0, 11));
        f.form->CurTime1->tick();
        QCOMPARE(f.form->CurTime1->alarmTime(), QStringLiteral("08:55"));
        f.time.set(at(8, 55, 11));
        f.form->CurTime1->tick();
        QCOMPARE(f.ui.dialogsShown, QStringList{QStringLiteral("F_Alarm")});
    }

    // A window the user is not looking at gets a desktop notification beside
    // the notice; a minimised one does not take the notice down with it.
    void noticeReachesAnUnseenWindow_data()
    {
        // notified: a desktop notification is expected beside the dialog. parented: the notice's
        // parent widget is the main form.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("notified");
        QTest::addColumn<bool>("parented");
        QTest::newRow("in front") << "active" << false << true;
        QTest::newRow("behind another window") << "inactive" << true << true;
        QTest::newRow("minimised") << "minimised" << true << false;
        QTest::newRow("hidden") << "hidden" << true << true;
    }

    void noticeReachesAnUnseenWindow()
    {
        QFETCH(QString, state);
        QFETCH(bool, notified);
        QFETCH(bool, parented);
        MainFormFixture f;
        f.writeSettingsFile();
        f.writeList(f.dataDir + kScheduleFileName,
                    QList<ScheduleItem>{
                        schedule("2026/12/10", "15:00", QStringLiteral("●会議"), QStringLiteral("山田"), 0, 1)});
        QVERIFY(f.start());
        Main_Form& form = *f.form;
        // `other` takes the activation in the "inactive" case, so the form is shown but not in
        // front.
        QWidget other;
        // In the "hidden" case the form is never shown.
        if (state != QLatin1String("hidden")) {
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
        }
        if (state == QLatin1String("active")) {
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
        } else if (state == QLatin1String("inactive")) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else if (state == QLatin1String("minimised")) {
            form.showMinimized();
            QTRY_VERIFY(form.isMinimized());
        }

        QWidget* parent = nullptr;
        bool onTop = false;
        // The script only records the dialog's parent and flags, then accepts it without clicking
        // anything.
        f.ui.onDialog(QStringLiteral("F_Alarm"), [&](QDialog& d) {
            parent = d.parentWidget();
            onTop = d.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            return int(QDialog::Accepted);
        });
        f.time.set(at(14, 55));
        form.CurTime1_Alarm();
        QCOMPARE(f.ui.dialogsShown, QStringList{QStringLiteral("F_Alarm")});
        // The notice stays on top in every state.
        QVERIFY(onTop);
        QCOMPARE(parent == &form, parented);
        // The notification text is a heading line, then date and time, then the content.
        QCOMPARE(f.ui.notices,
                 notified ? QStringList{QStringLiteral("★★　お邪魔します　★★\n2026/12/10 15:00\n●会議")}
                          : QStringList{});
    }
};

PORUKA_TEST_MAIN(TestAlarm)
#include "test_alarm.moc"
