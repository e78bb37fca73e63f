// ChoiceBox: a drop-down list that can also take a typed text. While its list
// is empty it looks and acts as a plain edit box: no arrow is drawn, the
// field takes the whole width, and no empty list drops down.
#pragma once

#include <QComboBox>

namespace orvanto {

class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr);

    // True while the box shows no arrow (an empty list).
    bool ArrowHidden() const { return count() == 0; }

    void showPopup() override;

private:
    // The field's place and the arrow follow the list's length.
    void ListLengthChanged();
};

}  // namespace orvanto
