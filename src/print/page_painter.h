#pragma once
// The lists drawn on pages: the header (whose, the date, "n / N"), the
// section titles, and the rows in four columns, date, time, content, person,
// in a Japanese font that a PDF carries with it.

#include "export/page_layout.h"

#include <QFont>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// A4 portrait with margins of 15 mm: the page of the PDF and the printer's first choice.
QPageLayout printPageLayout();

// The font the pages are printed in.
QFont printFont();

// Draws the pages of `document` on `device` (a printer or a PDF writer whose
// page size is set), one page of the device for each. False when the device
// could not be painted on.
bool paintDocument(QPagedPaintDevice& device, const PrintDocument& document);

// Draws on `painter`, already begun on `device`, and starts a page for each
// but the first: for a painter someone else began (the print preview).
void paintPages(QPainter& painter, QPagedPaintDevice& device, const PrintDocument& document);

// `document` as an A4 portrait PDF written to `path` as every file of the
// program is written (a temporary beside it, renamed over it). An error
// message, or nothing.
QString writePdf(const QString& path, const PrintDocument& document);

// The own lists as the settings in `programDir` name them, printed on
// `date`, as a PDF at `path`. An error message, or nothing.
QString exportOwnPdf(const QString& programDir, const QString& path, const QDate& date);
