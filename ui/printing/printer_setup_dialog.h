// The printer setup of the print dialogs: Qt's print dialog, used to choose a
// printer and its options without printing, with its accept button named
// after what it does.
#pragma once

class QPrinter;
class QWidget;

namespace orvanto {

// The accept button's caption: it chooses the printer, it does not print.
inline constexpr const char* kSetupAcceptCaption = "&Select";

// Shows the setup modally for the printer; true when the user accepted it.
bool RunPrinterSetup(QPrinter& printer, QWidget* parent);

}  // namespace orvanto
