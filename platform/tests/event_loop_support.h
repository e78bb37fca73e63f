// The event loop of the platform tests: one QCoreApplication for the test
// program, and a bounded wait that keeps the loop running.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace orvanto::test {

inline QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)application;
    return *QCoreApplication::instance();
}

// Runs the event loop until the condition holds or limitMs have passed;
// whether the condition came to hold.
inline bool SpinUntil(const std::function<bool()>& condition, int limitMs) {
    Application();
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace orvanto::test
