// ChoiceBox: the arrow of an empty list is left out by a style of the box's
// own, which draws an empty box as an edit box and gives its field the room
// of the arrow.
#include "ui/widgets/choice_box.h"

#include <QProxyStyle>
#include <QResizeEvent>
#include <QStyleOptionComboBox>

namespace orvanto {

namespace {

bool EmptyList(const QWidget* widget) {
    const auto* box = qobject_cast<const ChoiceBox*>(widget);
    return box && box->ArrowHidden();
}

class EmptyListStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control != CC_ComboBox || !EmptyList(widget))
            return QProxyStyle::subControlRect(control, option, part, widget);
        const int frame = pixelMetric(PM_DefaultFrameWidth, option, widget);
        switch (part) {
        case SC_ComboBoxArrow:
            return QRect();
        case SC_ComboBoxEditField:
            return option->rect.adjusted(frame + 1, frame, -frame - 1, -frame);
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control != CC_ComboBox || !EmptyList(widget)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionFrame field;
        field.QStyleOption::operator=(*option);
        field.lineWidth = pixelMetric(PM_DefaultFrameWidth, option, widget);
        field.midLineWidth = 0;
        field.state |= State_Sunken;
        drawPrimitive(PE_PanelLineEdit, &field, painter, widget);
    }
};

}  // namespace

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent) {
    auto* style = new EmptyListStyle;
    style->setParent(this);
    setStyle(style);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &ChoiceBox::ListLengthChanged);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &ChoiceBox::ListLengthChanged);
    connect(model(), &QAbstractItemModel::modelReset, this, &ChoiceBox::ListLengthChanged);
}

void ChoiceBox::showPopup() {
    if (ArrowHidden()) return;
    QComboBox::showPopup();
}

void ChoiceBox::ListLengthChanged() {
    // The box places its field when it is resized: the same size again
    // moves the field to or from the arrow's room.
    QResizeEvent same(size(), size());
    resizeEvent(&same);
    update();
}

}  // namespace orvanto
