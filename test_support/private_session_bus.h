// A private D-Bus session bus for one test: `dbus-daemon --session` started
// in the test's own folder, its address read from its output within a time
// limit, killed when the test ends. Tests never talk to the user's bus.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "test_support/child_process.h"

namespace orvanto::test {

class PrivateSessionBus {
public:
    // Starts the daemon; Address() is empty when dbus-daemon is missing or did
    // not answer within five seconds.
    PrivateSessionBus() {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
                     "--print-address=1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        if (pid_ < 0) {
            ::close(out[0]);
            return;
        }
        address_ = ReadLine(out[0], std::chrono::seconds(5));
        ::close(out[0]);
    }
    ~PrivateSessionBus() { StopChild(pid_, std::chrono::seconds(1)); }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& Address() const { return address_; }
    bool Running() const { return !address_.empty(); }

private:
    static std::string ReadLine(int fd, std::chrono::milliseconds limit) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            fd_set read;
            FD_ZERO(&read);
            FD_SET(fd, &read);
            timeval wait{0, 100000};
            if (::select(fd + 1, &read, nullptr, nullptr, &wait) <= 0) continue;
            char c = 0;
            if (::read(fd, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return {};
    }

    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace orvanto::test
