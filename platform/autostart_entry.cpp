// The logon entry as an XDG autostart desktop entry.
#include "platform/autostart_entry.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace orvanto {

namespace {

namespace fs = std::filesystem;

// Entry names are this prefix, the settings file's name and this suffix. AutostartEntryNames adds
// numbered variants between the name and the suffix.
constexpr std::string_view kEntryPrefix = "Orvanto@";
constexpr std::string_view kEntrySuffix = ".desktop";
// The machine-wide folder; only RemoveMachineWide touches it.
constexpr std::string_view kMachineFolder = "/etc/xdg/autostart";
// Characters that make an Exec argument need quotes.
constexpr std::string_view kReservedCharacters = " \t\n\"'\\><~|&;$*?#()`";
// Characters escaped with a backslash inside the quotes.
constexpr std::string_view kQuotedEscapes = "\"`$\\";

// Uses HOME when it is set and not empty, otherwise the account's home folder from the password
// database, otherwise "/", so a path can always be built.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

// The escapes of a string value: backslash, line feed, tab, carriage return.
std::string EscapeStringValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses EscapeStringValue and also reads "\s" as a space. An unknown escape keeps both
// characters, and a backslash at the very end is kept alone. Example: "a\sb\q" gives "a b\q".
std::string UnescapeStringValue(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\', out += text[i];
        }
    }
    return out;
}

// Turns each "%%" into "%", scanning left to right: "%%%" gives "%%". This undoes the doubling in
// QuoteExecArgument.
std::string UndoublePercent(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
    return out;
}

// Only an argument of exactly two characters counts, a slash and the letter in either case (letter
// + 32 is the lower case of an ASCII capital), so "/C", "/c" and "/M" match but "/CX" does not.
bool IsSwitch(const std::string& argument, char letter) {
    return argument.size() == 2 && argument[0] == '/' &&
           (argument[1] == letter || argument[1] == letter + 32);
}

// Written to a temporary file beside the target and renamed over it, so the
// entry is never half written.
void WriteWhole(const fs::path& path, const std::string& content) {
    const std::string failure = "Unable to write to " + path.string();
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        out.flush();
        if (!out) {
            fs::remove(temporary, error);
            throw std::runtime_error(failure);
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        throw std::runtime_error(failure);
    }
}

}  // namespace

// XDG_CONFIG_HOME counts only when it is an absolute path; otherwise ~/.config is used. The user
// entries live in its "autostart" folder.
AutostartFolders DefaultAutostartFolders() {
    std::string config;
    if (const char* value = std::getenv("XDG_CONFIG_HOME"); value != nullptr && value[0] == '/') {
        config = value;
    } else {
        config = (fs::path(HomeFolder()) / ".config").string();
    }
    return {(fs::path(config) / "autostart").string(), std::string(kMachineFolder)};
}

std::string AutostartEntryName(const std::string& settingsPath) {
    return std::string(kEntryPrefix) + fs::path(settingsPath).filename().string() + std::string(kEntrySuffix);
}

std::string QuoteExecArgument(const std::string& argument) {
    std::string doubled;
    for (char c : argument) {
        doubled += c;
        if (c == '%') doubled += '%';
    }
    if (!doubled.empty() && doubled.find_first_of(kReservedCharacters) == std::string::npos) return doubled;
    std::string quoted = "\"";
    for (char c : doubled) {
        if (kQuotedEscapes.find(c) != std::string_view::npos) quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The switch is /C for CheckAndQuit and /M for any other mode; ApplyCalendarLogon calls this only
// when the mode is not None.
std::string AutostartExec(const std::string& programPath, LogonMode mode, const std::string& settingsPath) {
    const char* modeSwitch = mode == LogonMode::CheckAndQuit ? "/C" : "/M";
    return QuoteExecArgument(programPath) + " " + modeSwitch + " " + QuoteExecArgument(settingsPath);
}

// The Exec value gets two layers: the argument quoting, then the string-value escapes. So the
// argument a\b is quoted as "a\\b" and stored as "a\\\\b"; SplitExec peels the layers off in
// reverse order.
std::string AutostartEntryContent(const std::string& exec) {
    return "[Desktop Entry]\nType=Application\nName=Orvanto\nExec=" + EscapeStringValue(exec) + "\n";
}

std::vector<std::string> SplitExec(const std::string& exec) {
    const std::string text = UnescapeStringValue(exec);
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\' && i + 1 < text.size() &&
                kQuotedEscapes.find(text[i + 1]) != std::string_view::npos) {
                current += text[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument) arguments.push_back(UndoublePercent(current));
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            if (c == '"') {
                quoted = true;
            } else {
                current += c;
            }
        }
    }
    if (inArgument) arguments.push_back(UndoublePercent(current));
    return arguments;
}

