// The bash completion of orvanto-cli against the program's help: every
// command the help lists is completed, and so is every option of its synopsis.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli_run.h"

namespace {

using orvanto::test::CliRun;
using orvanto::test::TempFolder;

// What the completion offers for the words typed so far (the last one being completed).
std::string Complete(const TempFolder& folder, const std::string& words, int current) {
    // The script sources the completion file, sets COMP_WORDS to the typed words and COMP_CWORD to
    // the index of the word being completed, then calls _orvanto_cli and echoes COMPREPLY joined
    // by spaces. The words are spliced into the bash array as given, so callers write an empty
    // word as ''; for example "orvanto-cli ''" with 1 asks for the second word.
    const std::string script = "source " + orvanto::test::Quoted(ORVANTO_COMPLETION) + "; COMP_WORDS=(" +
                               words + "); COMP_CWORD=" + std::to_string(current) +
                               "; _orvanto_cli; echo \"${COMPREPLY[*]}\"";
    // Errors go to the same file as the output, so a bash error is read back as the result and
    // fails the comparison instead of being lost.
    const std::string command = "bash -c " + orvanto::test::Quoted(script) + " >" +
                                orvanto::test::Quoted(folder.Path() / "out") + " 2>&1";
    // The exit status is ignored; only the text in the file is checked.
    std::system(command.c_str());
    return orvanto::test::ReadFile(folder.Path() / "out");
}

// A set of whitespace-separated words, so neither the order nor duplicates in COMPREPLY matter to
// the coverage test.
std::set<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> words;
    for (std::string word; in >> word;) words.insert(word);
    return words;
}

TEST(CompletionTest, CoversEveryCommandAndOptionOfTheHelp) {
    // Without a runnable bash the test is skipped rather than failed.
    if (std::system("bash -c true >/dev/null 2>&1") != 0) GTEST_SKIP() << "bash is missing";
    TempFolder folder("orvanto-completion");
    const CliRun help = orvanto::test::RunCli(folder, "help", {});
    ASSERT_EQ(help.status, 0);
    // Completing an empty first argument yields every command the completion offers.
    const std::set<std::string> commands = Words(Complete(folder, "orvanto-cli ''", 1));
    const std::regex option("--[a-z0-9-]+");
    std::istringstream lines(help.out);
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
        // Only lines indented by two spaces are taken as synopses, and their first word is the
        // command.
        if (line.rfind("  ", 0) != 0) continue;
        std::istringstream words(line);
        std::string command;
        words >> command;
        EXPECT_TRUE(commands.count(command)) << command;
        // print's first word is the layout; calendar's is its sub-command,
        // offered in its place, and the options are the sub-command's.
        std::string first;
        if (command == "print") first = "month";
        if (command == "calendar") {
            words >> first;
            EXPECT_TRUE(Words(Complete(folder, "orvanto-cli calendar ''", 2)).count(first)) << first;
        }
        // COMP_CWORD is 2 for "orvanto-cli command --", and 3 when the layout or sub-command sits
        // between.
        const std::set<std::string> offered =
            Words(Complete(folder, "orvanto-cli " + command + (first.empty() ? "" : " " + first) + " --",
                           first.empty() ? 2 : 3));
        // Every "--option" anywhere on the synopsis line must be among the completions offered for
        // "--".
        for (auto it = std::sregex_iterator(line.begin(), line.end(), option); it != std::sregex_iterator();
             ++it)
            EXPECT_TRUE(offered.count(it->str())) << command << " " << it->str();
        ++checked;
    }
    // A floor on the synopses checked, so a help text whose lines lost their indent cannot pass by
    // checking nothing.
    EXPECT_GE(checked, 22);
}

TEST(CompletionTest, CompletesTheValuesOfTheRecordOptions) {
    TempFolder folder("orvanto-completion");
    // Exact comparisons: the order of the offered values matters, and echo adds the final line
    // feed.
    EXPECT_EQ(Complete(folder, "orvanto-cli add --type ''", 3), "reminder holiday bookmark\n");
    EXPECT_EQ(Complete(folder, "orvanto-cli events --type ''", 3), "reminders holidays bookmarks all\n");
    EXPECT_EQ(Complete(folder, "orvanto-cli add --on la", 3), "last\n");
    EXPECT_EQ(Complete(folder, "orvanto-cli edit --on last fr", 4), "friday\n");
    EXPECT_EQ(Complete(folder, "orvanto-cli add --every 2 mo", 4), "months\n");
    EXPECT_EQ(Complete(folder, "orvanto-cli add --in dec", 3), "december\n");
    EXPECT_EQ(Complete(folder, "orvanto-cli astro --events --js", 3), "--json\n");
    EXPECT_EQ(Complete(folder, "orvanto-cli print month --events b", 4), "below both\n");
    EXPECT_EQ(Complete(folder, "orvanto-cli calendar add URL --subscribe ''", 5), "holidays bookmarks\n");
    EXPECT_EQ(Complete(folder, "orvanto-cli calendar l", 2), "list\n");
    EXPECT_EQ(Complete(folder, "orvanto-cli calendar list --", 3), "--json --settings\n");
}

}  // namespace
