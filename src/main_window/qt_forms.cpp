/*
 * Implements Forms by building each dialog on the stack, running it modally through ui_, and
 * turning how it closed into a plain return value. An accepted dialog yields true or the data it
 * collected. A cancelled one yields false, std::nullopt or an empty vector. Most dialogs are
 * parented to window_, which may be null. programDir_ is handed only to the own-settings dialog.
 */
#include "main_window/qt_forms.h"

#include "entry/f_kinyu.h"
#include "main_window/f_alarm.h"
#include "main_window/f_tenki.h"
#include "maintenance/f_kensaku.h"
#include "maintenance/f_sakujo.h"
#include "maintenance/f_y2k.h"
#include "print/page_painter.h"
#include "settings/f_ansyo.h"
#include "settings/f_memdata.h"
#include "settings/f_mydata.h"
#include "settings/f_passw.h"
#include "ui/ui.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

// The form's changes are read after runModal returns, however it was closed, so a cancelled entry
// reports whatever it had already changed.
EntryChanges QtForms::entry(EntryContext context)
{
    F_kinyu form(std::move(context));
    ui_.runModal(form);
    return form.changes();
}

// Only Delete gets F_sakujo; every other question falls through to F_tenki.
bool QtForms::confirm(ItemQuestion question, ListKind kind, const ItemTexts& item)
{
    if (question == ItemQuestion::Delete) {
        F_sakujo dialog(kind, item, window_);
        return ui_.runModal(dialog) == QDialog::Accepted;
    }
    F_tenki dialog(kind, item, window_);
    return ui_.runModal(dialog) == QDialog::Accepted;
}

// Cancelling gives std::nullopt, so the caller keeps its current settings.
std::optional<OwnEntry> QtForms::ownSettings(const AppSettings& settings)
{
    F_mydata dialog(settings, programDir_, ui_, window_);
    if (ui_.runModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.entry();
}

// Cancelling gives an empty vector.
std::vector<MemberEntry> QtForms::member(const AppSettings& settings)
{
    F_memdata dialog(settings, ui_, window_);
    if (ui_.runModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.entries();
}

bool QtForms::convertOldData()
{
    F_Y2K dialog;
    return ui_.runModal(dialog) == QDialog::Accepted;
}

// Whether the typed password matches the stored bytes is decided inside F_ansyo; this only reports
// acceptance.
bool QtForms::password(const QByteArray& stored)
{
    F_ansyo prompt(stored, ui_);
    return ui_.runModal(prompt) == QDialog::Accepted;
}

void QtForms::passwordSettings(const PasswordActions& actions)
{
    F_passw dialog(actions, ui_, window_);
    ui_.runModal(dialog);
}

void QtForms::search(SearchContext context)
{
    F_kensaku dialog(std::move(context));
    ui_.runModal(dialog);
}

void QtForms::alarm(const AlarmNotice& notice)
{
    // Minimised, the window would hide the notice: it stands on its own then.
    F_Alarm form(notice, ui_, window_ && window_->isMinimized() ? nullptr : window_);
    ui_.runModal(form);
}

// QFileDialog returns an empty string when the user cancels. The suggested name is placed in the
// home folder, e.g. "plan.pdf" becomes "<home>/plan.pdf". Any kind other than Calendar gets the
// PDF title and filter.
QString QtForms::saveFileName(SaveAs kind, const QString& suggested)
{
    const bool calendar = kind == SaveAs::Calendar;
    return QFileDialog::getSaveFileName(
        window_, calendar ? QStringLiteral("iCalendar に書き出す") : QStringLiteral("PDF に書き出す"),
        QDir::home().filePath(suggested),
        calendar ? QStringLiteral("iCalendar (*.ics)") : QStringLiteral("PDF (*.pdf)"));
}

void QtForms::printPreview(const PrintDocument& document)
{
    // The page layout is applied before the preview opens, so the first preview already uses it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(printPageLayout());
    printer.setDocName(document.owner + QStringLiteral(" のやることと予定"));
    QPrintPreviewDialog dialog(&printer, window_);
    dialog.setObjectName(QStringLiteral("F_insatu"));
    dialog.setWindowTitle(QStringLiteral("印刷"));
    // The preview and the printer draw the same pages, laid out for the paper chosen.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter* target) { (void)paintDocument(*target, document); });
    ui_.runModal(dialog);
}
