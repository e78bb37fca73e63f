// Writes that fail: a settings file or another file of the program that
// cannot be written is reported ("Unable to write to ...") and the program
// goes on. Each command that writes runs its write through
// ReportWriteFailure; GuardedApplication is the net beneath them, for a
// failure that a command path did not catch.
#pragma once

#include <QApplication>

#include <functional>

#include "core/prompt.h"

namespace orvanto {

// Runs the write. When it raises EIniFileError (a settings-layout file that
// cannot be written, or is held too long by another program), its message
// is shown through the prompt with the error icon and false is given; the
// caller goes on with what it holds in memory.
bool ReportWriteFailure(Prompt* prompt, const std::function<void()>& write);

// Delivers an event with `deliver`; a failed write that escapes the handler
// is reported as ReportWriteFailure does and the event counts as not handled,
// so a write that fails never ends the program.
bool DeliverReportingWriteFailures(Prompt* prompt, const std::function<bool()>& deliver);

// The program's application object: every event is delivered through
// DeliverReportingWriteFailures, with the prompt given once it exists.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    void SetPrompt(Prompt* prompt) { prompt_ = prompt; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Prompt* prompt_ = nullptr;
};

}  // namespace orvanto
