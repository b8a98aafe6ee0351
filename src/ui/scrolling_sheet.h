#pragma once
// A window's contents on a sheet that scrolls, so that the window fits any
// screen at any display scale; its foot (the buttons) stays in view below.

#include <QSize>

class QVBoxLayout;
class QWidget;

// Everything of `column` (the window's layout) but its last `footItems` items
// goes onto a sheet that scrolls. The window gets `preferred` size or what
// its contents need, whichever is larger, but no larger than the screen it
// shows on: the sheet scrolls then.
void putOnScrollingSheet(QWidget& window, QVBoxLayout& column, int footItems, QSize preferred);
