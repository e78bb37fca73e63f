// End-to-end tests of "orvanto-cli add", "edit" and "delete": the built
// program against settings files in a temporary folder, each command's record
// line read back from the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using orvanto::test::CliRun;
using orvanto::test::TempFolder;

// DayNumber of some dates of the tests.
constexpr int k29February2004 = 732083;
// DayNumber counts days, so differences are day counts: k3March2005 - k1March2005 = 2 and
// k25March2005 - k3March2005 = 22.
constexpr int k1March2005 = 732449;
constexpr int k3March2005 = 732451;
constexpr int k25March2005 = 732473;
constexpr int k7October2005 = 732669;
constexpr int k8November2005 = 732701;
constexpr int k25December2005 = 732748;

// A record key: the DayNumber, a slash and one sequence character; Key(732451, '1') gives
// 732451/1.
std::string Key(int date, char sequence) { return std::to_string(date) + "/" + sequence; }

class ReminderCommandsTest : public ::testing::Test {
protected:
    // args is taken by value so that --settings and the fixture's file can be put first without
    // touching the caller's vector; LC_ALL=C keeps the output free of locale effects.
    CliRun Run(const std::string& command, std::vector<std::string> args) const {
        args.insert(args.begin(), {"--settings", settings_.string()});
        return orvanto::test::RunCli(dir_, command, args, std::nullopt, "LC_ALL=C");
    }

    // A settings file as the windows write it: settings, the reminders, and a
    // section after them.
    void WriteSettings(const std::vector<std::string>& reminders) const {
        // With DateFormat=1 dates print as 10/07/2005 in the expected outputs, and the Location
        // section after the reminders lets tests check that each command keeps the rest of the
        // file.
        std::string content = "[Settings]\nDateFormat=1\n\n[Reminders]\n";
        for (const std::string& line : reminders) content += line + "\n";
        content += "\n[Location]\nCityName=Madrid\n";
        std::ofstream(settings_, std::ios::binary) << content;
    }

    std::string FileText() const { return orvanto::test::ReadFile(settings_); }

    // The lines of section "Reminders" in file order.
    std::vector<std::string> ReminderLines() const {
        std::vector<std::string> lines;
        std::istringstream in(FileText());
        bool inSection = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] == '[') {
                inSection = line == "[Reminders]";
                continue;
            }
            if (inSection && !line.empty()) lines.push_back(line);
        }
        return lines;
    }

    TempFolder folder_{"orvanto-add"};
    fs::path dir_ = folder_.Path();
    fs::path settings_ = dir_ / "CAL.INI";
};

struct AddCase {
    std::vector<std::string> args;
    std::string line;  // the record line the file must hold
};

TEST_F(ReminderCommandsTest, AddStoresTheDialogsRecord) {
    // The expected fields come from what each combination of options must produce. Leading spaces
    // of the text are kept and trailing ones dropped, so '  Mark  ' is stored as '  Mark'. --time
    // 0:05 gives the field 0005, so a one-digit hour is taken, and 99 for --every and --warn with
    // 23:59 shows that the top of each range is accepted.
    const std::vector<AddCase> cases = {
        {{"--date", "2004-02-29", "Leap day"}, Key(k29February2004, '0') + "=10000,0,9999,00000000,Leap day"},
        {{"--date", "2005-12-25", "--type", "holiday", "--every", "1", "years", "Christmas"},
         Key(k25December2005, '0') + "=21010,0,9999,00000000,Christmas"},
        {{"--date", "2005-03-25", "--on", "last", "Friday", "Payday"},
         Key(k25March2005, '0') + "=12055,0,9999,00000000,Payday"},
        {{"--date", "2005-11-08", "--on", "second", "tue", "--in", "November", "Vote"},
         Key(k8November2005, '0') + "=12B22,0,9999,00000000,Vote"},
        {{"--date", "2005-10-07", "--time", "14:30", "--warn", "3", "--every", "1", "year", "--start",
          "1970-03-15", "--times", "5", "Anna's birthday, again"},
         Key(k7October2005, '0') + "=11010,3,1430,4CDF0005,Anna's birthday, again"},
        {{"--date", "2005-03-01", "--every", "2", "weeks", "--until", "2005-12-31", "--time", "0:05", "Walk"},
         Key(k1March2005, '0') + "=11022,0,0005,00007FF2,Walk"},
        {{"--date", "2005-03-03", "--type", "bookmark", "  Mark  "},
         Key(k3March2005, '0') + "=30000,0,9999,00000000,  Mark"},
        {{"--date", "2005-03-03", "--every", "99", "days", "--warn", "99", "--time", "23:59", "Often"},
         Key(k3March2005, '0') + "=11993,99,2359,00000000,Often"},
    };
    // A fresh file per case, so each case expects exactly one line in Reminders.
    for (const AddCase& c : cases) {
        WriteSettings({});
        const CliRun run = Run("add", c.args);
        EXPECT_EQ(run.status, 0) << c.line << "\n" << run.err;
        EXPECT_EQ(ReminderLines(), std::vector<std::string>{c.line});
        const std::string key = c.line.substr(0, c.line.find('='));
        // The output must start with the new record's key and a tab, the key edit and delete take.
        EXPECT_EQ(run.out.rfind(key + "\t", 0), 0u) << run.out;
        EXPECT_NE(FileText().find("[Location]\nCityName=Madrid"), std::string::npos) << "other sections kept";
    }
}

