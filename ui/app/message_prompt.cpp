#include "ui/app/message_prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "ui/help/help_window.h"
#include "ui/reminders/remind_form.h"
#include "ui/widgets/title_room.h"

namespace orvanto {

namespace {

QMessageBox::Icon IconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The window a box or popup belongs to: the dialog running on top (the event
// list, the distance window, ...) while one is open, so that the box comes
// over it and takes the keyboard; otherwise the given window. A box over the
// main window while a dialog blocks it would get no key at all.
QWidget* OwnerOf(QWidget* parent) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return parent;
}

// A message box at least as wide as its title needs in the window manager's
// caption bar: a short message would otherwise make a box so narrow that its
// title shows cut ("Or…nto"). The box sizes itself when it is shown and when
// its layout changes; it is widened after each.
class TitledMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest) WidenForTitle(*this);
        return handled;
    }
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        WidenForTitle(*this);
    }
};

QMessageBox::StandardButton RunBox(QWidget* parent, MessageKind kind, const std::string& title,
                                   const std::string& text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton,
                                   QMessageBox::StandardButton escapeButton) {
    TitledMessageBox box(IconOf(kind), QString::fromStdString(title), QString::fromStdString(text), buttons,
                         OwnerOf(parent));
    box.setObjectName(QStringLiteral("MessageBox"));
    MakeModalToItsParent(box);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escapeButton);
    box.exec();
    // Escape and the box's close button press the escape button; a box
    // closed any other way gives the safe answer too.
    QAbstractButton* clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : escapeButton;
}

// A question's buttons, its default (Enter) and its escape button (the safe
// answer: nothing done, nothing lost).
struct QuestionBox {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton escapeButton;
};

QuestionBox BoxOf(QuestionButtons buttons) {
    switch (buttons) {
    case QuestionButtons::OkCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel};
    case QuestionButtons::YesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No};
    case QuestionButtons::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                QMessageBox::Cancel};
    }
    return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel};
}

QuestionAnswer AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return QuestionAnswer::Ok;
    case QMessageBox::Yes:
        return QuestionAnswer::Yes;
    case QMessageBox::No:
        return QuestionAnswer::No;
    default:
        return QuestionAnswer::Cancel;
    }
}

}  // namespace

void MessagePrompt::ShowMessage(MessageKind kind, const std::string& title, const std::string& text) {
    RunBox(parent_, kind, title, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

void MessagePrompt::ShowCancelMessage(MessageKind kind, const std::string& title, const std::string& text) {
    RunBox(parent_, kind, title, text, QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::Cancel);
}

bool MessagePrompt::Ask(MessageKind kind, const std::string& title, const std::string& text) {
    return Ask(kind, title, text, QuestionButtons::OkCancel) == QuestionAnswer::Ok;
}

QuestionAnswer MessagePrompt::Ask(MessageKind kind, const std::string& title, const std::string& text,
                                  QuestionButtons buttons) {
    const QuestionBox box = BoxOf(buttons);
    return AnswerOf(RunBox(parent_, kind, title, text, box.buttons, box.defaultButton, box.escapeButton));
}

std::optional<bool> MessagePrompt::PopupTextIsNarrow(const std::string& text, int points, bool bold) {
    return TRemindForm::TextIsNarrow(text, points, bold);
}

ReminderPopupAnswer MessagePrompt::Popup(const ReminderPopupRequest& request) {
    TRemindForm form(request, themeIndex_, OwnerOf(parent_));
    form.exec();
    return form.Answer();
}

}  // namespace orvanto
