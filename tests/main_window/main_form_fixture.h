#pragma once
// The office's folders (office_folders.h) and a main window started on them
// with a scripted Ui and a fixed clock.

#include "common/fake_ui.h"
#include "main_window/main_form.h"
#include "office_folders.h"
#include "presentation/time_source.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

struct MainFormFixture : OfficeFolders {
    FakeUi ui;
    FixedTimeSource time{QDateTime(QDate(2026, 12, 10), QTime(14, 50))};
    std::unique_ptr<Main_Form> form;

    bool start()
    {
        form = std::make_unique<Main_Form>(programDir, ui, time);
        return form->Form_Load();
    }

    const ItemStore& store() const { return form->presenter().store(); }
    const AppSettings& settings() const { return form->presenter().settings(); }

    // Scripts the first-run dialog: name and data folder typed, then 決定.
    void acceptOwnSettings(const QString& name, const QString& dir)
    {
        ui.onDialog(QStringLiteral("F_mydata"), [name, dir](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(name);
            d.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(dir);
            d.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            return d.result();
        });
    }
};
