// orvanto-cli export and import end to end: a settings file exported, the
// file imported into another settings file, a dry run, a malformed file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cli/tests/cli_run.h"

namespace orvanto::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSettings =
    "[Settings]\nShowGhost=2\n\n[Reminders]\n"
    "732669/0=11010,3,1430,4CDF0000,Anna's birthday\n"
    "740404/0=10000,0,9999,00000000,Dentist, then lunch\n"
    "740418/0=21010,0,9999,00000000,Christmas at home\n";

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Export, dry run and import all run under TZ=Europe/Madrid, so the local times written out are
// read back as the same local times.
TEST(IcsCommands, ExportThenImportIntoAnotherSettingsFile) {
    TempFolder folder("orvanto-ics");
    WriteText(folder.Path() / "cal.INI", kSettings);
    WriteText(folder.Path() / "empty.INI", "[Reminders]\n");
    // The output path is kept as a string because it is both passed to --ics and expected inside
    // the export's confirmation line.
    const std::string ics = (folder.Path() / "out.ics").string();

    const CliRun exported =
        RunCli(folder.Path(), "export", {"--ics", ics, "--settings", (folder.Path() / "cal.INI").string()},
               std::nullopt, "TZ=Europe/Madrid");
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "Exported 3 records as 3 events to " + ics + "\n");
    const std::string text = ReadFile(ics);
    // The record on DayNumber 732669 (k7October2005 in the reminder tests) with time field 1430
    // comes out as 7 October 2005 at 14:30 local time, tagged with the zone taken from TZ.
    EXPECT_NE(text.find("DTSTART;TZID=Europe/Madrid:20051007T143000"), std::string::npos);

    // The target holds only an empty Reminders section, so any record found in it afterwards came
    // from the import.
    const std::string empty = (folder.Path() / "empty.INI").string();
    // As of a day before every record, the records come back as they were.
    const CliRun dry =
        RunCli(folder.Path(), "import", {ics, "--settings", empty, "--dry-run", "--today", "2005-01-01"},
               std::nullopt, "TZ=Europe/Madrid");
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find("Would add: 2005-10-07 Anna's birthday"), std::string::npos) << dry.out;
    // A dry run leaves the target byte for byte as it was.
    EXPECT_EQ(ReadFile(empty), "[Reminders]\n");

    const CliRun imported =
        RunCli(folder.Path(), "import", {ics, "--settings", empty, "--today", "2005-01-01"}, std::nullopt,
               "TZ=Europe/Madrid");
    ASSERT_EQ(imported.status, 0) << imported.err;
    // All three events are taken, and the two lines checked below come back with the same keys and
    // fields as in kSettings, the text with its comma included.
    EXPECT_NE(imported.out.find("Imported 3 of 3 events"), std::string::npos) << imported.out;
    const std::string result = ReadFile(empty);
    EXPECT_NE(result.find("732669/0=11010,3,1430,4CDF0000,Anna's birthday"), std::string::npos) << result;
    EXPECT_NE(result.find("740404/0=10000,0,9999,00000000,Dentist, then lunch"), std::string::npos) << result;
}

// What an independent reader (validate_ics.py over python-icalendar) finds
// wrong with an exported file: empty when nothing.
std::string IcsFaults(const std::string& path) {
    // The report sits next to the exported file, under its name plus .faults, and receives both
    // standard output and standard error of the validator.
    const std::string report = path + ".faults";
    // ORVANTO_SOURCE_DIR is pasted between two string literals, so it must be defined at build
    // time as a string literal.
    const std::string command = "/usr/bin/python3 " ORVANTO_SOURCE_DIR "/ical/tests/validate_ics.py " +
                                Quoted(path) + " > " + Quoted(report) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string faults = ReadFile(report);
    // A nonzero status with an empty report means the validator itself failed to start, which is
    // returned as a message instead of passing as no faults.
    if (status != 0 && faults.empty()) return "the validator did not run (is python3-icalendar installed?)";
    // Only the exit status decides: a zero status gives an empty string even if the report holds
    // some output.
    return status == 0 ? std::string() : faults;
}

