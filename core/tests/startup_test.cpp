/*
 * Exercises the program's start-up path: BeginStartup parses the arguments and picks the settings
 * file, wallpaper folder and mode; CreateMissingSettingsFile writes and announces a default file;
 * RemindToSetUpCityIfDefault asks about the location; and PrepareStart chains them, while
 * DecideClose and SaveWindowPosition cover the end of a run. Each StartupTest fixture points the
 * XDG config and data variables into a fresh temporary folder and puts the program path there too,
 * so every test sees an empty user home with no ORVANTO.INI beside the program. A ScriptedPrompt
 * records each box shown and plays back queued answers, so the tests check exactly what the user
 * is told and in what order.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/scripted_prompt.h"
#include "core/settings_keys.h"
#include "core/tests/temp_folder.h"

namespace orvanto {
namespace {

using Shown = ScriptedPrompt::Shown;

// An environment variable set for the life of the object.
class VariableScope {
public:
    // Saves the current value, if there is one, before overwriting it so the destructor can put it
    // back; the last argument 1 makes setenv replace an existing value.
    VariableScope(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // Restores the earlier value, or removes the variable when there was none, so each test leaves
    // the environment as it found it even when an assertion ends the test early.
    ~VariableScope() {
        if (previous_)
            ::setenv(name_, previous_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Copying is forbidden so that each scope restores its variable exactly once.
    VariableScope(const VariableScope&) = delete;
    VariableScope& operator=(const VariableScope&) = delete;

private:
    // Points at the caller's string, which must outlive the scope; every use here passes a string
    // literal.
    const char* name_;
    // Empty when the variable was unset at construction, which tells the destructor to unset it
    // rather than set it.
    std::optional<std::string> previous_;
};

// The program lies in a folder of its own that holds no ORVANTO.INI (an
// installed program), and the user's folders lie in the temporary folder.
class StartupTest : public ::testing::Test {
protected:
    // Every fixture start goes through here with the fixture's program path, clock and prompt; an
    // empty optional means start-up ended after an error box.
    std::optional<StartupState> Start(const std::vector<std::string>& arguments) {
        return BeginStartup(arguments, programPath_, clock_, false, prompt_);
    }
    // The user's config folder of the program.
    std::string ConfigFile(const std::string& name) const { return folder_.File("config/orvanto/" + name); }

    // Declared first so it exists before the members below call folder_.File, and destroyed last,
    // after the variable scopes have restored the environment.
    test::TempFolder folder_;
    // Point the user's config and data folders into the temporary folder, so config/orvanto and
    // data/orvanto below it are what start-up resolves to.
    VariableScope config_{"XDG_CONFIG_HOME", folder_.File("config")};
    VariableScope data_{"XDG_DATA_HOME", folder_.File("data")};
    // The program sits directly in the temporary folder; with no ORVANTO.INI written beside it,
    // start-up treats the run as installed rather than portable.
    std::string programPath_ = folder_.File("orvanto");
    // The whole part of this serial is the day todaySerial must report, and the fraction is the
    // time of day.
    FakeClock clock_{46367.75};  // 11 December 2026, 18:00
    // A question with no queued answer comes back as OK, which is why the city reminder tests get
    // true without queuing one.
    ScriptedPrompt prompt_;
};

// With no arguments and no portable file, the settings go to ORVANTO.INI in the XDG config folder
// and wallpapers go to the XDG data folder.
TEST_F(StartupTest, PlainStartUsesOrvantoIniInTheUserConfigFolder) {
    const auto state = Start({});
    ASSERT_TRUE(state);
    EXPECT_EQ(state->mode, StartupMode::Normal);
    EXPECT_FALSE(state->skipEventLoop);
    EXPECT_EQ(state->settingsPath, ConfigFile("ORVANTO.INI"));
    // BeginStartup creates the config folder itself, although the settings file is only written
    // later by CreateMissingSettingsFile.
    EXPECT_TRUE(std::filesystem::is_directory(folder_.File("config/orvanto")));
    EXPECT_EQ(state->wallpaperFolder, folder_.File("data/orvanto"));
    EXPECT_EQ(state->programPath, programPath_);
    // The fraction .75 is dropped, so 46367.75 gives day 46367.
    EXPECT_EQ(state->todaySerial, 46367);  // 11 December 2026
    // No box appears, because announcing a new file is left to CreateMissingSettingsFile.
    EXPECT_TRUE(prompt_.Log().empty());
}

// An ORVANTO.INI beside the program makes the run portable: a settings name from the command line
// is resolved beside the program, and wallpapers are kept in the program's own folder.
TEST_F(StartupTest, APortableFolderKeepsEveryFileBesideTheProgram) {
    test::WriteFileBytes(folder_.File("ORVANTO.INI"), "[Settings]\n");
    const auto state = Start({"myfile.txt"});
    ASSERT_TRUE(state);
    // A plain start in the same portable folder picks that ORVANTO.INI itself.
    EXPECT_EQ(Start({})->settingsPath, folder_.File("ORVANTO.INI"));
    // The given extension is replaced by the upper-case .INI, so myfile.txt becomes myfile.INI.
    EXPECT_EQ(state->settingsPath, folder_.File("myfile.INI"));
    EXPECT_EQ(state->wallpaperFolder, folder_.Path().string());
    // Portable mode does not even create the XDG folders.
    EXPECT_FALSE(std::filesystem::exists(folder_.File("config")));
}

// Without a portable file, a bare name goes into the user config folder, like the default file.
TEST_F(StartupTest, NameWithExtensionResolvesWhereOrvantoIniLies) {
    // Switches are accepted with a dash here, and with a slash and in lower case in the
    // check-and-quit test, and they may follow the file name.
    const auto state = Start({"myfile.txt", "-M"});
    ASSERT_TRUE(state);
    EXPECT_EQ(state->settingsPath, ConfigFile("myfile.INI"));
    EXPECT_EQ(state->mode, StartupMode::CheckAndMinimize);
}

// A name with a folder keeps the file where it was named, and the wallpaper folder becomes that
// file's folder.
TEST_F(StartupTest, ANamedSettingsFileKeepsItsCompanionsBesideIt) {
    const std::string named = folder_.File("team/cal.INI");
    // The folder must already exist, because a name in a missing folder is rejected, as the
    // unusable-name test shows.
    std::filesystem::create_directories(folder_.File("team"));
    const auto state = Start({named});
    ASSERT_TRUE(state);
    EXPECT_EQ(state->settingsPath, named);
    EXPECT_EQ(state->wallpaperFolder, folder_.File("team"));
    // Nothing is made in the user's folders for it.
    EXPECT_FALSE(std::filesystem::exists(folder_.File("config")));
}

// The .INI extension forced on new names is not forced on a file that already exists under the
// given name, so no second file appears beside it.
TEST_F(StartupTest, LowerCaseNameOpensTheFileThatExists) {
    // "orvanto /home/ann/cal.ini" with that file present uses it, and no
    // second file "cal.INI" is created or announced.
    const std::string existing = folder_.File("cal.ini");
    test::WriteFileBytes(existing, "[Settings]\nDateFormat=2\n");
    const auto state = Start({existing});
    ASSERT_TRUE(state);
    EXPECT_EQ(state->settingsPath, existing);
    // The existing file counts as present, so nothing is created and the false result reports
    // that.
    EXPECT_FALSE(CreateMissingSettingsFile(state->settingsPath, prompt_));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("cal.INI")));
    EXPECT_TRUE(prompt_.Log().empty());
}

// Any unknown switch stops start-up with exactly one error box that quotes the switch as it was
// typed.
TEST_F(StartupTest, UnknownSwitchEndsWithTheErrorBox) {
    EXPECT_FALSE(Start({"/X"}));
    ASSERT_EQ(prompt_.Log().size(), 1u);
    EXPECT_EQ(prompt_.Log()[0],
              (Shown{Shown::Kind::Message, MessageKind::Error, "Orvanto 32", "Invalid parameter: /X"}));
}

// The rejected name is echoed in upper case, and the missing folder is not created to make the
// name usable.
TEST_F(StartupTest, UnusableNameEndsWithTheErrorBoxAndWritesNothing) {
    const std::string name = folder_.File("missing-folder/cal.txt");
    EXPECT_FALSE(Start({name}));
    EXPECT_EQ(prompt_.Texts(), std::vector<std::string>{"Invalid parameter: " + UpperCase(name)});
    EXPECT_FALSE(std::filesystem::exists(folder_.File("missing-folder")));
}

// Passing /c sets skipEventLoop, and the /m that follows does not undo it; the mode is
// CheckAndMinimize either way.
TEST_F(StartupTest, CheckAndQuitSkipsTheEventLoopEvenWhenMinimizeComesLast) {
    const auto state = Start({"/c", "/m"});
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->skipEventLoop);
    EXPECT_EQ(state->mode, StartupMode::CheckAndMinimize);
}

// The day is the whole part taken toward zero: 2.999 gives 2, and -1.25 gives -1 rather than the
// floor -2, because a negative serial keeps its day in the whole part and its time in the
// fraction.
TEST_F(StartupTest, TodayIsTheDayPartOfTheClocksLocalTime) {
    clock_.SetLocal(2.999);  // 1 January 1900, late evening
    EXPECT_EQ(Start({})->todaySerial, 2);
    clock_.SetLocal(-1.25);  // 29 December 1899 06:00
    EXPECT_EQ(Start({})->todaySerial, -1);
}

// RunningProgramPath finds the executable actually running, so under this test binary it returns
// that binary's absolute path instead of the fallback.
TEST(RunningProgramPathTest, IsTheRunningTestProgram) {
    const std::string path = RunningProgramPath("fallback");
    EXPECT_TRUE(std::filesystem::path(path).is_absolute());
    EXPECT_EQ(std::filesystem::path(path).filename(), "core_tests");
}

// The first call writes the default content and shows one information box naming the path; a
// second call on the file that now exists returns false and shows nothing.
TEST_F(StartupTest, MissingSettingsFileIsCreatedAndAnnounced) {
    const std::string path = folder_.File("Cal.INI");
    EXPECT_TRUE(CreateMissingSettingsFile(path, prompt_));
    EXPECT_EQ(test::ReadFileBytes(path), DefaultSettingsContent());
    EXPECT_EQ(prompt_.Log(), (std::vector<Shown>{{Shown::Kind::Message, MessageKind::Information,
                                                  "Orvanto 32", path + " has been succesfully created."}}));
    // Emptying the log lets the second call's silence be checked on its own.
    prompt_.Clear();
    EXPECT_FALSE(CreateMissingSettingsFile(path, prompt_));
    EXPECT_TRUE(prompt_.Log().empty());
}

// A regular file used as a folder makes the write fail, and the failure is thrown as EIniFileError
// before any box is shown.
TEST_F(StartupTest, SettingsFileThatCannotBeCreatedRaises) {
    const std::string blocker = folder_.File("file");
    test::WriteFileBytes(blocker, "");
    EXPECT_THROW(CreateMissingSettingsFile(blocker + "/ORVANTO.INI", prompt_), EIniFileError);
    EXPECT_TRUE(prompt_.Log().empty());
}

// A freshly created default file still holds the default location, so the reminder is asked as a
// question, and the result is the user's answer about opening the Location page.
TEST_F(StartupTest, NewFileAsksToSetUpTheCity) {
    const std::string path = folder_.File("ORVANTO.INI");
    CreateMissingSettingsFile(path, prompt_);
    prompt_.Clear();
    // The box offers to open the Location page: OK takes the offer.
    EXPECT_TRUE(RemindToSetUpCityIfDefault(LoadMainWindowSettings(IniFile(path)), prompt_));
    EXPECT_EQ(prompt_.Log(), (std::vector<Shown>{{Shown::Kind::Question, MessageKind::Information, "Orvanto",
                                                  "Don't forget to set up your city in the Settings window.\n"
                                                  "Assuming Greenwich Observatory in England.\n\n"
                                                  "Open the Location page of the Settings window now?"}}));
    // A queued false stands for the user declining, so the page is not to be opened.
    prompt_.QueueAnswer(false);
    EXPECT_FALSE(RemindToSetUpCityIfDefault(LoadMainWindowSettings(IniFile(path)), prompt_));
}

// Coordinates in the Location section stop the reminder; the return value is not checked here,
// only that nothing was shown.
TEST_F(StartupTest, ChosenCityNeedsNoReminder) {
    const std::string path = folder_.File("ORVANTO.INI");
    test::WriteFileBytes(path, "[Location]\nLatitude=40.4168\nLongitude=-3.7038\n");
    RemindToSetUpCityIfDefault(LoadMainWindowSettings(IniFile(path)), prompt_);
    EXPECT_TRUE(prompt_.Log().empty());
}

// One row of the close table: the mode, whether the window was shown normally, the ignore-pending
// setting, the number of pending events, the queued answer, the expected decision and the expected
// question.
struct CloseCase {
    StartupMode mode;
    bool shownNormally;
    bool ignorePending;
    int pending;
    bool answer;
    CloseDecision expected;
    const char* question;  // nullptr: no question
};

class DecideCloseTest : public ::testing::TestWithParam<CloseCase> {};

// An answer is always queued but only matters when a question is expected; rows without a question
// check that nothing at all was shown.
TEST_P(DecideCloseTest, AsksOnlyWhenRemindersArePending) {
    const CloseCase& c = GetParam();
    ScriptedPrompt prompt;
    prompt.QueueAnswer(c.answer);
    EXPECT_EQ(DecideClose(c.mode, c.shownNormally, c.ignorePending, c.pending, prompt), c.expected);
    if (c.question == nullptr) {
        EXPECT_TRUE(prompt.Log().empty());
    } else {
        ASSERT_EQ(prompt.Log().size(), 1u);
        EXPECT_EQ(prompt.Log()[0],
                  (Shown{Shown::Kind::Question, MessageKind::Warning, "Orvanto", c.question}));
    }
}

// The count is written as a digit for two events and in words for one.
constexpr const char* kTwoPending =
    "There are 2 events pending.  Do you want to exit anyway?\n\n"
    "Tip: You can disable this message from the Settings window.";
constexpr const char* kOnePending =
    "There is one event pending.  Do you want to exit anyway?\n\n"
    "Tip: You can disable this message from the Settings window.";

// Normal mode asks only when events are pending and not ignored, and the answer picks Close or
// Refuse; in CheckAndMinimize mode a window shown normally is minimized without asking, while one
// not shown normally asks and a No refuses.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecideCloseTest,
    ::testing::Values(
        CloseCase{StartupMode::Normal, true, false, 0, true, CloseDecision::Close, nullptr},
        CloseCase{StartupMode::Normal, true, false, 2, true, CloseDecision::Close, kTwoPending},
        CloseCase{StartupMode::Normal, true, false, 2, false, CloseDecision::Refuse, kTwoPending},
        CloseCase{StartupMode::Normal, false, false, 1, true, CloseDecision::Close, kOnePending},
        CloseCase{StartupMode::Normal, true, true, 2, false, CloseDecision::Close, nullptr},
        CloseCase{StartupMode::CheckAndMinimize, true, false, 2, false, CloseDecision::Minimize, nullptr},
        CloseCase{StartupMode::CheckAndMinimize, false, false, 2, false, CloseDecision::Refuse,
                  kTwoPending}));

// A top inside the screen is saved as given; a top of 1080 against a third argument of 1080 counts
// as off screen, so the fourth argument, 50, is saved instead, while the left is still saved as
// given.
TEST_F(StartupTest, SaveWindowPositionWritesTheCreationTopWhenMovedOffScreen) {
    const std::string path = folder_.File("ORVANTO.INI");
    IniFile ini(path);
    ini.WriteWholeFile(DefaultSettingsContent());
    SaveWindowPosition(ini, 120, 300, 1080, 50);
    EXPECT_EQ(ini.ReadInteger("Settings", "Top", 0), 120);
    EXPECT_EQ(ini.ReadInteger("Settings", "Left", 0), 300);
    SaveWindowPosition(ini, 1080, 310, 1080, 50);
    EXPECT_EQ(ini.ReadInteger("Settings", "Top", 0), 50);
    EXPECT_EQ(ini.ReadInteger("Settings", "Left", 0), 310);
}

}  // namespace
}  // namespace orvanto

namespace orvanto {
namespace {

// Reuses the StartupTest fixture, so PrepareStart sees the same temporary XDG folders, program
// path, clock and prompt.
class PrepareStartTest : public StartupTest {};

// PrepareStart runs the whole start: it creates the default file, announces it, asks about the
// city, and returns the state together with the loaded settings.
TEST_F(PrepareStartTest, PlainStartCreatesAnnouncesAndAsksForTheCity) {
    const auto prepared = PrepareStart({}, programPath_, clock_, true, prompt_);
    ASSERT_TRUE(prepared);
    const std::string path = ConfigFile("ORVANTO.INI");
    EXPECT_EQ(prepared->state.settingsPath, path);
    // The true fourth argument comes back as twelveHourClock in the state.
    EXPECT_TRUE(prepared->state.twelveHourClock);
    EXPECT_EQ(test::ReadFileBytes(path), DefaultSettingsContent());
    // A new user is told both things at the first start, one after the other.
    EXPECT_EQ(prompt_.Texts(),
              (std::vector<std::string>{path + " has been succesfully created.",
                                        "Don't forget to set up your city in the Settings window.\n"
                                        "Assuming Greenwich Observatory in England.\n\n"
                                        "Open the Location page of the Settings window now?"}));
    // No answer was queued, so the city question counts as OK and the Location page is to be
    // opened.
    EXPECT_TRUE(prepared->openLocationPage);
    // The settings returned are the ones loaded from the newly created file.
    EXPECT_EQ(prepared->settings.dateFormat, 1);
}

// The second start finds the file already there, so only the city question is shown, and answering
// no leaves openLocationPage false.
TEST_F(PrepareStartTest, SecondStartAnnouncesNothingButTheCity) {
    PrepareStart({}, programPath_, clock_, false, prompt_);
    prompt_.Clear();
    prompt_.QueueAnswer(false);
    const auto second = PrepareStart({"-C"}, programPath_, clock_, false, prompt_);
    ASSERT_TRUE(second);
    EXPECT_EQ(prompt_.Log().size(), 1u);
    EXPECT_FALSE(second->openLocationPage);
}

// An argument error stops before anything is created, so the temporary folder stays empty, without
// even the XDG folders.
TEST_F(PrepareStartTest, BadArgumentEndsWithNothingWritten) {
    EXPECT_FALSE(PrepareStart({"/X"}, programPath_, clock_, false, prompt_));
    EXPECT_EQ(prompt_.Texts(), std::vector<std::string>{"Invalid parameter: /X"});
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

TEST_F(PrepareStartTest, UnwritableSettingsFolderEndsWithTheWriteError) {
    // The user's config folder is a regular file, so nothing can be created in it.
    const std::string blocker = folder_.File("not-a-folder");
    test::WriteFileBytes(blocker, "");
    // Overrides the fixture's config_ for this test only; being destroyed first, it restores the
    // fixture's value before config_ restores the original.
    const VariableScope config("XDG_CONFIG_HOME", blocker);
    EXPECT_FALSE(PrepareStart({}, programPath_, clock_, false, prompt_));
    // The message names the settings path PrepareStart would have used: the config variable
    // followed by orvanto/ORVANTO.INI.
    EXPECT_EQ(prompt_.Texts(),
              std::vector<std::string>{"Unable to write to " + blocker + "/orvanto/ORVANTO.INI"});
}

// A dangling link at the settings path ends the run with one error box naming the link and its
// target, and PrepareStart must neither replace the link nor create the target or its folder.
TEST_F(PrepareStartTest, SettingsLinkToAMissingFileEndsTheRunAndWritesNothing) {
    // The settings file lives in a synced folder that is not mounted yet.
    std::filesystem::create_directories(ConfigFile(""));
    const std::string target = folder_.File("sync/ORVANTO.INI");
    struct Case {
        std::vector<std::string> arguments;
        std::string link;
    };
    for (const Case& c :
         {Case{{}, ConfigFile("ORVANTO.INI")}, Case{{folder_.File("cal.ini")}, folder_.File("cal.INI")}}) {
        // Labels any failure with the link path so the two cases can be told apart.
        SCOPED_TRACE(c.link);
        std::filesystem::create_symlink(target, c.link);
        prompt_.Clear();
        EXPECT_FALSE(PrepareStart(c.arguments, programPath_, clock_, false, prompt_));
        EXPECT_EQ(
            prompt_.Log(),
            (std::vector<Shown>{{Shown::Kind::Message, MessageKind::Error, "Orvanto 32",
                                 c.link + " is a symbolic link to " + target + ", which does not exist."}}));
        EXPECT_TRUE(std::filesystem::is_symlink(c.link));
        EXPECT_FALSE(std::filesystem::exists(target));
        // The link is removed so the next case starts without it.
        std::filesystem::remove(c.link);
    }
    // Neither run created the target's folder.
    EXPECT_FALSE(std::filesystem::exists(folder_.File("sync")));
}

}  // namespace
}  // namespace orvanto
