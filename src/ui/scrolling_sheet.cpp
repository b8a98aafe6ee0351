/*
 * Moves everything in a window's vertical layout except its last `footItems` items onto a
 * frameless scroll area, which takes the layout's first slot with stretch 1. It then picks a
 * window size: the larger of `preferred` and what the sheet needs, plus margins, scroll bar width
 * and the foot's rows. That size is bounded by the screen's available area. The foot items stay
 * where they are, below the scroll area.
 */
#include "ui/scrolling_sheet.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

void putOnScrollingSheet(QWidget& window, QVBoxLayout& column, int footItems, QSize preferred)
{
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("sheet"));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    // If `footItems` is larger than the item count, nothing moves; with 5 items and `footItems` 1,
    // the first 4 move.
    const int moved = std::max(column.count() - footItems, 0);
    for (int i = 0; i < moved; ++i) {
        // Stretch is stored per index, so it is read before `takeAt(0)` removes the item at that
        // index.
        const int stretch = column.stretch(0);
        QLayoutItem* item = column.takeAt(0);
        if (QWidget* w = item->widget()) {
            body->addWidget(w, stretch, item->alignment());
            // `addWidget` makes its own item for the widget, so the old wrapper is deleted here.
            delete item;
        } else if (QLayout* l = item->layout()) {
            // A layout still parented to `column` cannot be added to another layout.
            l->setParent(nullptr);
            body->addLayout(l, stretch);
        } else {
            // Spacers move as they are, and `body` owns them from here on.
            body->addItem(item);
        }
    }
    // Installed on the sheet, the layout takes its widgets along.
    sheet->setLayout(body);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sheetScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(sheet);
    column.insertWidget(0, scroll, 1);
    column.activate();

    // The whole sheet when the screen has room for it, else as much as fits.
    const QMargins m = column.contentsMargins();
    int foot = 0;
    // Starts at 1 to skip the scroll area; each foot item counts with one spacing.
    for (int i = 1; i < column.count(); ++i)
        foot += column.itemAt(i)->sizeHint().height() + column.spacing();
    const QSize frame(m.left() + m.right() + scroll->verticalScrollBar()->sizeHint().width(),
                      m.top() + m.bottom() + foot);
    // For example, preferred 600×400 and a sheet hint of 500×700 plus a 40×120 frame give 600×820.
    QSize whole = preferred.expandedTo(sheet->sizeHint() + frame);
    if (sheet->hasHeightForWidth())
        whole.setHeight(
            std::max(whole.height(), sheet->heightForWidth(whole.width() - frame.width()) + frame.height()));
    const QScreen* screen = window.parentWidget() ? window.parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Keeps 16 pixels of width and 48 of height below the available area.
    if (screen)
        whole = whole.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    // The minimum is 320×240, or smaller when the whole size is smaller.
    window.setMinimumSize(QSize(320, 240).boundedTo(whole));
    window.resize(whole);
}
