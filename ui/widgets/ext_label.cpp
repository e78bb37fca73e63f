// ExtLabel painting and its press, release and click signals.
#include "ui/widgets/ext_label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace orvanto {

ExtLabel::ExtLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

void ExtLabel::SetText(const QString& text) {
    text_ = text;
    update();
}

void ExtLabel::SetStyle(Style style) {
    style_ = style;
    update();
}

void ExtLabel::SetColors(const QColor& dark, const QColor& light, const QColor& text) {
    dark_ = dark;
    light_ = light;
    textColor_ = text;
    update();
}

void ExtLabel::SetBackground(const QColor& background) {
    background_ = background;
    update();
}

void ExtLabel::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

bool ExtLabel::TextFits(const QString& text) const {
    // Compares the full, unelided text with the current width and leaves out the shading's extra
    // pixels.
    return QFontMetrics(font()).horizontalAdvance(text) <= width();
}

void ExtLabel::SetElideMode(Qt::TextElideMode mode) {
    elideMode_ = mode;
    update();
}

int ExtLabel::ShadeDepth() const {
    // Every style other than the two heavy ones counts as 1, including styles that draw no
    // shading.
    return (style_ == Style::HeavyRaised || style_ == Style::HeavySunken) ? 2 : 1;
}

QString ExtLabel::ShownText() const {
    if (elideMode_ == Qt::ElideNone) return text_;
    // The shading copies stand beside the letters: they need room too.
    return QFontMetrics(font()).elidedText(text_, elideMode_, width() - ShadeDepth());
}

void ExtLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An invalid colour, the default, skips the fill.
    if (background_.isValid()) painter.fillRect(rect(), background_);
    painter.setFont(font());
    const QRect area = rect();
    const QString text = ShownText();
    const int depth = ShadeDepth();
    const bool raised = style_ == Style::Raised || style_ == Style::HeavyRaised;
    const bool sunken = style_ == Style::Sunken || style_ == Style::HeavySunken;
    const int flags = static_cast<int>(alignment_) | Qt::TextSingleLine;
    if (raised || sunken) {
        const QColor upper = raised ? light_ : dark_;
        const QColor lower = raised ? dark_ : light_;
        painter.setPen(lower);
        // Order matters, because each later draw covers the earlier ones. The lower copies go at
        // +1 to +depth, the upper copy goes at -1, and the real text goes on top. Raised puts
        // light above-left and dark below-right; sunken swaps them.
        for (int d = 1; d <= depth; ++d) painter.drawText(area.translated(d, d), flags, text);
        painter.setPen(upper);
        painter.drawText(area.translated(-1, -1), flags, text);
    }
    painter.setPen(textColor_);
    painter.drawText(area, flags, text);
}

void ExtLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Ignored presses go on to the parent widget.
        event->ignore();
        return;
    }
    // The flag makes a release count only after a left press on this label.
    pressed_ = true;
    emit Pressed();
}

void ExtLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        event->ignore();
        return;
    }
    pressed_ = false;
    emit Released();
    // A release outside the label, after dragging off it, emits Released but not Clicked.
    if (rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace orvanto
