/*
 * Breaks row contents into lines with a width measure supplied by the caller, then stacks the rows
 * onto pages. wrapText cuts a text only at grapheme boundaries found by QTextBoundaryFinder,
 * preferring a break after the last space. layoutPages wraps every row, caps it at one page and
 * places titles and rows in order, starting a new page when the next one would not fit. Headers
 * and page numbers are filled in only after every page exists, since each number needs the total.
 */
#include "export/page_layout.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// The places a line may end in `text`: after each whole character (a base
// with its combining marks, a surrogate pair).
QList<qsizetype> characterEnds(const QString& text)
{
    // Only positive boundaries are kept, so position 0 is skipped and the last entry is
    // text.size().
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ends << finder.position();
    return ends;
}

const QString kEllipsis = QStringLiteral("…");

}   // namespace

QStringList wrapText(const QString& text, int width, const std::function<int(const QString&)>& textWidth)
{
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (textWidth(rest) <= width) {
            lines << rest;
            break;
        }
        const QList<qsizetype> ends = characterEnds(rest);
        // The longest start that fits, found by halving: widths grow with length.
        qsizetype lo = 0, hi = ends.size() - 1;   // ends[hi] is the whole rest, which does not fit
        // ends[hi] never fits; lo only moves to an end that fits, though ends[0] itself is never
        // tested inside the loop.
        while (hi - lo > 1) {
            const qsizetype mid = (lo + hi) / 2;
            if (textWidth(rest.left(ends[mid])) <= width)
                lo = mid;
            else
                hi = mid;
        }
        // If even the first character is too wide, the line takes that one character anyway, so
        // the loop always advances.
        qsizetype cut = textWidth(rest.left(ends[lo])) <= width ? ends[lo] : ends[0];
        // Words written with spaces break after a space.
        if (rest.at(cut) != QLatin1Char(' ')) {
            // With one width unit per character and width 9, "one two three" first cuts at 9 ("one
            // two t"); the last space is at 7, so cut becomes 8 and the line is "one two".
            const qsizetype space = rest.left(cut).lastIndexOf(QLatin1Char(' '));
            // A space at index 0 is not used, since breaking there would leave an empty line.
            if (space > 0)
                cut = space + 1;
        }
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut);
        // Dropping the leading spaces keeps the next line from starting with a gap.
        while (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
    }
    // An empty text still yields one empty line, so every row takes at least one line.
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

QList<Page> layoutPages(const PrintDocument& document, const PageMetrics& metrics)
{
    // Both are clamped to 1, so a zero line height cannot divide by zero and a short body still
    // holds one line per page.
    const int lineHeight = std::max(1, metrics.lineHeight);
    const int linesPerPage = std::max(1, metrics.bodyHeight / lineHeight);
    QList<Page> pages(1);
    int used = 0;   // lines used on the last page
    const auto place = [&](PlacedRow placed, int keepWith) {
        const int height = int(placed.lines.size());
        // An empty page always takes the row; keepWith reserves lines for whatever must follow on
        // the same page.
        if (used > 0 && used + height + keepWith > linesPerPage) {
            pages.append(Page());
            used = 0;
        }
        placed.top = used * lineHeight;
        used += height;
        pages.last().rows << std::move(placed);
    };
    for (int s = 0; s < document.sections.size(); ++s) {
        const PrintSection& section = document.sections[s];
        QList<QStringList> wrapped;
        wrapped.reserve(section.rows.size());
        for (const PrintRow& row : section.rows) {
            QStringList lines = wrapText(row.content, metrics.contentWidth, metrics.textWidth);
            if (lines.size() > linesPerPage) {
                lines.resize(linesPerPage);
                QString& last = lines.last();
                while (!last.isEmpty() && metrics.textWidth(last + kEllipsis) > metrics.contentWidth)
                    last.chop(last.size() >= 2 && last.at(last.size() - 1).isLowSurrogate() ? 2 : 1);
                last += kEllipsis;
            }
            wrapped << std::move(lines);
        }
        // A title goes with the first row under it.
        const int firstHeight = wrapped.isEmpty() ? 0 : int(wrapped.first().size());
        // With 10 lines a page, 7 used and a 3-line first row, 7 + 1 + 3 > 10 moves the title to a
        // new page; capping keepWith at linesPerPage - 1 lets a title and its first row always fit
        // on a fresh page.
        place({.section = s, .row = -1, .lines = {section.title}}, std::min(firstHeight, linesPerPage - 1));
        for (int r = 0; r < section.rows.size(); ++r)
            place({.section = s, .row = r, .lines = std::move(wrapped[r])}, 0);
    }
    const QString header = document.owner + QStringLiteral("　") + document.date.toString(QStringLiteral("yyyy/MM/dd"));
    for (int i = 0; i < pages.size(); ++i) {
        pages[i].header = header;
        pages[i].number = QStringLiteral("%1 / %2").arg(i + 1).arg(pages.size());
    }
    return pages;
}
