/*
 * Records every message, question and popup it is shown in log_, in the order shown, and answers
 * from queues filled beforehand. Both Ask overloads go through the four-argument one, so they
 * share one answer queue and log every question the same way. OfferedAnswer turns each queued
 * answer into a button the question actually offers. Popups are also kept whole in popups_ and are
 * answered from a queue of their own.
 */
#include "core/scripted_prompt.h"

#include <utility>

namespace orvanto {

void ScriptedPrompt::ShowMessage(MessageKind kind, const std::string& title, const std::string& text) {
    log_.push_back({Shown::Kind::Message, kind, title, text});
}

void ScriptedPrompt::ShowCancelMessage(MessageKind kind, const std::string& title, const std::string& text) {
    // The trailing true sets cancelButton, which is all that tells this entry apart from a plain
    // ShowMessage in the log.
    log_.push_back({Shown::Kind::Message, kind, title, text, true});
}

namespace {

// The answer as one of the question's buttons.
QuestionAnswer OfferedAnswer(QuestionAnswer answer, QuestionButtons buttons) {
    const bool yes = answer == QuestionAnswer::Ok || answer == QuestionAnswer::Yes;
    switch (buttons) {
    case QuestionButtons::OkCancel:
        return yes ? QuestionAnswer::Ok : QuestionAnswer::Cancel;
    case QuestionButtons::YesNo:
        return yes ? QuestionAnswer::Yes : QuestionAnswer::No;
    case QuestionButtons::YesNoCancel:
        // When the answer is not yes, it is returned as it is: a queued No stays No and a queued
        // Cancel stays Cancel.
        return yes ? QuestionAnswer::Yes : answer;
    }
    return answer;
}

}  // namespace

bool ScriptedPrompt::Ask(MessageKind kind, const std::string& title, const std::string& text) {
    // The question is logged as OkCancel. A queued Yes maps to Ok and counts as true, while a
    // queued No maps to Cancel and counts as false.
    return Ask(kind, title, text, QuestionButtons::OkCancel) == QuestionAnswer::Ok;
}

QuestionAnswer ScriptedPrompt::Ask(MessageKind kind, const std::string& title, const std::string& text,
                                   QuestionButtons buttons) {
    log_.push_back({Shown::Kind::Question, kind, title, text, false, buttons});
    // The question is logged before the hook runs, so the hook can see it. std::exchange empties
    // the hook before calling it, so it runs only once, and a hook that sets a new one leaves that
    // one for the next question.
    if (whileNextQuestionWaits) std::exchange(whileNextQuestionWaits, nullptr)();
    // With an empty queue, defaultAnswer true gives Ok, which OfferedAnswer turns into Yes for
    // YesNo and YesNoCancel questions.
    QuestionAnswer answer = defaultAnswer ? QuestionAnswer::Ok : QuestionAnswer::Cancel;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    return OfferedAnswer(answer, buttons);
}

ReminderPopupAnswer ScriptedPrompt::Popup(const ReminderPopupRequest& request) {
    log_.push_back({Shown::Kind::Popup, MessageKind::Information, request.captionLabel, request.memoText});
    popups_.push_back(request);
    // With no queued answer, the keep box stays as it was first set and no warn-again copy is
    // asked for.
    if (popupAnswers_.empty()) return ReminderPopupAnswer{request.keepChecked, 0};
    const ReminderPopupAnswer answer = popupAnswers_.front();
    popupAnswers_.pop_front();
    return answer;
}

std::vector<std::string> ScriptedPrompt::Texts() const {
    std::vector<std::string> texts;
    // For a popup entry the text field holds the memo text, so memo texts appear among the message
    // texts.
    for (const Shown& shown : log_) texts.push_back(shown.text);
    return texts;
}

void ScriptedPrompt::Clear() {
    // Only the records are emptied. Queued answers, defaultAnswer and any waiting hook are left
    // untouched.
    log_.clear();
    popups_.clear();
}

}  // namespace orvanto
