#pragma once
// A grid of buttons that is one stop of the Tab key: Tab comes to the button
// last used (or the first) and leaves the grid; the arrow keys move among
// the buttons, Space presses one.

#include <QList>

class QAbstractButton;

// `buttons` in reading order, `columns` to a row.
void makeOneTabStop(const QList<QAbstractButton*>& buttons, int columns);
