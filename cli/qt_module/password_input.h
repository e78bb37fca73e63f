// The password of a calendar command, for scripts and for a person at a
// terminal: the first line of a file ("-" reads standard input), or asked on
// the terminal without echo. Passwords never go on the command line, where
// every user of the machine could read them in the process list.
#pragma once

#include <optional>
#include <string>

namespace orvanto::cli::qt_module {

// The first line of the file (or of standard input for "-"), without its
// line end; nothing, with the reason in error, when it cannot be read or
// the line is empty.
std::optional<std::string> ReadPasswordFile(const std::string& name, std::string& error);

// Whether standard input is a terminal a person can type a password on.
bool StandardInputIsTerminal();

// Asks on the terminal with the prompt on standard error, the typed
// characters not shown; nothing when the answer is empty or input ended.
std::optional<std::string> AskPasswordOnTerminal(const std::string& prompt);

}  // namespace orvanto::cli::qt_module
