/*
 * Ends the settings dialogs with their button row and sizes windows to their contents.
 */
#include "ui/dialog_buttons.h"
#include "ui/scrolling_sheet.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void finishWithButtons(QDialog& dialog, QVBoxLayout& column, QPushButton& ok, QPushButton& cancel, QSize preferred)
{
    auto* buttons = new QHBoxLayout;
    // The stretch pushes both buttons to the right, ok before cancel.
    buttons->addStretch(1);
    buttons->addWidget(&ok);
    buttons->addWidget(&cancel);
    column.addLayout(buttons);
    putOnScrollingSheet(dialog, column, 1, preferred);
}

void sizeToContents(QWidget& window, QSize preferred)
{
    // Activating first makes the size hints reflect the current contents.
    if (QLayout* layout = window.layout())
        layout->activate();
    QSize size = preferred.expandedTo(window.minimumSizeHint());
    // Wrapped labels may need more height at this width than the hint gives.
    if (window.hasHeightForWidth())
        size.setHeight(std::max(size.height(), window.heightForWidth(size.width())));
    window.resize(size);
}
