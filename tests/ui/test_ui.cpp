/*
 * Checks QtUi's message boxes (which key gives which answer, and Qt's own button texts in
 * Japanese), that a yield runs queued events, and that busy pointers nest. QtUi::message blocks in
 * a modal loop until the box is answered, so BoxAnswerer must be armed first: its zero-delay timer
 * runs inside that loop, polls until a QMessageBox is the active modal widget, records its title,
 * text, icon and buttons, then presses a key on it.
 */
#include "common/test_main.h"

#include "ui/qt_translations.h"
#include "ui/ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgAnswer)

namespace {

// Answers the next message box with a key press once it is up, and hands back
// what it showed.
struct BoxAnswerer {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // As the timer's context object: if the answerer is destroyed, a pending poll is dropped and
    // not run on a dead object.
    QObject alive;   // polling stops when the answerer goes

    void pressWhenShown(Qt::Key key)
    {
        QTimer::singleShot(0, &alive, [this, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                // No box up yet, so the poll is queued again for the next pass of the event loop.
                pressWhenShown(key);
                return;
            }
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (const QAbstractButton* b : box->buttons())
                buttons << b->text().remove(QLatin1Char('&'));
            buttons.sort();
            QTest::keyClick(box, key);
        });
    }
};

}   // namespace

class TestUi : public QObject {
    Q_OBJECT

private slots:
    void messageAnswers_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::newRow("ok, enter") << MsgButtons::Ok << int(Qt::Key_Return) << MsgAnswer::Ok;
        // A lone Ok button answers Ok to Escape as well.
        QTest::newRow("ok, escape") << MsgButtons::Ok << int(Qt::Key_Escape) << MsgAnswer::Ok;
        QTest::newRow("ok/cancel, enter") << MsgButtons::OkCancel << int(Qt::Key_Return) << MsgAnswer::Ok;
        QTest::newRow("ok/cancel, escape") << MsgButtons::OkCancel << int(Qt::Key_Escape) << MsgAnswer::Cancel;
        QTest::newRow("yes/no, enter") << MsgButtons::YesNo << int(Qt::Key_Return) << MsgAnswer::Yes;
        QTest::newRow("yes/no, escape") << MsgButtons::YesNo << int(Qt::Key_Escape) << MsgAnswer::No;
        QTest::newRow("retry/cancel, enter") << MsgButtons::RetryCancel << int(Qt::Key_Return) << MsgAnswer::Retry;
        QTest::newRow("retry/cancel, escape") << MsgButtons::RetryCancel << int(Qt::Key_Escape) << MsgAnswer::Cancel;
    }
    void messageAnswers()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(int, key);
        QFETCH(MsgAnswer, answer);
        QtUi ui;
        BoxAnswerer box;
        // Armed before message(), which does not return until a key has answered the box.
        box.pressWhenShown(Qt::Key(key));
        QCOMPARE(ui.message(nullptr, QStringLiteral("保存しますか？"), buttons, MsgIcon::Question, kAppTitle), answer);
        QCOMPARE(box.title, kAppTitle);
        QCOMPARE(box.text, QStringLiteral("保存しますか？"));
        QCOMPARE(box.icon, QMessageBox::Question);
    }

    // Qt's own buttons speak Japanese once its translations are in.
    void qtTextsInJapanese()
    {
        // Fails with a message naming the package when the translation files cannot be loaded.
        QVERIFY2(installQtTranslations(*qApp), "the Qt translations (qt6-translations-l10n) are not installed");
        QtUi ui;
        BoxAnswerer box;
        box.pressWhenShown(Qt::Key_Escape);
        (void)ui.message(nullptr, QStringLiteral("作りますか？"), MsgButtons::YesNo, MsgIcon::Question, kAppTitle);
        // The mnemonic letters appear in brackets; only the ampersands were taken out.
        QStringList expected{QStringLiteral("はい(Y)"), QStringLiteral("いいえ(N)")};
        expected.sort();
        QCOMPARE(box.buttons, expected);
    }

    void firstYieldRunsPendingEvents()
    {
        QtUi ui;
        bool ran = false;
        // Queued before the yield, so the first call must run it.
        QTimer::singleShot(0, [&] { ran = true; });
        ui.yieldToEvents();
        QVERIFY(ran);
    }

    void busyPointerNests()
    {
        // No override cursor at the start, so the final check shows that both pointers were
        // released.
        QVERIFY(!QGuiApplication::overrideCursor());
        QtUi ui;
        {
            BusyPointer outer(ui);
            {
                BusyPointer inner(ui);
                QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
            // Leaving the inner pointer keeps the wait cursor while the outer one lasts.
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

PORUKA_TEST_MAIN(TestUi)
#include "test_ui.moc"
