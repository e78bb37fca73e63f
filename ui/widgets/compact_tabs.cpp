/*
 * Narrows the tabs of a tab widget by giving its tab bar a proxy style that changes only the space
 * beside each tab name to 10 pixels.
 */
#include "ui/widgets/compact_tabs.h"

#include <QProxyStyle>
#include <QTabBar>

namespace orvanto {

namespace {

// The space left and right of a tab's name.
constexpr int kTabSideSpace = 10;

class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return kTabSideSpace;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

void UseCompactTabs(QTabWidget* tabs) {
    auto* style = new CompactTabStyle;
    // Owned by the bar, so it is deleted with it.
    style->setParent(tabs->tabBar());
    tabs->tabBar()->setStyle(style);
}

}  // namespace orvanto
