// The chronyd that tests run as a private NTP server on 127.0.0.1, and its
// one configuration. The program is the one the build unpacked from Debian's
// package (ORVANTO_CHRONYD, set by ctest) or else an installed one.
#pragma once

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace orvanto::test {

// The chronyd to run; empty when there is none.
inline std::string ChronydProgram() {
    if (const char* unpacked = ::getenv("ORVANTO_CHRONYD"); unpacked && ::access(unpacked, X_OK) == 0)
        return unpacked;
    for (const char* installed : {"/usr/sbin/chronyd", "/usr/bin/chronyd", "/sbin/chronyd"})
        if (::access(installed, X_OK) == 0) return installed;
    return {};
}

// The user chronyd runs as: the package's own user where the package is
// installed; otherwise (an unpacked program, no such user) the user running
// the test, since chronyd stops when its user does not exist.
inline std::string ChronydUser() {
    if (::getpwnam("_chrony") != nullptr) return "_chrony";
    const passwd* self = ::getpwuid(::geteuid());
    return self != nullptr ? self->pw_name : "root";
}

// Serves this machine's time at stratum 8 on 127.0.0.1:port without ever
// touching the clock (the tests add -x): no command port, no command socket
// (its default lies in /run), the pid and drift files in `folder`.
inline std::string ChronydConfig(int port, const std::filesystem::path& folder) {
    return "local stratum 8\n"
           "allow 127.0.0.1\n"
           "bindaddress 127.0.0.1\n"
           "port " +
           std::to_string(port) +
           "\n"
           "cmdport 0\n"
           "bindcmdaddress /\n"
           "user " +
           ChronydUser() +
           "\n"
           "pidfile " +
           (folder / "chronyd.pid").string() +
           "\n"
           "driftfile " +
           (folder / "chrony.drift").string() + "\n";
}

}  // namespace orvanto::test
