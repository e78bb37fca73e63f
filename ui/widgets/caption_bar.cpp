// CaptionBar painting and window dragging.
#include "ui/widgets/caption_bar.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "ui/widgets/fonts.h"
#include "ui/widgets/move_cursor.h"

namespace orvanto {

// The dragger is a QObject child of the given widget, so it is deleted with that widget.
WindowDragger::WindowDragger(QWidget* window) : QObject(window), window_(window) {}

void WindowDragger::Watch(QWidget* widget) { widget->installEventFilter(this); }

bool WindowDragger::eventFilter(QObject* watched, QEvent* event) {
    Q_UNUSED(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Presses of other buttons go on to the watched widget unfiltered.
        if (mouse->button() != Qt::LeftButton) return false;
        Begin(mouse->globalPosition().toPoint());
        // The consumed press never reaches the watched widget, so its own press handling does not
        // run.
        return true;
    }
    case QEvent::MouseMove:
        // Moves with no drag running pass through. After a Wayland system move, dragging_ stays
        // false, so the compositor alone moves the window.
        if (!dragging_) return false;
        MoveTo(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        if (!dragging_) return false;
        End();
        return true;
    default:
        return false;
    }
}

void WindowDragger::Begin(const QPoint& globalPos) {
    QWidget* top = window_->window();
    // Wayland lets only the compositor move a window.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && top->windowHandle() &&
        top->windowHandle()->startSystemMove())
        return;
    // Elsewhere, or when the system move is refused, the window is moved by hand from the mouse
    // events.
    dragging_ = true;
    // Example: press at (500,300) with the frame's corner at (400,280) gives an offset of
    // (100,20); a move to (520,310) then puts the corner at (420,290).
    grabOffset_ = globalPos - top->frameGeometry().topLeft();
    // Pushed here and popped in End, so each Begin that sets dragging_ needs one End.
    QGuiApplication::setOverrideCursor(MoveCursor());
}

void WindowDragger::MoveTo(const QPoint& globalPos) { window_->window()->move(globalPos - grabOffset_); }

void WindowDragger::End() {
    dragging_ = false;
    QGuiApplication::restoreOverrideCursor();
}

// The dragger is built on the parent and moves the parent's top-level window, not the bar.
CaptionBar::CaptionBar(const QString& title, QWidget* parent)
    : QWidget(parent),
      title_(new ExtLabel(title, this)),
      close_(new RoundButton(RoundButton::Symbol::Close, this)),
      dragger_(new WindowDragger(parent)) {
    title_->SetStyle(ExtLabel::Style::HeavyRaised);
    title_->setFont(PixelFont(FontFace::Verdana, 15, true));
    title_->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A long title (a city's name) ends with "…" before the close button.
    title_->SetElideMode(Qt::ElideRight);
    close_->setToolTip(QStringLiteral("Close"));
    close_->setObjectName(QStringLiteral("ExitBut"));
    // Only the bar is watched at first. The title covers most of the bar and takes left presses
    // itself, so dragging then works only in the bar's margins.
    dragger_->Watch(this);
    // Theme 0 gives the starting colours until a later ApplyTheme call.
    ApplyTheme(Theme::ByIndex(0));
}

void CaptionBar::SetGradient(const QColor& first, const QColor& second, const QColor& third) {
    gradient_[0] = first;
    gradient_[1] = second;
    gradient_[2] = third;
    update();
}

void CaptionBar::ApplyTheme(const Theme& theme) {
    SetGradient(theme.Color(ThemeRole::Caption1), theme.Color(ThemeRole::Caption2),
                theme.Color(ThemeRole::Caption3));
    title_->SetColors(theme.Color(ThemeRole::TitleDark), theme.Color(ThemeRole::TitleLight),
                      theme.Color(ThemeRole::TitleText));
}

// Once watched, the title's left presses are consumed by the dragger, so the title's own press and
// click signals stop firing.
void CaptionBar::SetTitleMovesWindow(bool on) {
    if (on)
        dragger_->Watch(title_);
    else
        title_->removeEventFilter(dragger_);
}

void CaptionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient band(0, 0, width(), 0);
    band.setColorAt(0.0, gradient_[0]);
    band.setColorAt(0.5, gradient_[1]);
    band.setColorAt(1.0, gradient_[2]);
    painter.fillRect(rect(), band);
    // A line one pixel high along the bottom edge, in the third colour darkened by a factor of
    // 1.5.
    painter.setPen(gradient_[2].darker(150));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void CaptionBar::resizeEvent(QResizeEvent*) { PlaceChildren(); }

void CaptionBar::PlaceChildren() {
    // While manualLayout_ is set, the children stay where the caller put them.
    if (manualLayout_) return;
    // Example: height 30 gives side 22, with the button at y 4 and 6 px from the right edge.
    // Height 20 gives 12, raised to 15, at y 2. The title ends 6 px before the button.
    const int side = qMax(15, height() - 8);
    close_->setGeometry(width() - side - 6, (height() - side) / 2, side, side);
    title_->setGeometry(8, 0, width() - side - 20, height());
}

}  // namespace orvanto
