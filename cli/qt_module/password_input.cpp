/*
 * Gets a calendar password either from the first line of a file or standard input, or from a line
 * typed on the terminal with echo off. Both ways read through FirstLine. The terminal way holds an
 * EchoOff only for the read, so echo is back before the closing newline is printed.
 */
#include "cli/qt_module/password_input.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

namespace orvanto::cli::qt_module {

namespace {

std::optional<std::string> FirstLine(std::istream& in) {
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // A trailing carriage return is dropped, so a file with CRLF line ends gives the same
    // password; an empty line counts as none.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return std::nullopt;
    return line;
}

// Echo of the terminal off while it lives, and back as it was after.
class EchoOff {
public:
    // When standard input is no terminal, tcgetattr fails and nothing is changed or later
    // restored.
    EchoOff() : saved_ok_(::tcgetattr(STDIN_FILENO, &saved_) == 0) {
        if (!saved_ok_) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~EchoOff() {
        if (saved_ok_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    // Declared before saved_ok_, so its zero initialiser runs before tcgetattr fills it in the
    // constructor's initialiser list.
    termios saved_{};
    bool saved_ok_;
};

}  // namespace

std::optional<std::string> ReadPasswordFile(const std::string& name, std::string& error) {
    std::optional<std::string> password;
    if (name == "-") {
        password = FirstLine(std::cin);
    } else {
        std::ifstream file(name, std::ios::binary);
        if (!file) {
            error = "--password-file: cannot read '" + name + "'";
            return std::nullopt;
        }
        password = FirstLine(file);
    }
    if (!password) error = "--password-file: no password in the first line of '" + name + "'";
    return password;
}

bool StandardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

std::optional<std::string> AskPasswordOnTerminal(const std::string& prompt) {
    std::fprintf(stderr, "%s", prompt.c_str());
    std::fflush(stderr);
    std::optional<std::string> password;
    {
        EchoOff quiet;
        password = FirstLine(std::cin);
    }
    std::fprintf(stderr, "\n");
    return password;
}

}  // namespace orvanto::cli::qt_module
