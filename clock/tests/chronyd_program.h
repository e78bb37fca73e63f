// Where the tests find the chronyd program that serves them time on
// loopback. Every test that starts a private chronyd asks here.
#pragma once

#include <unistd.h>

#include <string>

namespace orvanto::test {

// The chronyd program to run, or "" when there is none.
inline std::string ChronydProgram() {
    for (const char* candidate : {"/usr/sbin/chronyd", "/usr/bin/chronyd", "/sbin/chronyd"}) {
        if (::access(candidate, X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace orvanto::test