// In universal time, timed events are written as UTC values, without a TZID
// (which RFC 5545 forbids on them) and without a VTIMEZONE; in a named zone
// with the zone and its VTIMEZONE. Every file passes the independent reader.
TEST(IcsCommands, ExportInEveryKindOfZoneIsAValidFile) {
    TempFolder folder("orvanto-ics");
    WriteText(folder.Path() / "cal.INI", kSettings);
    struct Case {
        const char* zone;
        const char* start;
    };
    // Both spellings of universal time must yield a Z-suffixed UTC value; the named zone must
    // yield a TZID-qualified local time.
    for (const Case& c :
         {Case{"UTC", "DTSTART:20051007T143000Z"}, Case{"Etc/UTC", "DTSTART:20051007T143000Z"},
          Case{"Europe/Madrid", "DTSTART;TZID=Europe/Madrid:20051007T143000"}}) {
        SCOPED_TRACE(c.zone);
        // Every case writes to the same out.ics, replacing the previous case's file.
        const std::string ics = (folder.Path() / "out.ics").string();
        const CliRun run =
            RunCli(folder.Path(), "export",
                   {"--ics", ics, "--settings", (folder.Path() / "cal.INI").string(), "--with-holidays"},
                   std::nullopt, std::string("TZ=") + c.zone);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = ReadFile(ics);
        EXPECT_NE(text.find(c.start), std::string::npos) << text;
        // Checked in every case, the named zone included: no property may carry UTC as a TZID.
        EXPECT_EQ(text.find("TZID=UTC"), std::string::npos);
        EXPECT_EQ(IcsFaults(ics), "");
    }
}

// The day of the import decides: what ended before it comes in as a
// bookmark, a series that goes on at its next date, the rest as it is.
TEST(IcsCommands, ImportTakesEventsAsTheyStandOnTheDayOfTheImport) {
    TempFolder folder("orvanto-ics");
    WriteText(folder.Path() / "cal.INI", "[Reminders]\n");
    // CRLF line ends and three events relative to the import day 2026-12-11: a single timed one in
    // 2003, a weekly series from Monday 6 January 2020, and an all-day one in 2027.
    WriteText(folder.Path() / "in.ics",
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n"
              "BEGIN:VEVENT\r\nUID:1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20030509T093000\r\n"
              "SUMMARY:Dentist\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:2\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20200106T100000\r\n"
              "RRULE:FREQ=WEEKLY\r\nSUMMARY:Standup\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:3\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20270301\r\n"
              "SUMMARY:Later\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const CliRun run = RunCli(folder.Path(), "import",
                              {(folder.Path() / "in.ics").string(), "--settings",
                               (folder.Path() / "cal.INI").string(), "--today", "2026-12-11"},
                              std::nullopt, "TZ=Europe/Madrid");
    ASSERT_EQ(run.status, 0) << run.err;
    // Only the 2003 event counts as ended; the weekly series goes on, so it is not among the
    // bookmarks.
    EXPECT_NE(run.out.find("1 events that ended before today: imported as bookmarks, without alarms"),
              std::string::npos)
        << run.out;
    // The import day 2026-12-11 is DayNumber 740404, the key of the dentist line in kSettings;
    // 740407 is three days later, the first Monday on or after it, and 740484 is 77 days after
    // that. The 2003 event keeps its date but becomes a bookmark, and the series starts at its
    // next occurrence with its 10:00 time.
    EXPECT_EQ(ReadFile(folder.Path() / "cal.INI"),
              "[Reminders]\n"
              "731787/0=30000,0,9999,00000000,Dentist\n"  // 9 May 2003
              "740407/0=11012,0,1000,00000000,Standup\n"  // Monday 14 December 2026
              "740484/0=10000,0,9999,00000000,Later\n");  // 1 March 2027
    // An impossible --today date gives status 2, not the 1 a missing input file gives, so the date
    // is refused before x.ics is looked for.
    EXPECT_EQ(RunCli(folder.Path(), "import", {"x.ics", "--today", "2026-02-30"}).status, 2);
}

