/*
 * Carries out the `Ui` calls with Qt: message boxes, beeps, opening files with the desktop, memo
 * editing, modal dialogs, tray notices, event pumping and the wait cursor. Message boxes map the
 * program's button and icon enums to Qt's and map the clicked button back to an answer. The class
 * keeps two pieces of state between calls: when events were last processed, and a tray icon that
 * is created on the first notice and then reused.
 */
#include "ui/ui.h"

#include "presentation/memo_editor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QUrl>

namespace {

QMessageBox::StandardButtons standardButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::Ok:
        break;
    }
    // `Ok` and any value outside the listed cases give a lone OK button.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::None:
        break;
    }
    // `None` and any value outside the listed cases give no icon.
    return QMessageBox::NoIcon;
}

// The first button is the default, as users of this program expect Enter to
// confirm; Escape maps to the negative answer.
QMessageBox::StandardButton defaultButton(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
        return QMessageBox::Yes;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry;
    default:
        return QMessageBox::Ok;
    }
}

// `clicked` is the `QMessageBox::StandardButton` value that `exec` returned.
MsgAnswer answerFor(int clicked, MsgButtons buttons)
{
    switch (clicked) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    default:
        break;
    }
    // Closed without a button (e.g. the window was closed): the safe answer.
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    default:
        return MsgAnswer::Cancel;
    }
}

qint64 monotonicMs()
{
    // Started once, on the first call, so times are milliseconds since the first `yieldToEvents`.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

}   // namespace

MsgAnswer QtUi::message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    QMessageBox box(boxIcon(icon), title, text, standardButtons(buttons), parent);
    box.setDefaultButton(defaultButton(buttons));
    // Wide enough for its title beside the title bar's buttons: a short text
    // would otherwise leave the title cut.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(box.fontMetrics().horizontalAdvance(title) + 120, 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // Blocks in a local event loop until a button is pressed or the box is closed.
    const int clicked = box.exec();
    return answerFor(clicked, buttons);
}

void QtUi::beep() { QApplication::beep(); }

bool QtUi::openWithShell(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

bool QtUi::editMemo(const QString& path)
{
    // The path, the editor environment variable's value and a PATH lookup decide the command; no
    // command means the file is opened with the desktop instead.
    const std::optional<EditorCommand> command =
        memoEditorCommand(path, qEnvironmentVariable(kMemoEditorVariable),
                          [](const QString& program) { return QStandardPaths::findExecutable(program); });
    if (!command)
        return openWithShell(path);
    // Reports only whether the editor started; the program does not wait for the editor to finish.
    return QProcess::startDetached(command->program, command->arguments);
}

int QtUi::runModal(QDialog& dialog) { return dialog.exec(); }

void QtUi::notify(QWidget* window, const QString& title, const QString& text)
{
    // The window is alerted even where the tray cannot show a message.
    if (window)
        QApplication::alert(window);
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
        return;
    // Created once, parented to the application so it lives until the application is destroyed,
    // then reused for later notices.
    if (!tray_) {
        tray_ = new QSystemTrayIcon(QApplication::windowIcon(), qApp);
        tray_->setToolTip(kAppTitle);
    }
    tray_->show();
    // The message is asked to stay for 60000 ms; the platform may ignore this.
    tray_->showMessage(title, text, QSystemTrayIcon::Information, 60000);
}

void QtUi::yieldToEvents()
{
    // Called from long loops; processing events every call would dominate them.
    constexpr qint64 kMinIntervalMs = 16;
    const qint64 now = monotonicMs();
    // `-1` means events were never processed yet. If the last run was at 100 ms, a call at 110
    // returns at once and a call at 120 processes events.
    if (lastYieldMs_ >= 0 && now - lastYieldMs_ < kMinIntervalMs)
        return;
    lastYieldMs_ = now;
    QCoreApplication::processEvents();
}

void QtUi::setBusy(bool on)
{
    // Override cursors stack, so each `setBusy(true)` needs a matching `setBusy(false)`.
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
