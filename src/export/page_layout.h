#pragma once
// The pages the lists print on: which rows go on which page and how a long
// content wraps, as a pure function of the rows and the page's measures. The
// painter (print/) only draws what this decides, on paper or into a PDF.

#include "store/item_list.h"
#include "store/records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One row as the grids show it.
struct PrintRow {
    QString date, time, content, person;
};

// A list under its title (「ToDo」, 「予定」).
struct PrintSection {
    QString title;
    QList<PrintRow> rows;
};

// What is printed: whose lists, on which day, in the order shown.
struct PrintDocument {
    QString owner;
    QDate date;
    QList<PrintSection> sections;
};

// Two lists as their grids show them (open items or the archives), under
// the titles 「やること」 and 「予定」.
template <class T, class U>
PrintDocument printDocument(const ItemList<T>& todos, const ItemList<U>& schedules, const QString& owner,
                            const QDate& date)
{
    PrintDocument d{.owner = owner, .date = date, .sections = {}};
    const auto section = [](const QString& title, const auto& list) {
        PrintSection out{.title = title, .rows = {}};
        out.rows.reserve(list.count());
        for (const auto& item : list.items()) {
            QStringList cells = rowCells(item);
            out.rows << PrintRow{std::move(cells[0]), std::move(cells[1]), std::move(cells[2]), std::move(cells[3])};
        }
        return out;
    };
    d.sections << section(QStringLiteral("やること"), todos) << section(QStringLiteral("予定"), schedules);
    return d;
}

// The measures of a page in the painter's units. `textWidth` gives the
// advance of a text in the print font; the layout wraps with it alone.
struct PageMetrics {
    int bodyHeight = 0;   // the room below the header
    int lineHeight = 0;   // one line of text, with its spacing
    int contentWidth = 0;   // the content column
    std::function<int(const QString& text)> textWidth;
};

// A row placed on a page: its top within the body, and its content in lines.
struct PlacedRow {
    int section = 0;   // index into the document's sections
    int row = -1;   // index into the section's rows; -1 for the section's title
    int top = 0;
    QStringList lines;   // the content as wrapped; the title's text for a title
};

struct Page {
    QString header;   // "<owner>　<date>"
    QString number;   // "n / N"
    QList<PlacedRow> rows;
};

// `text` cut into lines no wider than `width` (one character at least per
// line): at the last space that fits where a line has one, else between
// characters, which is how Japanese breaks.
QStringList wrapText(const QString& text, int width, const std::function<int(const QString&)>& textWidth);

// The document on pages: rows in order, each whole on one page (a row taller
// than a page keeps the lines that fit, the last ending in "…"), a title
// never last on its page. At least one page, so an empty list still prints
// its header.
QList<Page> layoutPages(const PrintDocument& document, const PageMetrics& metrics);
