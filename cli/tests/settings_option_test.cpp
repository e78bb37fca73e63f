// Every command that reads the settings file takes --settings by the
// program's own path rule, and refuses a file that neither exists nor can be
// created (status 2) instead of running on the read defaults; a relative
// name is taken from the current folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using orvanto::test::CliRun;
using orvanto::test::TempFolder;

struct CommandCase {
    const char* command;
    std::vector<std::string> args;  // before --settings
};

TEST(SettingsOptionTest, AFileThatCannotBeMadeEndsWithStatusTwo) {
    TempFolder folder("orvanto-settings-option");
    ASSERT_FALSE(folder.Path().empty());
    const std::string unusable = (folder.Path() / "no-such-folder" / "cal.ini").string();
    const std::string output = (folder.Path() / "written").string();
    const std::vector<CommandCase> cases = {
        {"holidays", {"2024"}},
        {"month", {"2024", "12"}},
        {"check", {"--today", "2026-12-11", "--now", "09:00"}},
        {"astro", {"--date", "2026-12-11"}},
        {"astro", {"--date", "2026-12-11", "--pdf", output}},
        {"events", {}},
        {"events", {"--json"}},
        {"events", {"--from", "2026-12-01", "--to", "2026-12-31", "--pdf", output}},
        {"export", {"--ics", output}},
        {"import", {output}},
        {"import", {output, "--dry-run"}},
        {"print", {"month", "--from", "2026-12", "--pdf", output}},
    };
    for (const CommandCase& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--settings");
        args.push_back(unusable);
        const CliRun run = orvanto::test::RunCli(folder, c.command, args, std::string(), "LC_ALL=C TZ=UTC");
        EXPECT_EQ(run.status, 2) << c.command << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.command;
        EXPECT_NE(run.err.find("neither exists nor can be created"), std::string::npos)
            << c.command << ": " << run.err;
        EXPECT_FALSE(fs::exists(folder.Path() / "no-such-folder")) << c.command;
        EXPECT_FALSE(fs::exists(output)) << c.command;
    }
}

// A relative --settings name is taken from the current folder, as the shell
// takes every file name: "P.INI" in the folder that holds it is that file,
// whatever folder the program lies in.
TEST(SettingsOptionTest, ARelativeNameIsTakenFromTheCurrentFolder) {
    TempFolder folder("orvanto-settings-option");
    ASSERT_FALSE(folder.Path().empty());
    fs::create_directory(folder.Path() / "sub");
    const std::string record = "740404/0=10000,0,9999,00000000,Relative one\n";
    for (const char* name : {"P.INI", "P.ini", "P", "./P.INI", "sub/P.INI"}) {
        SCOPED_TRACE(name);
        const fs::path file = folder.Path() / (std::string(name) == "sub/P.INI" ? "sub/P.INI" : "P.INI");
        std::ofstream(file, std::ios::binary) << "[Reminders]\n" << record;
        const std::string inFolder = "cd " + orvanto::test::Quoted(folder.Path().string()) + " && LC_ALL=C";
        const CliRun events =
            orvanto::test::RunCli(folder, "events", {"--settings", name}, std::nullopt, inFolder);
        EXPECT_EQ(events.status, 0) << events.err;
        EXPECT_NE(events.out.find("Relative one"), std::string::npos) << events.out;
        const CliRun check = orvanto::test::RunCli(
            folder, "check",
            {"--settings", name, "--today", "2026-12-11", "--now", "12:00", "--answer", "ok"}, std::nullopt,
            inFolder);
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_EQ(orvanto::test::ReadFile(file), "[Reminders]\n") << "the record was consumed in that file";
        fs::remove(file);
    }
    EXPECT_FALSE(fs::exists(fs::path(ORVANTO_CLI).parent_path() / "P.INI"));
}

// A settings file that is a symbolic link to a missing file (a synced folder
// not yet mounted) is never replaced: the commands that write refuse it with
// status 1, those that only read with their usage status, each saying why.
TEST(SettingsOptionTest, ALinkToAMissingFileIsRefusedAndSaysSo) {
    TempFolder folder("orvanto-settings-option");
    ASSERT_FALSE(folder.Path().empty());
    const fs::path link = folder.Path() / "cal.INI";
    const fs::path target = folder.Path() / "sync" / "cal.INI";
    fs::create_symlink(target, link);
    const std::string output = (folder.Path() / "written").string();
    struct Case {
        CommandCase command;
        int status;
    };
    const std::vector<Case> cases = {
        {{"check", {"--today", "2026-12-11", "--now", "09:00"}}, 1},
        {{"import", {output}}, 1},
        {{"export", {"--ics", output}}, 1},
        {{"events", {}}, 2},
        {{"month", {"2024", "12"}}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.command.args;
        args.push_back("--settings");
        args.push_back(link.string());
        const CliRun run = orvanto::test::RunCli(folder, c.command.command, args, std::string(), "LC_ALL=C");
        EXPECT_EQ(run.status, c.status) << c.command.command << ": " << run.err;
        EXPECT_NE(run.err.find(link.string() + " is a symbolic link to " + target.string() +
                               ", which does not exist."),
                  std::string::npos)
            << c.command.command << ": " << run.err;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_FALSE(fs::exists(target.parent_path())) << c.command.command;
        EXPECT_FALSE(fs::exists(output)) << c.command.command;
    }
}

}  // namespace