TEST_F(ReminderCommandsTest, AddPrintsTheKeyAndTheLongDescription) {
    WriteSettings({});
    const CliRun run = Run("add", {"--date", "2005-10-07", "--time", "14:30", "--warn", "3", "--every", "1",
                                   "years", "--times", "5", "Anna"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Date, time in 6, alert and text in 45, frequency in 26, start and limit.
    const std::string alertAndText = " 3  Anna";
    // Worked widths: the alert-and-text string is 8 characters, padded with 37 spaces to 45;
    // 'Reminder every 1 year' is 21, padded with 5 to 26. With no --start the start prints as
    // --/--/----, and --times 5 as 05 times.
    EXPECT_EQ(run.out, Key(k7October2005, '0') + "\t10/07/2005  14:30 " + " " + alertAndText +
                           std::string(45 - alertAndText.size(), ' ') + "  " + "Reminder every 1 year" +
                           std::string(5, ' ') + " Start: --/--/----" + "  Limit: 05 times\n");
}

TEST_F(ReminderCommandsTest, AddTakesTheFirstFreeKeyOfTheDay) {
    // Sequences 0, 1 and 5 are taken on 3 March, so the lowest free character, 2, is expected
    // rather than one after the highest.
    WriteSettings({Key(k3March2005, '0') + "=10000,0,9999,00000000,a",
                   Key(k3March2005, '1') + "=10000,0,9999,00000000,b",
                   Key(k3March2005, '5') + "=10000,0,9999,00000000,c"});
    const CliRun run = Run("add", {"--date", "2005-03-03", "d"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Nine characters: the eight of 732451/2 and the tab.
    EXPECT_EQ(run.out.substr(0, 9), Key(k3March2005, '2') + "\t");
    EXPECT_EQ(ReminderLines().back(), Key(k3March2005, '2') + "=10000,0,9999,00000000,d");
}

TEST_F(ReminderCommandsTest, AddToAMissingFileWritesTheCalendarsDefaultsFirst) {
    // No WriteSettings here, so CAL.INI does not exist when add runs.
    const CliRun run = Run("add", {"--date", "2005-03-03", "First"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The creation notice goes to standard error, leaving standard output for the key line.
    EXPECT_NE(run.err.find(settings_.string() + " has been succesfully created."), std::string::npos)
        << run.err;
    EXPECT_NE(FileText().find("[Settings]"), std::string::npos);
    EXPECT_NE(FileText().find("DateFormat="), std::string::npos);
    // Apart from the written defaults, the only reminder is the added one.
    EXPECT_EQ(ReminderLines(),
              std::vector<std::string>{Key(k3March2005, '0') + "=10000,0,9999,00000000,First"});
}

struct RefusedCase {
    std::vector<std::string> args;
    std::string message;
};

TEST_F(ReminderCommandsTest, AddRefusesWithTheDialogsMessages) {
    // Range messages of the dialog first, then option combinations it does not allow, then
    // malformed arguments. The edges shown: 129 text characters refused while 128 are taken below,
    // --times 0 and 100, --every 0 and 100, --warn -1 and 100, and the times 24:00 and 12:60 are
    // all refused.
    const std::vector<RefusedCase> cases = {
        {{"--date", "2005-02-29", "x"}, "Invalid Date"},
        {{"--date", "1752-12-31", "x"}, "Invalid Date"},
        {{"--date", "2005-03-01", "--every", "1", "years", "--until", "2005-03-01", "x"},
         "Limit should be greather than event date."},
        {{"--date", "1900-03-01", "--every", "1", "years", "--until", "1910-03-01", "x"},
         "Limit date out of range."},
        {{"--date", "2005-03-01", "--start", "1910-06-01", "x"}, "Start date out of range."},
        {{"--date", "2005-03-01", "--every", "1", "years", "--times", "0", "x"}, "Limit out of range."},
        {{"--date", "2005-03-01", "--every", "1", "years", "--times", "100", "x"}, "Limit out of range."},
        {{"--date", "2005-03-01", "--every", "0", "years", "x"}, "Value must be between 1 and 99."},
        {{"--date", "2005-03-01", "--every", "100", "days", "x"}, "Value must be between 1 and 99."},
        {{"--date", "2005-03-01", "--warn", "100", "x"},
         "Warnings must be between 0 and 99 days before the event."},
        {{"--date", "2005-03-01", "--warn", "-1", "x"},
         "Warnings must be between 0 and 99 days before the event."},
        {{"--date", "2005-03-01", "--time", "24:00", "x"}, "Invalid Time"},
        {{"--date", "2005-03-01", "--time", "12:60", "x"}, "Invalid Time"},
        // What the dialog does not offer, and what is no option at all.
        {{"--date", "2005-03-01", "--type", "holiday", "--time", "10:00", "x"},
         "--time is for reminders only"},
        {{"--date", "2005-03-01", "--type", "holiday", "--warn", "3", "x"}, "--warn is for reminders only"},
        {{"--date", "2005-03-01", "--type", "holiday", "--start", "2000-01-01", "x"},
         "--start is for reminders only"},
        {{"--date", "2005-03-01", "--type", "bookmark", "--every", "1", "years", "x"},
         "a bookmark does not repeat"},
        {{"--date", "2005-03-01", "--times", "3", "x"}, "--until and --times need a repetition"},
        {{"--date", "2005-03-01", "--in", "may", "x"}, "--in goes with --on"},
        {{"--date", "2005-03-01", "--every", "1", "years", "--on", "last", "friday", "x"}, "give one of"},
        {{"--date", "2005-03-01", "--on", "fifth", "friday", "x"}, "--on takes"},
        {{"--date", "2005-03-01", "--every", "1", "fortnights", "x"}, "--every takes"},
        {{"--date", "2005-03-01", "--time", "2pm", "x"}, "--time takes a time HH:MM"},
        {{"--date", "2005-3-1", "x"}, "--date takes a date"},
        {{"--date", "2005-03-01", "--type", "birthday", "x"}, "--type takes"},
        {{"--date", "2005-03-01", ""}, "TEXT must not be empty"},
        {{"--date", "2005-03-01", std::string(129, 'x')}, "TEXT must not be longer than 128 characters"},
        {{"--date", "2005-03-01", "two\nlines"}, "TEXT must be one line"},
        {{"--date", "2005-03-01"}, "usage: add"},
        {{"some text"}, "usage: add"},
        {{"--date", "2005-03-01", "one", "two"}, "usage: add"},
    };
    // One kept record, so a refused add must also leave existing lines alone; the file is compared
    // byte for byte after each case.
    WriteSettings({Key(k1March2005, '0') + "=10000,0,9999,00000000,kept"});
    const std::string before = FileText();
    for (const RefusedCase& c : cases) {
        const CliRun run = Run("add", c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        // Every refusal starts standard error with the command's prefix and prints nothing on
        // standard output.
        EXPECT_EQ(run.err.rfind("orvanto-cli add: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FileText(), before) << c.message;
    }
    // The longest text the dialog takes is stored.
    EXPECT_EQ(Run("add", {"--date", "2005-03-01", std::string(128, 'x')}).status, 0);
}

TEST_F(ReminderCommandsTest, AFullDayIsRefused) {
    std::vector<std::string> full;
    // The sequence characters are the ten digits and 26 capital letters, 36 in all; with every one
    // used on 1 March, a further record on that day has no key left.
    for (const char sequence : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        full.push_back(Key(k1March2005, sequence) + "=10000,0,9999,00000000,r" + sequence);
    WriteSettings(full);
    const std::string before = FileText();
    const CliRun run = Run("add", {"--date", "2005-03-01", "one more"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("There are too many reminders for this day."), std::string::npos) << run.err;
    // Refused with status 2, and the full day's file stays as it was.
    EXPECT_EQ(FileText(), before);
}

// The lines the windows write: sorted, each day numbered 0, 1, ... with the
// untimed records first.
std::vector<std::string> WindowLines() {
    // On 3 March the untimed record is /0 and the one timed at 14:30 is /1.
    return {Key(k1March2005, '0') + "=21010,0,9999,00000000,Holiday",
            Key(k3March2005, '0') + "=10000,0,9999,00000000,Dentist",
            Key(k3March2005, '1') + "=11012,3,1430,4CDF0005,Gym",
            Key(k7October2005, '0') + "=11010,3,1430,4CDF0000,Anna's birthday"};
}

TEST_F(ReminderCommandsTest, EditChangesOneRecordByItsKey) {
    WriteSettings(WindowLines());
    // Only the time and the text are given; the other fields of the record must stay as they were.
    const CliRun run = Run("edit", {Key(k3March2005, '1'), "--time", "08:15", "Early gym"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Rewritten as the event list saves: renumbered, the timed record after the untimed one.
    EXPECT_EQ(ReminderLines(),
              (std::vector<std::string>{WindowLines()[0], WindowLines()[1],
                                        Key(k3March2005, '1') + "=11012,3,0815,4CDF0005,Early gym",
                                        WindowLines()[3]}));
    // The printed line starts with the key after the rewrite, followed by the date and the new
    // time.
    EXPECT_EQ(run.out.rfind(Key(k3March2005, '1') + "\t03/03/2005  08:15", 0), 0u) << run.out;
    EXPECT_NE(FileText().find("[Location]\nCityName=Madrid"), std::string::npos);
}

struct EditCase {
    std::string key;
    std::vector<std::string> args;
    std::vector<std::string> lines;  // section "Reminders" afterwards
};

TEST_F(ReminderCommandsTest, EditFollowsTheEventListsRules) {
    const std::vector<std::string> w = WindowLines();
    // Each case starts from the same four lines; together they show that an edit renumbers the
    // record's day, keeps the fields not named, leaves other days alone, and that an edit changing
    // nothing leaves the file as it was.
    const std::vector<EditCase> cases = {
        // A new date moves the record; the day it left is numbered again.
        {Key(k3March2005, '0'),
         {"--date", "2005-03-25"},
         {w[0], Key(k3March2005, '0') + "=11012,3,1430,4CDF0005,Gym",
          Key(k25March2005, '0') + "=10000,0,9999,00000000,Dentist", w[3]}},
        // A holiday keeps its time in the event list, loses warning and start date.
        {Key(k3March2005, '1'),
         {"--type", "holiday"},
         {w[0], w[1], Key(k3March2005, '1') + "=21012,0,1430,00000005,Gym", w[3]}},
        // No repetition: the limit goes too.
        {Key(k3March2005, '1'),
         {"--no-repeat"},
         {w[0], w[1], Key(k3March2005, '1') + "=10000,3,1430,4CDF0000,Gym", w[3]}},
        {Key(k3March2005, '1'),
         {"--no-time", "--no-start", "--no-limit", "--warn", "0"},
         {w[0], w[1], Key(k3March2005, '1') + "=11012,0,9999,00000000,Gym", w[3]}},
        {Key(k3March2005, '1'),
         {"--on", "first", "monday", "--in", "march", "--until", "2006-03-31"},
         {w[0], w[1], Key(k3March2005, '1') + "=12311,3,1430,4CDF804C,Gym", w[3]}},
        // A text with a line break is made one line.
        {Key(k7October2005, '0'),
         {"Anna\nand Ben"},
         {w[0], w[1], w[2], Key(k7October2005, '0') + "=11010,3,1430,4CDF0000,Anna and Ben"}},
        // Nothing changed: nothing written.
        {Key(k1March2005, '0'), {"Holiday"}, w},
    };
    // A fresh file per case, so no case sees the previous one's edit.
    for (const EditCase& c : cases) {
        WriteSettings(w);
        // The lambda, called at once, builds the argument list with the key first and the case's
        // options after it.
        const CliRun run = Run("edit", [&] {
            std::vector<std::string> args{c.key};
            args.insert(args.end(), c.args.begin(), c.args.end());
            return args;
        }());
        // c.args[0] labels a failure, so every case needs at least one option.
        EXPECT_EQ(run.status, 0) << c.args[0] << "\n" << run.err;
        EXPECT_EQ(ReminderLines(), c.lines) << c.args[0];
    }
}

TEST_F(ReminderCommandsTest, EditRefusesWithTheEventListsMessages) {
    // Edit gives the same messages as add for the same range faults; a key that names no record,
    // even one of the right form such as 732451/9, and a key with nothing to change are refused
    // too.
    const std::vector<RefusedCase> cases = {
        {{Key(k3March2005, '1'), "--date", "2005-02-29"}, "Invalid Date"},
        {{Key(k3March2005, '1'), "--until", "2005-03-03"}, "Limit should be greather than event date."},
        {{Key(k3March2005, '1'), "--times", "0"}, "Limit out of range."},
        {{Key(k3March2005, '1'), "--start", "1910-01-01"}, "Start date out of range."},
        {{Key(k3March2005, '1'), "--time", "25:00"}, "Invalid Time"},
        {{Key(k3March2005, '1'), "--warn", "100"},
         "Warnings must be between 0 and 99 days before the event."},
        {{Key(k3March2005, '0'), "--times", "3"}, "--until and --times need a repetition"},
        {{Key(k1March2005, '0'), "--warn", "3"}, "--warn is for reminders only"},
        {{"732451/9", "--time", "10:00"}, "no record has the key '732451/9'"},
        {{"junk", "--time", "10:00"}, "no record has the key 'junk'"},
        {{Key(k3March2005, '1')}, "nothing to change"},
        {{}, "usage: edit"},
    };
    // One file for all cases, since each refusal must leave it byte for byte as written.
    WriteSettings(WindowLines());
    const std::string before = FileText();
    for (const RefusedCase& c : cases) {
        const CliRun run = Run("edit", c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(FileText(), before) << c.message;
    }
}

TEST_F(ReminderCommandsTest, EditMayNotMoveARecordToAFullDay) {
    std::vector<std::string> lines = WindowLines();
    // Fills 25 March with all 36 sequence characters, so a record moved there has no free key.
    for (const char sequence : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        lines.push_back(Key(k25March2005, sequence) + "=10000,0,9999,00000000,r" + sequence);
    WriteSettings(lines);
    const std::string before = FileText();
    const CliRun run = Run("edit", {Key(k3March2005, '0'), "--date", "2005-03-25"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("There are too many reminders for this day."), std::string::npos) << run.err;
    // The refused move removes nothing from 3 March either: the whole file is unchanged.
    EXPECT_EQ(FileText(), before);
}

TEST_F(ReminderCommandsTest, DeleteRemovesOneRecordByItsKey) {
    WriteSettings(WindowLines());
    const CliRun run = Run("delete", {Key(k3March2005, '0')});
    ASSERT_EQ(run.status, 0) << run.err;
    // The deleted untimed record is printed with --:-- in place of a time.
    EXPECT_EQ(run.out.rfind(Key(k3March2005, '0') + "\t03/03/2005  --:--", 0), 0u) << run.out;
    const std::vector<std::string> w = WindowLines();
    // The day is renumbered after the delete: the 14:30 record moves from /1 to /0.
    EXPECT_EQ(ReminderLines(),
              (std::vector<std::string>{w[0], Key(k3March2005, '0') + "=11012,3,1430,4CDF0005,Gym", w[3]}));
    EXPECT_NE(FileText().find("[Location]\nCityName=Madrid"), std::string::npos);

    const std::string before = FileText();
    // Refused: a key no record has, no key, two keys, and an option delete does not take; each
    // must keep the file as it was.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"732451/7"}, {}, {"a", "b"}, {"732451/0", "--time", "10:00"}}) {
        const CliRun refused = Run("delete", args);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err.rfind("orvanto-cli delete: ", 0), 0u) << refused.err;
        EXPECT_EQ(FileText(), before);
    }
}

TEST_F(ReminderCommandsTest, KeysOfEventsJsonReachTheRecords) {
    WriteSettings(WindowLines());
    const CliRun list = Run("events", {"--json"});
    ASSERT_EQ(list.status, 0) << list.err;
    for (const std::string& line : WindowLines()) {
        const std::string key = line.substr(0, line.find('='));
        // Each key of the file must appear as a key field of the JSON listing.
        EXPECT_NE(list.out.find("\"key\": \"" + key + "\""), std::string::npos) << list.out;
    }
    // A key printed by add is the key edit and delete take.
    const CliRun added = Run("add", {"--date", "2005-03-03", "--time", "09:00", "Added"});
    ASSERT_EQ(added.status, 0) << added.err;
    const std::string key = added.out.substr(0, added.out.find('\t'));
    EXPECT_EQ(key, Key(k3March2005, '2'));
    const CliRun edited = Run("edit", {key, "--time", "10:00"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    // Edit rewrites and renumbers the day, so the key to delete is the one edit prints, not the
    // one add printed.
    const std::string editedKey = edited.out.substr(0, edited.out.find('\t'));
    EXPECT_EQ(Run("delete", {editedKey}).status, 0);
    // After the delete the section is back to the four original lines with their original keys.
    EXPECT_EQ(ReminderLines(), WindowLines());
}

}  // namespace
