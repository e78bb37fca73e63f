// The caption bar's room for a title.
#include "ui/widgets/title_room.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>

namespace orvanto {

namespace {

// The icon and the three buttons of a caption bar.
constexpr int kCaptionBarSquares = 4;
// A caption bar is about twice as high as a line of its text.
constexpr int kBarHeightInLines = 2;

}  // namespace

int CaptionBarWidthFor(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + kCaptionBarSquares * kBarHeightInLines * metrics.height();
}

void WidenForTitle(QWidget& window) {
    int wanted = CaptionBarWidthFor(window.windowTitle());
    if (const QScreen* screen = window.screen()) wanted = qMin(wanted, screen->availableGeometry().width());
    if (window.width() >= wanted) return;
    window.setFixedSize(wanted, window.height());
}

}  // namespace orvanto