// A /C anywhere wins, even after an /M; an /M alone means CheckAndMinimize; neither means None.
LogonMode LogonModeOfExec(const std::string& exec) {
    const std::vector<std::string> arguments = SplitExec(exec);
    bool minimise = false;
    // The first argument is the program itself.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (IsSwitch(arguments[i], 'C')) return LogonMode::CheckAndQuit;
        if (IsSwitch(arguments[i], 'M')) minimise = true;
    }
    return minimise ? LogonMode::CheckAndMinimize : LogonMode::None;
}

namespace {

constexpr std::string_view kMainGroup = "[Desktop Entry]";
// The number of names tried for this calendar's entry: the plain name and the variants -2 to -9.
constexpr int kEntryNameCount = 9;

// One line of a desktop entry: its text (without the line break), and for a
// "key=value" line of the main group its key and value.
struct EntryLine {
    std::string text;
    bool inMainGroup = false;
    std::string key;  // empty for a group header, a comment or a blank line
    std::string value;
};

// Every line keeps its text, so a rewrite loses nothing. A trailing CR is dropped. A group header
// decides whether the following lines belong to the main group. Only main-group lines that are not
// comments and hold an '=' get a key, with the blanks around the '=' trimmed. Lines outside the
// main group keep an empty key, so lookups never match them.
std::vector<EntryLine> ParseEntry(const std::string& content) {
    std::vector<EntryLine> lines;
    std::istringstream in(content);
    std::string text;
    bool inMainGroup = false;
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        EntryLine line;
        line.text = text;
        if (!text.empty() && text.front() == '[') {
            inMainGroup = text == kMainGroup;
        } else if (inMainGroup && !text.empty() && text.front() != '#') {
            const std::size_t equals = text.find('=');
            if (equals != std::string::npos) {
                line.key = text.substr(0, equals);
                while (!line.key.empty() && line.key.back() == ' ') line.key.pop_back();
                std::size_t start = equals + 1;
                while (start < text.size() && text[start] == ' ') ++start;
                line.value = text.substr(start);
            }
        }
        line.inMainGroup = inMainGroup;
        lines.push_back(std::move(line));
    }
    return lines;
}

// The first line with the key wins; a later duplicate is never read.
std::optional<std::string> ValueOfEntry(const std::string& content, std::string_view key) {
    for (const EntryLine& line : ParseEntry(content)) {
        if (line.key == key) return line.value;
    }
    return std::nullopt;
}

// The keys with which desktops switch an entry off, and the value that does it.
struct SwitchOffKey {
    std::string_view key;
    std::string_view offValue;
    std::string_view onValue;  // empty: the line is dropped to switch the entry on
};
// Only the exact off value counts: "Hidden=true" switches an entry off, "Hidden=false" does not.
// Switching on drops a Hidden line but rewrites the GNOME key to "true".
constexpr SwitchOffKey kSwitchOffKeys[] = {
    {"Hidden", "true", ""},
    {"X-GNOME-Autostart-enabled", "false", "true"},
};

const SwitchOffKey* SwitchingOff(const EntryLine& line) {
    for (const SwitchOffKey& off : kSwitchOffKeys) {
        if (line.key == off.key && line.value == off.offValue) return &off;
    }
    return nullptr;
}

// Two names of one file: the same text, or the same file on disk.
bool SamePath(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

}  // namespace

std::optional<std::string> ExecOfEntry(const std::string& content) { return ValueOfEntry(content, "Exec"); }

bool EntryStartsCalendar(const std::string& content, const std::string& programPath,
                         const std::string& settingsPath) {
    const std::optional<std::string> exec = ExecOfEntry(content);
    if (!exec) return false;
    const std::vector<std::string> arguments = SplitExec(*exec);
    if (arguments.empty() || !SamePath(arguments[0], programPath)) return false;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (!IsSwitch(arguments[i], 'C') && !IsSwitch(arguments[i], 'M')) files.push_back(arguments[i]);
    }
    return files.size() == 1 && SamePath(files[0], settingsPath);
}

// Any switch-off line in the main group turns the whole entry off, whatever else it says.
bool EntryEnabled(const std::string& content) {
    for (const EntryLine& line : ParseEntry(content)) {
        if (SwitchingOff(line)) return false;
    }
    return true;
}

// Without a main group, a fresh group is put ahead of the existing text, which follows unchanged.
// Otherwise each main-group Exec line is replaced, any missing Type, Name or Exec is inserted
// right after the group header, switch-off lines are turned on or dropped, and every other line is
// copied with a LF ending.
std::string EntryWithExec(const std::string& existing, const std::string& exec) {
    const std::vector<EntryLine> lines = ParseEntry(existing);
    const bool hasMainGroup = std::any_of(lines.begin(), lines.end(),
                                          [](const EntryLine& line) { return line.text == kMainGroup; });
    if (!hasMainGroup) return AutostartEntryContent(exec) + existing;
    const auto has = [&lines](std::string_view key) {
        return std::any_of(lines.begin(), lines.end(),
                           [key](const EntryLine& line) { return line.key == key; });
    };
    const std::string execLine = "Exec=" + EscapeStringValue(exec);
    std::string out;
    for (const EntryLine& line : lines) {
        if (line.text == kMainGroup) {
            out += line.text + "\n";
            // The keys every entry needs, where the entry lacks them.
            if (!has("Type")) out += "Type=Application\n";
            if (!has("Name")) out += "Name=Orvanto\n";
            if (!has("Exec")) out += execLine + "\n";
            continue;
        }
        if (line.key == "Exec") {
            out += execLine + "\n";
        } else if (const SwitchOffKey* off = SwitchingOff(line)) {
            if (!off->onValue.empty()) out += std::string(off->key) + "=" + std::string(off->onValue) + "\n";
        } else {
            out += line.text + "\n";
        }
    }
    return out;
}