// On a new account neither the settings folder nor the file exists: the
// import makes both, the file with the calendar's default content.
TEST(IcsCommands, ImportOnANewAccountCreatesTheSettingsFolderAndFile) {
    TempFolder folder("orvanto-ics");
    const fs::path program = CopyProgramInto(folder.Path(), false);
    WriteText(folder.Path() / "in.ics",
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:1\r\n"
              "DTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20270301\r\nSUMMARY:Later\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n");
    // HOME and XDG_CONFIG_HOME both point into the temporary folder, where nothing exists yet, so
    // the program looks for its settings under config.
    const fs::path config = folder.Path() / "home" / ".config";
    // Run through the shell with no --settings option, so the program must find its default
    // settings path itself; 2>&1 folds standard error into the captured output.
    const std::string command =
        "HOME=" + Quoted((folder.Path() / "home").string()) + " XDG_CONFIG_HOME=" + Quoted(config.string()) +
        " " + Quoted(program.string()) + " import " + Quoted((folder.Path() / "in.ics").string()) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    CliRun run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    const int status = pclose(pipe);
    // A program ended by a signal has no exit status and is recorded as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The expected default path: an orvanto folder under XDG_CONFIG_HOME, holding ORVANTO.INI.
    const fs::path settings = config / "orvanto" / "ORVANTO.INI";
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Created the settings file " + settings.string()), std::string::npos) << run.out;
    const std::string text = ReadFile(settings);
    // rfind with position 0 can only match at the start, so this asserts that the file begins with
    // the default Settings section.
    EXPECT_EQ(text.rfind("[Settings]\nShowMoon=1\n", 0), 0u) << text;
    // The imported record follows the defaults inside a Reminders section.
    EXPECT_NE(text.find("\n[Reminders]\n740484/0=10000,0,9999,00000000,Later\n"), std::string::npos) << text;
}

TEST(IcsCommands, AMalformedFileChangesNothing) {
    TempFolder folder("orvanto-ics");
    WriteText(folder.Path() / "cal.INI", kSettings);
    WriteText(folder.Path() / "bad.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:x\n");
    const CliRun run =
        RunCli(folder.Path(), "import",
               {(folder.Path() / "bad.ics").string(), "--settings", (folder.Path() / "cal.INI").string()});
    // Status 1 marks a bad input file, as against 2 for bad arguments.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 4: the file ends inside BEGIN:VEVENT"), std::string::npos) << run.err;
    // The settings file is compared byte for byte with what was written, so the failed import
    // changed nothing in it.
    EXPECT_EQ(ReadFile(folder.Path() / "cal.INI"), kSettings);
}

TEST(IcsCommands, BadArguments) {
    TempFolder folder("orvanto-ics");
    // Status 2 for each argument fault: no --ics, an unknown --type, a --from date the command
    // refuses, and an import with no file named.
    EXPECT_EQ(RunCli(folder.Path(), "export", {}).status, 2);
    EXPECT_EQ(RunCli(folder.Path(), "export", {"--ics", "x.ics", "--type", "tasks"}).status, 2);
    EXPECT_EQ(RunCli(folder.Path(), "export", {"--ics", "x.ics", "--from", "1700-01-01"}).status, 2);
    EXPECT_EQ(RunCli(folder.Path(), "import", {}).status, 2);
    // A missing input file is a run-time failure, status 1, not a usage error.
    EXPECT_EQ(RunCli(folder.Path(), "import", {(folder.Path() / "missing.ics").string()}).status, 1);
}

}  // namespace
}  // namespace orvanto::test
