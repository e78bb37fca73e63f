// The value of the "--settings FILE" option of the commands that read the
// settings file. The name is made into a settings file name by the program's
// own rule (the extension becomes ".INI", a file whose extension differs only
// in case is the one meant), but a relative name is taken from the current
// folder, as every command-line tool takes its file names.
#pragma once

#include <optional>
#include <string>

namespace orvanto::cli {

// The settings file a name given to --settings stands for ("cal.ini" in the
// current folder, or the file whose extension differs only in case); nothing
// when it neither exists nor can be created.
std::optional<std::string> NamedSettingsFile(const std::string& name);

// The usage error for a --settings name that cannot be used (one that is a
// symbolic link to a missing file says so).
std::string UnusableSettingsFileText(const std::string& name);

// The message for a settings file (named, or the default one when nothing is
// named) that is a symbolic link to a missing file; nothing for any other.
std::optional<std::string> DanglingSettingsText(const std::optional<std::string>& name);

// Prints the message of a settings file that leads nowhere on standard error
// and gives the exit status 1; nothing when the file is no such link.
std::optional<int> RefuseDanglingSettings(const std::string& command, const std::optional<std::string>& name);

}  // namespace orvanto::cli
