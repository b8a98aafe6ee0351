/*
 * Declares the Forms implementation, which holds the Ui used to run every dialog, the parent
 * window and the program directory.
 */
#pragma once
// The real dialogs behind Forms, shown modally through Ui over the window.

#include "presentation/forms.h"

class QWidget;
class Ui;

// Final, and constructed with references and pointers it does not own.
class QtForms final : public Forms {
public:
    QtForms(Ui& ui, QWidget* window, QString programDir) : ui_(ui), window_(window), programDir_(std::move(programDir))
    {
    }

    EntryChanges entry(EntryContext context) override;
    bool confirm(ItemQuestion question, ListKind kind, const ItemTexts& item) override;
    std::optional<OwnEntry> ownSettings(const AppSettings& settings) override;
    std::vector<MemberEntry> member(const AppSettings& settings) override;
    bool convertOldData() override;
    bool password(const QByteArray& stored) override;
    void passwordSettings(const PasswordActions& actions) override;
    void search(SearchContext context) override;
    void alarm(const AlarmNotice& notice) override;
    QString saveFileName(SaveAs kind, const QString& suggested) override;
    void printPreview(const PrintDocument& document) override;

private:
    // Held by reference, so the Ui must outlive this object.
    Ui& ui_;
    // May be null; alarm() checks for that before reading it.
    QWidget* window_;
    // Passed on only to F_mydata.
    QString programDir_;
};
