/*
 * Tables select whole rows and scroll to an index only vertically, by restoring the horizontal
 * offset.
 */
#include "ui/widgets/row_select_table.h"

#include <QScrollBar>

namespace orvanto {

RowSelectTable::RowSelectTable(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void RowSelectTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int left = horizontalScrollBar()->value();
    // The base call may move both bars. The saved value undoes the sideways move.
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(left);
}

}  // namespace orvanto
