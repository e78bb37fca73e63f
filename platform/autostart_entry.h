// The program's entry in the desktop's list of programs started at logon: an
// XDG autostart desktop entry "Orvanto@<settings file name>.desktop" in the
// user's autostart folder, whose Exec line starts the program with "/C"
// (check the reminders and quit) or "/M" (check them and stay minimised) on
// one settings file. The desktop may add keys of its own to the entry (to
// switch it off, to delay it); the program keeps them. A machine-wide entry
// of the same name is removed where the program may remove it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvanto {

// What the entry starts the program for.
enum class LogonMode { None, CheckAndQuit, CheckAndMinimize };

// The user's autostart folder ($XDG_CONFIG_HOME/autostart, ~/.config/autostart
// when the variable is unset or not absolute) and the machine-wide one.
struct AutostartFolders {
    std::string user;
    std::string machine;
};
AutostartFolders DefaultAutostartFolders();

// "Orvanto@ORVANTO.INI.desktop" for ".../ORVANTO.INI".
std::string AutostartEntryName(const std::string& settingsPath);

// One argument of an Exec line as freedesktop.org desktop entries want it:
// quoted when it holds a blank or another reserved character, with '"', '`',
// '$' and '\' escaped inside the quotes and '%' doubled. The string escapes of
// the value itself are applied by AutostartEntryContent.
std::string QuoteExecArgument(const std::string& argument);

// The Exec value: the program, "/C" or "/M", the settings file.
std::string AutostartExec(const std::string& programPath, LogonMode mode, const std::string& settingsPath);

// The whole file: [Desktop Entry], Type=Application, Name=Orvanto, Exec=...
std::string AutostartEntryContent(const std::string& exec);

// The arguments of an Exec value (string escapes and quoting undone, "%%"
// back to "%").
std::vector<std::string> SplitExec(const std::string& exec);

// The mode an Exec value asks for: an argument "/C" (any case) is quit, else
// "/M" is minimise; " /C " wins when both appear.
LogonMode LogonModeOfExec(const std::string& exec);

// The value of "Exec" in a desktop entry's text (group [Desktop Entry]);
// nothing when there is none.
std::optional<std::string> ExecOfEntry(const std::string& content);

// Whether an entry's Exec starts this program on this settings file (its
// switches aside). An entry of the program's name that starts another
// program, or this one on another settings file, belongs to someone else.
bool EntryStartsCalendar(const std::string& content, const std::string& programPath,
                         const std::string& settingsPath);

// Whether the desktop starts the entry at logon: desktops switch an entry
// off by adding "Hidden=true" or "X-GNOME-Autostart-enabled=false" to it.
bool EntryEnabled(const std::string& content);

// The entry with its Exec value set and switched on again: every other line
// of the existing text (the desktop's own keys, comments, other groups) kept
// as it was; "Type" and "Name" added only where missing. An empty text gives
// a new entry.
std::string EntryWithExec(const std::string& existing, const std::string& exec);

// The file names the program may give the entry of one settings file: the
// plain name first, then "Orvanto@ORVANTO.INI-2.desktop" ... for a settings
// file whose plain name is taken by an entry of another calendar.
std::vector<std::string> AutostartEntryNames(const std::string& settingsPath);

// The user's entries as files.
class LogonEntry {
public:
    virtual ~LogonEntry() = default;
    // The text of the user's entry of this name; nothing when there is none.
    virtual std::optional<std::string> Read(const std::string& name) = 0;
    // Writes the user's entry whole; throws std::runtime_error
    // ("Unable to write to <path>") when it cannot.
    virtual void Write(const std::string& name, const std::string& content) = 0;
    // Deletes the user's entry if there is one; throws std::runtime_error
    // when it exists and cannot be deleted.
    virtual void Remove(const std::string& name) = 0;
    // Deletes the machine-wide entry of this name when the program may;
    // otherwise it stays as it is, silently.
    virtual void RemoveMachineWide(const std::string& name) = 0;
    // Where the user's entry of this name lives (for messages).
    virtual std::string Where(const std::string& name) const { return name; }
};

// The mode the logon boxes show for a settings file: that of this
// calendar's entry while the desktop starts it, None otherwise (no entry,
// an entry switched off, or only entries of other calendars).
LogonMode ReadCalendarLogon(LogonEntry& entries, const std::string& programPath,
                            const std::string& settingsPath);

// Applies the boxes to this calendar's entry. A mode rewrites its Exec and
// switches it on, keeping every other key (or creates it under the first
// free name); None removes it while it is switched on, and leaves one the
// desktop switched off as it is. Entries of other calendars are never
// changed. Throws std::runtime_error when the entry cannot be written.
void ApplyCalendarLogon(LogonEntry& entries, LogonMode mode, const std::string& programPath,
                        const std::string& settingsPath);

// The entries as files in the two folders.
class XdgLogonEntry : public LogonEntry {
public:
    explicit XdgLogonEntry(AutostartFolders folders = DefaultAutostartFolders())
        : folders_(std::move(folders)) {}
    std::optional<std::string> Read(const std::string& name) override;
    void Write(const std::string& name, const std::string& content) override;
    void Remove(const std::string& name) override;
    void RemoveMachineWide(const std::string& name) override;
    std::string Where(const std::string& name) const override { return UserPath(name); }

    std::string UserPath(const std::string& name) const;
    std::string MachinePath(const std::string& name) const;

private:
    AutostartFolders folders_;
};

// Entries kept in memory (name -> text), with a record of what was done to them.
class FakeLogonEntry : public LogonEntry {
public:
    std::optional<std::string> Read(const std::string& name) override {
        const auto found = user.find(name);
        if (found == user.end()) return std::nullopt;
        return found->second;
    }
    void Write(const std::string& name, const std::string& content) override {
        calls.push_back("write " + name);
        user[name] = content;
    }
    void Remove(const std::string& name) override {
        calls.push_back("remove " + name);
        user.erase(name);
    }
    void RemoveMachineWide(const std::string& name) override {
        calls.push_back("remove machine " + name);
        if (machineRemovable) machine.erase(name);
    }

    std::map<std::string, std::string> user;     // name -> text of the entry
    std::map<std::string, std::string> machine;  // name -> text of the entry
    bool machineRemovable = true;
    std::vector<std::string> calls;
};

}  // namespace orvanto
