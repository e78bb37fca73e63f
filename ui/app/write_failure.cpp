/*
 * Catches EIniFileError thrown by a write or by event delivery and returns false instead of
 * letting it unwind further. The message is printed to stderr, and it is also shown in an error
 * box when a prompt is set. GuardedApplication sends every event through this path, using the
 * prompt stored by SetPrompt, which is null until then.
 */
#include "ui/app/write_failure.h"

#include <cstdio>

#include "core/ini_file.h"
#include "core/startup.h"

namespace orvanto {

namespace {

void Report(Prompt* prompt, const EIniFileError& error) {
    std::fprintf(stderr, "orvanto: %s\n", error.what());
    if (prompt) prompt->ShowMessage(MessageKind::Error, kApplicationTitle, error.what());
}

}  // namespace

bool ReportWriteFailure(Prompt* prompt, const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const EIniFileError& error) {
        Report(prompt, error);
        return false;
    }
}

bool DeliverReportingWriteFailures(Prompt* prompt, const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const EIniFileError& error) {
        Report(prompt, error);
        return false;
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverReportingWriteFailures(prompt_, [&] { return QApplication::notify(receiver, event); });
}

}  // namespace orvanto
