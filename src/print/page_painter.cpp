/*
 * Lays a print document out into pages and paints them on a paged device, a printer or a PDF
 * writer. geometryOf measures the column positions from the print font's metrics; paintPages hands
 * the body height, line height and content width to layoutPages, then paints each resulting page
 * with paintPage. paintDocument begins and ends its own painter, while paintPages serves a painter
 * begun elsewhere. writePdf paints into an in-memory buffer and calls writeExport only after
 * painting succeeded, so a failed paint writes nothing at path.
 */
#include "print/page_painter.h"

#include "export/exported_lists.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

// Where each part of a page goes, in the device's pixels.
struct Geometry {
    QRect page;   // within the margins
    int lineHeight = 0;
    int headerHeight = 0;   // the header line, its rule and a gap
    int dateX = 0, timeX = 0, contentX = 0, personX = 0;
    int contentWidth = 0, personWidth = 0;
};

// Columns run from the left, one gap (the width of an ideographic space) apart; the person column
// is pinned to the right edge and content takes what is left, never less than one gap. With page
// width 1000, gap 20, date 200, time 100 and person 150: timeX 220, contentX 340, personX 850,
// contentWidth 850 - 20 - 340 = 490.
Geometry geometryOf(QPagedPaintDevice& device, const QFontMetrics& fm)
{
    Geometry g;
    g.page = QRect(0, 0, device.width(), device.height());   // within the margins
    g.lineHeight = fm.lineSpacing();
    g.headerHeight = g.lineHeight * 2;
    const int gap = fm.horizontalAdvance(QStringLiteral("　"));
    // The date column must fit a numeric date and also kTodayShown and kNoDeadlineShown, whichever
    // is widest.
    const int dateWidth = std::max({fm.horizontalAdvance(QStringLiteral("0000/00/00")),
                                    fm.horizontalAdvance(kTodayShown), fm.horizontalAdvance(kNoDeadlineShown)});
    const int timeWidth = fm.horizontalAdvance(QStringLiteral("00:00"));
    g.personWidth = fm.horizontalAdvance(QStringLiteral("山田山田山"));
    g.dateX = 0;
    g.timeX = g.dateX + dateWidth + gap;
    g.contentX = g.timeX + timeWidth + gap;
    g.personX = g.page.width() - g.personWidth;
    g.contentWidth = std::max(gap, g.personX - gap - g.contentX);
    return g;
}

void paintPage(QPainter& painter, const Geometry& g, const Page& page, const PrintDocument& document)
{
    const QFontMetrics fm = painter.fontMetrics();
    const int baseline = fm.ascent();
    painter.drawText(0, baseline, page.header);
    painter.drawText(g.page.width() - fm.horizontalAdvance(page.number), baseline, page.number);
    // The rule lies a quarter line below the header's line, inside headerHeight's two lines, so
    // the rows starting at headerHeight never touch it.
    const int rule = g.lineHeight + g.lineHeight / 4;
    painter.drawLine(0, rule, g.page.width(), rule);
    for (const PlacedRow& placed : page.rows) {
        const int top = g.headerHeight + placed.top;
        // A negative row marks a section title: only its first line is drawn, in bold, and
        // save/restore keeps the bold font off the rows that follow.
        if (placed.row < 0) {
            QFont bold = painter.font();
            bold.setBold(true);
            painter.save();
            painter.setFont(bold);
            painter.drawText(0, top + baseline, placed.lines.value(0));
            painter.restore();
            continue;
        }
        const PrintRow& row = document.sections[placed.section].rows[placed.row];
        painter.drawText(g.dateX, top + baseline, row.date);
        painter.drawText(g.timeX, top + baseline, row.time);
        // Content already wrapped by the layout is drawn one line height apart; the person is
        // elided to one line of its column.
        for (int i = 0; i < placed.lines.size(); ++i)
            painter.drawText(g.contentX, top + i * g.lineHeight + baseline, placed.lines[i]);
        painter.drawText(QRect(g.personX, top, g.personWidth, g.lineHeight), Qt::AlignLeft | Qt::AlignTop,
                         fm.elidedText(row.person, Qt::ElideRight, g.personWidth));
    }
}

}   // namespace

QPageLayout printPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QFont printFont()
{
    QFont font;
    // The Japanese sans fonts of the platforms the program runs on, best first.
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("VL Gothic"), QStringLiteral("Yu Gothic"), QStringLiteral("Meiryo"),
                      QStringLiteral("Hiragino Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.5);
    return font;
}

void paintPages(QPainter& painter, QPagedPaintDevice& device, const PrintDocument& document)
{
    // The font is set first because every width and height here, including the layout's textWidth,
    // comes from these metrics.
    painter.setFont(printFont());
    const QFontMetrics fm = painter.fontMetrics();
    const Geometry g = geometryOf(device, fm);
    const PageMetrics metrics{.bodyHeight = g.page.height() - g.headerHeight,
                              .lineHeight = g.lineHeight,
                              .contentWidth = g.contentWidth,
                              .textWidth = [&fm](const QString& text) { return fm.horizontalAdvance(text); }};
    const QList<Page> pages = layoutPages(document, metrics);
    for (int i = 0; i < pages.size(); ++i) {
        // The device already holds a page when painting begins, so only the later pages start a
        // new one.
        if (i > 0)
            device.newPage();
        paintPage(painter, g, pages[i], document);
    }
}

bool paintDocument(QPagedPaintDevice& device, const PrintDocument& document)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    paintPages(painter, device, document);
    return painter.end();
}

QString writePdf(const QString& path, const PrintDocument& document)
{
    QByteArray bytes;
    {
        // The buffer and writer live only in this block, so the painted PDF is in bytes before
        // writeExport puts it out as one piece.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(printPageLayout());
        // At 600 dpi the device pixels used by the geometry are fine enough for small print.
        writer.setResolution(600);
        writer.setTitle(document.owner + QStringLiteral(" のやることと予定"));
        writer.setCreator(QStringLiteral("ぽるか"));
        if (!paintDocument(writer, document))
            return QStringLiteral("PDF を作れませんでした");
    }
    return writeExport(path, [&](const PutPiece& put) { return put(bytes); });
}

QString exportOwnPdf(const QString& programDir, const QString& path, const QDate& date)
{
    const OwnListsRead read = readOwnLists(programDir);
    // The reader's error message is returned unchanged, and no file is written.
    if (!read.ok())
        return read.error;
    const ExportedLists& lists = read.lists;
    return writePdf(path, printDocument(lists.todos, lists.schedules, lists.owner, date));
}
