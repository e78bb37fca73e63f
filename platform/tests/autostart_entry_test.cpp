// The logon entry: names, quoting of the Exec line, reading it back, and the
// files in a temporary autostart folder (never the user's own).
#include "platform/autostart_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace orvanto {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so that "\r\n" and every other byte compare exactly as
// written; a file that cannot be opened yields an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the missing parent folders first, so a test can place a file in a folder that does not
// exist yet; the unnamed stream is flushed and closed at the end of the statement.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class TempFolder {
public:
    TempFolder() {
        // mkdtemp rewrites the trailing XXXXXX in place with a unique suffix and creates the
        // folder, so the pattern must be a writable array, not a string literal.
        char pattern[] = "/tmp/orvanto-autostart-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code error;
        // The error_code overload never throws, so a failed cleanup cannot throw from a destructor
        // while a failing test unwinds.
        fs::remove_all(path_, error);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// The environment variable set for one test and put back afterwards.
class ScopedEnvironment {
public:
    // The old value is copied into a string before setenv runs, because later setenv or unsetenv
    // calls may invalidate the pointer getenv returned; a null value means the variable is unset
    // for the test.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was absent before the test is unset again rather than left empty.
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Kept as a bare pointer, so the name must outlive the object; the tests pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Only the base name counts: the folder is dropped, while case and spaces are kept between
// "Orvanto@" and ".desktop".
TEST(AutostartEntry, NameIsTheSettingsFileName) {
    EXPECT_EQ(AutostartEntryName("/home/ann/ORVANTO.INI"), "Orvanto@ORVANTO.INI.desktop");
    EXPECT_EQ(AutostartEntryName("/home/ann/my cal.INI"), "Orvanto@my cal.INI.desktop");
}

TEST(AutostartEntry, FoldersFollowXdgConfigHome) {
    {
        // Each inner block restores its variables at its closing brace, so the three cases cannot
        // see one another's values.
        ScopedEnvironment config("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(DefaultAutostartFolders().user, "/tmp/cfg/autostart");
    }
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
        ScopedEnvironment home("HOME", "/tmp/home-of-ann");
        EXPECT_EQ(DefaultAutostartFolders().user, "/tmp/home-of-ann/.config/autostart");
    }
    {
        // A relative value is not a configuration folder.
        ScopedEnvironment config("XDG_CONFIG_HOME", "relative/cfg");
        ScopedEnvironment home("HOME", "/tmp/h");
        EXPECT_EQ(DefaultAutostartFolders().user, "/tmp/h/.config/autostart");
    }
    // Checked outside the blocks with the test program's own environment: the machine folder is
    // the same whatever the variables hold.
    EXPECT_EQ(DefaultAutostartFolders().machine, "/etc/xdg/autostart");
}

TEST(AutostartEntry, ExecArgumentsAreQuotedWhereNeeded) {
    struct Case {
        std::string argument;
        std::string quoted;
    };
    const Case cases[] = {
        {"/usr/bin/orvanto", "/usr/bin/orvanto"},
        {"/home/ann/my cal.INI", "\"/home/ann/my cal.INI\""},
        {"/a/$HOME/x", "\"/a/\\$HOME/x\""},
        {"/a/b\"c", "\"/a/b\\\"c\""},
        {"/a/back\\slash", "\"/a/back\\\\slash\""},
        {"/a/100%", "/a/100%%"},
        {"/a/it's", "\"/a/it's\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteExecArgument(c.argument), c.quoted) << c.argument;
}

TEST(AutostartEntry, ExecSplitsBackIntoTheArguments) {
    const std::string paths[] = {"/home/ann/ORVANTO.INI", "/home/ann/my cal.INI", "/a/$x`y\"z\\w/100%.INI",
                                 "/tab\there"};
    for (const std::string& path : paths) {
        // The program path has a space too, so it must come back as one argument like the settings
        // path.
        const std::string exec = AutostartExec("/opt/my apps/orvanto", LogonMode::CheckAndMinimize, path);
        // Through the file's string escapes and back.
        const std::string stored = *ExecOfEntry(AutostartEntryContent(exec));
        // CheckAndMinimize is written as the switch /M between the program and the settings path.
        const std::vector<std::string> expected = {"/opt/my apps/orvanto", "/M", path};
        EXPECT_EQ(SplitExec(stored), expected) << path;
        EXPECT_EQ(LogonModeOfExec(stored), LogonMode::CheckAndMinimize);
    }
}

// Switches are matched in either case; with both /M and /c, as in the third case, the result is
// CheckAndQuit. A lone "/C" is the program word, not a switch, so it gives None.
TEST(AutostartEntry, ModeOfTheExecLine) {
    struct Case {
        std::string exec;
        LogonMode mode;
    };
    const Case cases[] = {
        {"/usr/bin/orvanto /C /home/a/ORVANTO.INI", LogonMode::CheckAndQuit},
        {"/usr/bin/orvanto /m /home/a/ORVANTO.INI", LogonMode::CheckAndMinimize},
        {"/usr/bin/orvanto /M /c /home/a/ORVANTO.INI", LogonMode::CheckAndQuit},
        {"/usr/bin/orvanto /home/a/ORVANTO.INI", LogonMode::None},
        // A switch-like text inside a quoted path is no switch.
        {"\"/home/x /c y/orvanto\" /M /home/a/ORVANTO.INI", LogonMode::CheckAndMinimize},
        {"/C", LogonMode::None},
        {"", LogonMode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(LogonModeOfExec(c.exec), c.mode) << c.exec;
}

TEST(AutostartEntry, ContentOfTheFile) {
    const std::string exec =
        AutostartExec("/usr/bin/orvanto", LogonMode::CheckAndQuit, "/home/ann/my cal.INI");
    EXPECT_EQ(AutostartEntryContent(exec),
              "[Desktop Entry]\nType=Application\nName=Orvanto\n"
              "Exec=/usr/bin/orvanto /C \"/home/ann/my cal.INI\"\n");
    // Only the Exec of the [Desktop Entry] group is read: an Exec in an earlier group is skipped,
    // "\r\n" endings and spaces around "=" are accepted, and no Exec key gives nullopt.
    EXPECT_EQ(ExecOfEntry("[Other]\nExec=no\n[Desktop Entry]\r\nName=X\r\nExec = a /M b\r\n"), "a /M b");
    EXPECT_EQ(ExecOfEntry("[Desktop Entry]\nName=X\n"), std::nullopt);
}

TEST(XdgLogonEntry, WrittenReadBackAndRemovedInTheUsersFolder) {
    TempFolder folder;
    const fs::path user = folder.Path() / "config" / "autostart";
    XdgLogonEntry entry({user.string(), (folder.Path() / "machine").string()});
    const std::string settings = (folder.Path() / "my cal" / "ORVANTO.INI").string();
    const std::string name = AutostartEntryName(settings);

    // Nothing exists yet: reading gives nullopt and the calendar's mode is None.
    EXPECT_EQ(entry.Read(name), std::nullopt);
    EXPECT_EQ(ReadCalendarLogon(entry, "/usr/bin/orvanto", settings), LogonMode::None);
    ApplyCalendarLogon(entry, LogonMode::CheckAndMinimize, "/usr/bin/orvanto", settings);
    // The user folder, config/autostart, did not exist before ApplyCalendarLogon.
    ASSERT_TRUE(fs::exists(user / name)) << "the folder is made when missing";
    EXPECT_EQ(
        ReadFile(user / name),
        "[Desktop Entry]\nType=Application\nName=Orvanto\nExec=/usr/bin/orvanto /M \"" + settings + "\"\n");
    EXPECT_EQ(entry.Read(name), ReadFile(user / name));
    EXPECT_EQ(ReadCalendarLogon(entry, "/usr/bin/orvanto", settings), LogonMode::CheckAndMinimize);

    ApplyCalendarLogon(entry, LogonMode::CheckAndQuit, "/usr/bin/orvanto", settings);
    EXPECT_EQ(ReadCalendarLogon(entry, "/usr/bin/orvanto", settings), LogonMode::CheckAndQuit);
    // Overwriting leaves no file named with a ".tmp" suffix beside the entry.
    EXPECT_FALSE(fs::exists(user / (name + ".tmp")));

    entry.Remove(name);
    EXPECT_FALSE(fs::exists(user / name));
    EXPECT_NO_THROW(entry.Remove(name)) << "removing a missing entry is no failure";
}

TEST(XdgLogonEntry, AnEntryWrittenByHandIsRead) {
    TempFolder folder;
    XdgLogonEntry entry({folder.Path().string(), "/nonexistent"});
    // A hand-written entry with neither Type nor Name is still read, and lowercase /c gives
    // CheckAndQuit.
    WriteFile(folder.Path() / "Orvanto@A.INI.desktop", "[Desktop Entry]\nExec=orvanto /c /x/A.INI\n");
    EXPECT_EQ(ReadCalendarLogon(entry, "orvanto", "/x/A.INI"), LogonMode::CheckAndQuit);
}

TEST(AutostartEntry, WhetherAnEntryIsThisCalendarsAndSwitchedOn) {
    const std::string program = "/usr/bin/orvanto";
    const std::string settings = "/home/ann/my cal.INI";
    struct Case {
        std::string exec;
        bool ours;
    };
    // An entry is this calendar's only when the program matches exactly and the settings path is
    // the only argument besides an optional switch; a missing switch still counts, while another
    // file, another program, an extra argument or a missing path does not.
    const Case cases[] = {
        {AutostartExec(program, LogonMode::CheckAndMinimize, settings), true},
        {"/usr/bin/orvanto /c \"/home/ann/my cal.INI\"", true},
        {"/usr/bin/orvanto \"/home/ann/my cal.INI\"", true},
        {"/usr/bin/orvanto /M /home/bob/ORVANTO.INI", false},
        {"/opt/other/orvanto /M \"/home/ann/my cal.INI\"", false},
        {"/usr/bin/orvanto /M \"/home/ann/my cal.INI\" --extra", false},
        {"/usr/bin/orvanto /M", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntryStartsCalendar(AutostartEntryContent(c.exec), program, settings), c.ours) << c.exec;
    }
    EXPECT_FALSE(EntryStartsCalendar("[Desktop Entry]\nName=Orvanto\n", program, settings));

    struct Switch {
        const char* lines;
        bool enabled;
    };
    // Hidden=true or X-GNOME-Autostart-enabled=false switches an entry off; a line starting with
    // "#" is a comment and changes nothing.
    const Switch switches[] = {
        {"", true},
        {"Hidden=false\n", true},
        {"Hidden=true\n", false},
        {"X-GNOME-Autostart-enabled=false\n", false},
        {"X-GNOME-Autostart-enabled=true\nX-GNOME-Autostart-Delay=10\n", true},
        {"# Hidden=true\n", true},
    };
    for (const Switch& c : switches) {
        EXPECT_EQ(EntryEnabled("[Desktop Entry]\nExec=orvanto /M x\n" + std::string(c.lines)), c.enabled)
            << c.lines;
    }
    // Keys in any group other than [Desktop Entry] are ignored.
    EXPECT_TRUE(EntryEnabled("[Desktop Entry]\nExec=a\n[Other]\nHidden=true\n")) << "another group";
}

TEST(AutostartEntry, ANewExecKeepsEveryOtherLine) {
    EXPECT_EQ(EntryWithExec("", "orvanto /M x"), AutostartEntryContent("orvanto /M x"));
    // Rewriting turns "\r\n" into "\n", drops Hidden, adds Type and Name after the group line when
    // they are missing, and keeps unknown keys such as X-Extra.
    EXPECT_EQ(
        EntryWithExec("[Desktop Entry]\r\nExec=orvanto /M x\r\nHidden=true\r\nX-Extra=1\r\n", "orvanto /C x"),
        "[Desktop Entry]\nType=Application\nName=Orvanto\nExec=orvanto /C x\nX-Extra=1\n");
    // An existing Name and the key order are kept, a false X-GNOME-Autostart-enabled becomes true,
    // and Exec is replaced where it stands.
    EXPECT_EQ(EntryWithExec("[Desktop Entry]\nName=Mine\nType=Application\nX-GNOME-Autostart-enabled=false\n"
                            "Exec=old\n",
                            "orvanto /M x"),
              "[Desktop Entry]\nName=Mine\nType=Application\nX-GNOME-Autostart-enabled=true\n"
              "Exec=orvanto /M x\n");
}

TEST(AutostartEntry, NamesForASettingsFileWhosePlainNameIsTaken) {
    // Candidate names in order: first the plain name, then the same name with "-2" before
    // ".desktop".
    const std::vector<std::string> names = AutostartEntryNames("/home/ann/ORVANTO.INI");
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "Orvanto@ORVANTO.INI.desktop");
    EXPECT_EQ(names[1], "Orvanto@ORVANTO.INI-2.desktop");

    // Every name taken by other calendars: the failure names the last one.
    FakeLogonEntry entries;
    // Every candidate is filled with another program's entry for another settings file, so no name
    // is free for this calendar.
    for (const std::string& name : names)
        entries.user[name] = AutostartEntryContent("other /M /y/ORVANTO.INI");
    EXPECT_THROW(ApplyCalendarLogon(entries, LogonMode::CheckAndQuit, "orvanto", "/home/ann/ORVANTO.INI"),
                 std::runtime_error);
    // Switching off needs no free name and does not fail.
    EXPECT_NO_THROW(ApplyCalendarLogon(entries, LogonMode::None, "orvanto", "/home/ann/ORVANTO.INI"));
    // Switching off neither removed the other calendars' entries nor added one.
    EXPECT_EQ(entries.user.size(), names.size());
}

TEST(XdgLogonEntry, AFailedWriteSaysWhere) {
    TempFolder folder;
    // The folder's place is taken by a file: nothing can be written there.
    WriteFile(folder.Path() / "autostart", "not a folder");
    // A file stands where the folder should be, so the folder cannot be made and the write fails.
    XdgLogonEntry entry({(folder.Path() / "autostart").string(), "/nonexistent"});
    try {
        entry.Write("Orvanto@A.INI.desktop", AutostartEntryContent("orvanto /M /x/A.INI"));
        FAIL() << "no failure";
    } catch (const std::runtime_error& error) {
        // The message carries the full path of the entry that could not be written.
        EXPECT_EQ(std::string(error.what()),
                  "Unable to write to " + (folder.Path() / "autostart" / "Orvanto@A.INI.desktop").string());
    }
}

TEST(XdgLogonEntry, TheMachineWideEntryGoesWhenItMay) {
    TempFolder folder;
    const fs::path machine = folder.Path() / "machine";
    XdgLogonEntry entry({(folder.Path() / "user").string(), machine.string()});
    WriteFile(machine / "Orvanto@A.INI.desktop", "[Desktop Entry]\nExec=orvanto /M /x/A.INI\n");
    WriteFile(machine / "Other.desktop", "[Desktop Entry]\nExec=other\n");
    // Only the named file goes; the other file in the machine folder stays.
    entry.RemoveMachineWide("Orvanto@A.INI.desktop");
    EXPECT_FALSE(fs::exists(machine / "Orvanto@A.INI.desktop"));
    EXPECT_TRUE(fs::exists(machine / "Other.desktop"));

    // Something it cannot remove stays, without a failure.
    fs::create_directories(machine / "Orvanto@B.INI.desktop" / "inside");
    // A folder with content under the entry's name cannot be removed as a file; it stays and no
    // exception is thrown, and a missing name throws nothing either.
    EXPECT_NO_THROW(entry.RemoveMachineWide("Orvanto@B.INI.desktop"));
    EXPECT_TRUE(fs::exists(machine / "Orvanto@B.INI.desktop"));
    EXPECT_NO_THROW(entry.RemoveMachineWide("Orvanto@C.INI.desktop"));
}

}  // namespace
}  // namespace orvanto
