// Ending a program a test started: asked to stop (SIGTERM), waited for a
// bounded while, then killed.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace orvanto::test {

// Stops the child `pid` and reaps it; waits at most `patience` for it to end
// on its own.
inline void StopChild(pid_t pid, std::chrono::milliseconds patience = std::chrono::seconds(2)) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    constexpr std::chrono::milliseconds kLook{20};
    for (auto waited = std::chrono::milliseconds(0); waited < patience; waited += kLook) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(kLook);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace orvanto::test
