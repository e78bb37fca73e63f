// RowSelectTable: a table whose rows are selected whole, as in a list. Keeping
// a row in view scrolls up or down only: a click on a cell wider than the
// view (a long message) must not slide the columns sideways under the mouse.
// The horizontal scroll bar alone moves the columns.
#pragma once

#include <QTableView>

namespace orvanto {

class RowSelectTable : public QTableView {
public:
    explicit RowSelectTable(QWidget* parent = nullptr);

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
};

}  // namespace orvanto
