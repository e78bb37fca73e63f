/*
 * Shows Qt's print dialog on a QPrinter only to choose a printer and its options, renames its
 * accept button to the setup caption before and again just after it opens, and returns whether the
 * user accepted.
 */
#include "ui/printing/printer_setup_dialog.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

namespace orvanto {

namespace {

// Renames the Ok button of every button box found in the dialog; a box without an Ok button is
// skipped.
void NameAcceptButton(QPrintDialog& dialog) {
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok))
            accept->setText(QString::fromLatin1(kSetupAcceptCaption));
    }
}

}  // namespace

bool RunPrinterSetup(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowModality(Qt::WindowModal);
    NameAcceptButton(dialog);
    // Named again once shown, should the dialog set its own caption then.
    QTimer::singleShot(0, &dialog, [&dialog] { NameAcceptButton(dialog); });
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace orvanto
