#pragma once
// The toolkit's side of the Ui seam (presentation/ui_seam.h).

#include "presentation/ui_seam.h"

// The real thing: QMessageBox, QApplication::beep, QDesktopServices, QDialog::exec.
class QtUi final : public Ui {
public:
    MsgAnswer message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                      const QString& title) override;
    void beep() override;
    bool openWithShell(const QString& path) override;
    bool editMemo(const QString& path) override;
    int runModal(QDialog& dialog) override;
    void notify(QWidget* window, const QString& title, const QString& text) override;
    void yieldToEvents() override;
    void setBusy(bool on) override;

private:
    qint64 lastYieldMs_ = -1;
    class QSystemTrayIcon* tray_ = nullptr;
};
