// The presenter with the core and Qt Core only: no widget library is linked
// into this program, so a call the presentation layer made into one would not
// link. A first start, a command refused for want of a choice, and a quit.
#include "common/temp_files.h"
#include "common/test_main.h"

#include "presentation/forms.h"
#include "presentation/presenter.h"
#include "presentation/time_source.h"
#include "presentation/ui_seam.h"
#include "store/file_access.h"
#include "store/settings_file.h"

#include <QTemporaryDir>

namespace {

// Records each message and always answers Ok. setBusy counts up and down, so a count of 0 at the
// end means every busy call was undone.
class PlainUi final : public Ui {
public:
    MsgAnswer message(QWidget*, const QString& text, MsgButtons, MsgIcon, const QString&) override
    {
        messages << text;
        return MsgAnswer::Ok;
    }
    void beep() override { }
    bool openWithShell(const QString&) override { return false; }
    bool editMemo(const QString&) override { return false; }
    int runModal(QDialog&) override { return 0; }
    void notify(QWidget*, const QString&, const QString&) override { }
    void yieldToEvents() override { }
    void setBusy(bool on) override
    {
        busy += on ? 1 : -1;
        everBusy = everBusy || on;
    }

    QStringList messages;
    int busy = 0;
    bool everBusy = false;
};

// Every form declines except ownSettings, which returns the own field, so a test chooses whether
// the first start is accepted or cancelled.
class PlainForms final : public Forms {
public:
    EntryChanges entry(EntryContext) override { return {}; }
    bool confirm(ItemQuestion, ListKind, const ItemTexts&) override { return false; }
    std::optional<OwnEntry> ownSettings(const AppSettings&) override { return own; }
    std::vector<MemberEntry> member(const AppSettings&) override { return {}; }
    bool convertOldData() override { return false; }
    bool password(const QByteArray&) override { return false; }
    void passwordSettings(const PasswordActions&) override { }
    void search(SearchContext) override { }
    void alarm(const AlarmNotice&) override { }

    std::optional<OwnEntry> own;
};

}   // namespace

class TestPresenterAlone : public QObject {
    Q_OBJECT
private slots:
    void aFirstStartAndAQuit()
    {
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("prog"));
        const QString data = root.filePath(QStringLiteral("data")) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(program) && QDir().mkpath(data));
        PlainUi ui;
        PlainForms forms;
        // A name and a data directory let the first-start form be accepted, so start goes on to
        // run.
        forms.own = OwnEntry{QStringLiteral("山田"), data};
        FixedTimeSource time(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        Presenter presenter(program, ui, forms, time);

        QCOMPARE(presenter.start(), Presenter::Start::Run);
        // The first start created both list files in the data directory, under the names checked
        // here.
        QVERIFY(fileExists(data + QStringLiteral("todo.dat")));
        QVERIFY(fileExists(data + QStringLiteral("SCHE.DAT")));
        (void)presenter.complete(1);
        // The command is refused with this message because no item has been chosen.
        QCOMPARE(ui.messages, QStringList{"完了した項目を選択して下さい。"});
        QVERIFY(presenter.quit());
        // Quitting wrote the data directory into poruka.ini in the program directory.
        QCOMPARE(readSettings(program + QStringLiteral("/poruka.ini")).settings.ownDirectory(), data);
        // The wait pointer came and went through the seam.
        QVERIFY(ui.everBusy);
        QCOMPARE(ui.busy, 0);
    }

    void aFirstStartCancelledWritesNothing()
    {
        QTemporaryDir root;
        PlainUi ui;
        PlainForms forms;
        FixedTimeSource time(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        Presenter presenter(root.path(), ui, forms, time);
        // own is left empty, so the first-start form is cancelled and start ends.
        QCOMPARE(presenter.start(), Presenter::Start::End);
        // Hidden is included so that no hidden file written by the start goes unnoticed.
        QVERIFY(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
};

PORUKA_TEST_MAIN(TestPresenterAlone)
#include "test_presenter_alone.moc"
