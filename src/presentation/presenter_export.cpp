// What leaves the program: the lists on display as an iCalendar file, or printed.
#include "export/calendar_export.h"
#include "export/page_layout.h"
#include "presentation/presenter.h"
#include "presentation/time_source.h"
#include "presentation/ui_seam.h"

#include <QTimeZone>

Redisplay Presenter::exportCalendar()
{
    // An empty path means the save dialog was cancelled, so nothing is written and the empty
    // Redisplay leaves the window unchanged.
    const QString path = forms_.saveFileName(SaveAs::Calendar, QStringLiteral("poruka.ics"));
    if (path.isEmpty())
        return {};
    QString error;
    {
        // The busy pointer lives only in this block, so it is gone before any error message is
        // shown.
        const BusyPointer busy(ui_);
        error = withExportedLists([&](const auto& todos, const auto& schedules, const QString& owner,
                                      const QString& directory) {
            // The leading :: reaches the free export function rather than this member of the same
            // name; an empty returned string means success.
            return ::exportCalendar(path, todos, schedules, owner, directory, time_.now(), QTimeZone::systemTimeZone());
        });
    }
    if (!error.isEmpty()) {
        tell(QStringLiteral("iCalendar に書き出せませんでした。\n") + error);
        return {};
    }
    Redisplay d;
    d.status = QStringLiteral("iCalendar に書き出しました");
    return d;
}

PrintDocument Presenter::printedDocument() const
{
    const AppSettings& settings = core_.settings();
    // In the member view the colleague's name heads the printout; otherwise the own name does,
    // marked further when the completed items are shown.
    QString owner = view_ == View::Member ? settings.memberName(shownMember_) : settings.ownName();
    if (view_ == View::Completed)
        owner += QStringLiteral("（完了した項目）");
    return withShownLists([&](const auto& todos, const auto& schedules) {
        return printDocument(todos, schedules, owner, time_.today());
    });
}

Redisplay Presenter::print()
{
    forms_.printPreview(printedDocument());
    return {};
}
