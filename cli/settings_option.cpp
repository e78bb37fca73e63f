/*
 * Turns a --settings name into a settings file path by resolving it against a made-up program path
 * in the current folder, so a bare name lands in the folder the command runs from. It also reports
 * a settings file that is a symbolic link to a missing file. DanglingSettingsText resolves names
 * the same way, or uses the default path when no name is given, and the other two messages build
 * on it.
 */
#include "cli/settings_option.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/cli_arguments.h"
#include "core/command_line.h"
#include "core/ini_file.h"

namespace orvanto::cli {

namespace {

// The path the settings rule resolves names without a folder against: a
// program standing in the current folder, so that "P.INI" is ./P.INI.
std::string CurrentFolderAnchor() {
    std::error_code error;
    // The error_code overload does not throw; if the current folder cannot be read, the relative
    // folder "." is used instead.
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return ((error ? std::filesystem::path(".") : folder) / "orvanto-cli").string();
}

}  // namespace

std::optional<std::string> NamedSettingsFile(const std::string& name) {
    return ChooseSettingsPath(name, CurrentFolderAnchor());
}

std::string UnusableSettingsFileText(const std::string& name) {
    // A dangling link gets its own message ahead of the general one.
    if (const std::optional<std::string> dangling = DanglingSettingsText(name))
        return "--settings: " + *dangling;
    return "--settings: the file '" + name + "' neither exists nor can be created";
}

std::optional<std::string> DanglingSettingsText(const std::optional<std::string>& name) {
    const std::string path = name ? ResolveSettingsPath(*name, CurrentFolderAnchor()) : DefaultSettingsPath();
    if (!IsDanglingLink(path)) return std::nullopt;
    return DanglingLinkText(path);
}

std::optional<int> RefuseDanglingSettings(const std::string& command,
                                          const std::optional<std::string>& name) {
    const std::optional<std::string> text = DanglingSettingsText(name);
    if (!text) return std::nullopt;
    std::fprintf(stderr, "orvanto-cli %s: %s\n", command.c_str(), text->c_str());
    return 1;
}

}  // namespace orvanto::cli
