// Page tabs with narrow side margins: a dialog with many pages shows every
// page's name in its width instead of scroll arrows that hide the last ones.
#pragma once

#include <QTabWidget>

namespace orvanto {

void UseCompactTabs(QTabWidget* tabs);

}  // namespace orvanto
