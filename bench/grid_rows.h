#pragma once
// A plain list shown in a grid, as the window shows the lists on display: one
// row per item (date, time, content, person), built when first drawn.

#include "store/item_list.h"
#include "store/records.h"
#include "ui/grid.h"

#include <QStringList>

// The row of item i (1-based).
template <class T> QStringList listRow(const ItemList<T>& list, int i)
{
    if (i < 1 || i > list.count())
        return {};
    return rowCells(list[i]);
}

// Shows a whole list; the list must outlive the grid's rows.
template <class T> void showList(Grid& grid, const ItemList<T>& list)
{
    grid.showItems(list.count(), [source = &list](int i) { return listRow(*source, i); });
}
