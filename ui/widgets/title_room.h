// The width a top-level window needs so that the window manager can write
// its title in full in the caption bar it draws: the title in a bold font
// (caption bars commonly use one) beside the bar's icon and its three buttons
// (minimize, maximize, close), each counted as wide as the bar is high.
#pragma once

#include <QString>

class QWidget;

namespace orvanto {

int CaptionBarWidthFor(const QString& title);

// Widens a window of a fixed size that is narrower than its title needs, as
// far as its screen allows.
void WidenForTitle(QWidget& window);

}  // namespace orvanto