std::vector<std::string> AutostartEntryNames(const std::string& settingsPath) {
    const std::string file = fs::path(settingsPath).filename().string();
    std::vector<std::string> names = {AutostartEntryName(settingsPath)};
    for (int n = 2; n <= kEntryNameCount; ++n) {
        names.push_back(std::string(kEntryPrefix) + file + "-" + std::to_string(n) +
                        std::string(kEntrySuffix));
    }
    return names;
}

namespace {

// This calendar's entry: its name and text; nothing when none of the names
// holds an entry that starts this program on this settings file.
struct FoundEntry {
    std::string name;
    std::string content;
};

// Names are tried in order. An entry that starts another program or another settings file is
// skipped, never taken over.
std::optional<FoundEntry> FindCalendarEntry(LogonEntry& entries, const std::string& programPath,
                                            const std::string& settingsPath) {
    for (const std::string& name : AutostartEntryNames(settingsPath)) {
        const std::optional<std::string> content = entries.Read(name);
        if (content && EntryStartsCalendar(*content, programPath, settingsPath))
            return FoundEntry{name, *content};
    }
    return std::nullopt;
}

}  // namespace

// Without a matching entry, or with one switched off, the result is None.
LogonMode ReadCalendarLogon(LogonEntry& entries, const std::string& programPath,
                            const std::string& settingsPath) {
    const std::optional<FoundEntry> found = FindCalendarEntry(entries, programPath, settingsPath);
    if (!found || !EntryEnabled(found->content)) return LogonMode::None;
    // found implies an Exec value, because EntryStartsCalendar returns false when there is none.
    return LogonModeOfExec(*ExecOfEntry(found->content));
}

// For None, only an enabled entry is removed; one already switched off stays. Otherwise the found
// entry is rewritten, keeping its other lines, or a new entry goes into the first free name. When
// all nine names are taken, a runtime_error names the last one.
void ApplyCalendarLogon(LogonEntry& entries, LogonMode mode, const std::string& programPath,
                        const std::string& settingsPath) {
    const std::optional<FoundEntry> found = FindCalendarEntry(entries, programPath, settingsPath);
    if (mode == LogonMode::None) {
        if (found && EntryEnabled(found->content)) entries.Remove(found->name);
        return;
    }
    const std::string exec = AutostartExec(programPath, mode, settingsPath);
    if (found) {
        entries.Write(found->name, EntryWithExec(found->content, exec));
        return;
    }
    const std::vector<std::string> names = AutostartEntryNames(settingsPath);
    for (const std::string& name : names) {
        // Read returns an empty string for an entry that exists but cannot be read, so that name
        // counts as taken and is skipped.
        if (!entries.Read(name)) {
            entries.Write(name, AutostartEntryContent(exec));
            return;
        }
    }
    throw std::runtime_error("Unable to write to " + entries.Where(names.back()));
}

std::string XdgLogonEntry::UserPath(const std::string& name) const {
    return (fs::path(folders_.user) / name).string();
}

std::string XdgLogonEntry::MachinePath(const std::string& name) const {
    return (fs::path(folders_.machine) / name).string();
}

// symlink_status makes a dangling link count as present. The result is nullopt only when nothing
// at all stands under the name.
std::optional<std::string> XdgLogonEntry::Read(const std::string& name) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(UserPath(name), error))) return std::nullopt;
    std::ifstream in(UserPath(name), std::ios::binary);
    // An entry there that cannot be read is still there: its name is taken.
    if (!in) return std::string();
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Replaces the whole entry through a temporary file and a rename.
void XdgLogonEntry::Write(const std::string& name, const std::string& content) {
    WriteWhole(UserPath(name), content);
}

// A missing entry is not an error; a removal that fails throws with the entry's path.
void XdgLogonEntry::Remove(const std::string& name) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(UserPath(name), error))) return;
    fs::remove(UserPath(name), error);
    if (error) throw std::runtime_error("Unable to write to " + UserPath(name));
}

// Only a regular file or a symbolic link is removed; a folder or anything else under the name is
// left.
void XdgLogonEntry::RemoveMachineWide(const std::string& name) {
    std::error_code error;
    const fs::path path = MachinePath(name);
    if (!fs::is_regular_file(fs::symlink_status(path, error)) &&
        !fs::is_symlink(fs::symlink_status(path, error))) {
        return;
    }
    // A refusal (no permission, a read-only system) leaves the entry alone.
    fs::remove(path, error);
}

}  // namespace orvanto
