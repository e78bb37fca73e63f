// Export and import together: a round trip keeps every record and UID, and
// an independent library expands the exported rules to days the month view
// shows for each record.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "ical/ical_export.h"
#include "ical/ical_import.h"
#include "ical/ical_series.h"
#include "ical/tests/ical_test_support.h"
#include "reminders/reminder_store.h"

namespace orvanto {
namespace {

using ical_test::Line;
using ical_test::TempSettings;
using ical_test::ZoneScope;

// Timed and untimed entries, two entries on 11 December 2026 told apart by their sequence
// characters '0' and '1', a title holding a comma, and dates from 1899 to 2027; each test below
// expects every one of them to survive export and import.
const ReminderLines kSampleLines = {
    Line(2005, 10, 7, '0', "11010,3,1430,4CDF0000,Anna's birthday"),
    Line(2026, 12, 11, '0', "10000,0,9999,00000000,Dentist, then lunch"),
    Line(2026, 12, 11, '1', "10000,0,0815,00000000,Early train"),
    Line(2026, 12, 12, '0', "11012,0,0900,00000005,Weekly five times"),
    Line(2026, 11, 27, '0', "12B45,1,9999,00000000,Fourth Friday of November"),
    Line(2026, 12, 28, '0', "12051,0,1800,00000000,Last Monday monthly"),
    Line(2026, 12, 25, '0', "21010,0,9999,00000000,Christmas at home"),
    Line(2026, 12, 16, '0', "30000,0,9999,00000000,A bookmark"),
    Line(2027, 1, 31, '0', "11011,0,9999,00000000,Rent on the last day"),
    Line(1899, 12, 20, '0', "11022,0,9999,00000000,Every other week since 1899"),
};

// Collects capture group 1 of each match, so every pattern passed in must have a capture group;
// the set ignores order and duplicates, so two events with the same RRULE count once.
std::set<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::set<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator();
         ++it)
        found.insert((*it)[1]);
    return found;
}

// Keys each stored record as "date=value" and sorts them, so two stores compare equal whatever
// order their lines were written in; the sequence character is not part of the key, and a line
// ParseReminder rejects is left out.
std::vector<std::string> RecordsOf(const IniFile& settings) {
    std::vector<std::string> records;
    for (const std::string& line : ReadReminderLines(settings)) {
        const auto record = ParseReminder(line);
        if (record) records.push_back(std::to_string(record->date) + "=" + std::string(ValueOf(line)));
    }
    std::sort(records.begin(), records.end());
    return records;
}

TEST(IcalRoundTrip, ExportImportExportKeepsRecordsAndUids) {
    // The process zone matches the zone named in the options for the whole test, so the export and
    // the import both work in Madrid local time.
    const ZoneScope zone("Europe/Madrid");
    IcsExportOptions options;
    options.timeZoneId = "Europe/Madrid";
    const IcsExport first = ExportReminders(kSampleLines, options);
    // Each of the ten sample lines is expected to become exactly one event.
    EXPECT_EQ(first.records, static_cast<int>(kSampleLines.size()));
    EXPECT_EQ(ical_test::IcsFaults(first.text), "");

    // A fresh settings file whose [Reminders] section is empty, so each imported event is added
    // and RecordsOf sees only those.
    TempSettings empty;
    IniFile settings = empty.Ini();
    const IcsReading reading = ReadIcs(first.text);
    // The streamed message is evaluated only when the assertion fails, that is when the optional
    // error holds a value.
    ASSERT_FALSE(reading.error) << *reading.error;
    const IcsImportOutcome outcome = AddImportedRecords(settings, reading.records, false);
    EXPECT_EQ(outcome.added.size(), kSampleLines.size());
    EXPECT_TRUE(outcome.notes.empty());

    // The expected keys are built the same way RecordsOf builds them, so equality means each
    // record came back with its date and its value text unchanged.
    std::vector<std::string> expected;
    for (const std::string& line : kSampleLines) {
        const auto record = ParseReminder(line);
        expected.push_back(std::to_string(record->date) + "=" + std::string(ValueOf(line)));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(RecordsOf(settings), expected);

    // Exporting the imported store must give the same UID set and the same RRULE set as the first
    // export, so identities and rules survive a full round trip.
    const IcsExport second = ExportReminders(ReadReminderLines(settings), options);
    EXPECT_EQ(Matches(second.text, "UID:([^\r\n]+)"), Matches(first.text, "UID:([^\r\n]+)"));
    EXPECT_EQ(Matches(second.text, "RRULE:([^\r\n]+)"), Matches(first.text, "RRULE:([^\r\n]+)"));

    // A second import adds nothing: every event is present already.
    const IcsImportOutcome again = AddImportedRecords(settings, ReadIcs(first.text).records, false);
    EXPECT_TRUE(again.added.empty());
    // Each already-present event is reported by one note instead of being added, ten notes for ten
    // sample lines.
    EXPECT_EQ(again.notes.size(), kSampleLines.size());
}

TEST(IcalRoundTrip, TimedEventsCarryTheirZoneAndAlarms) {
    IcsExportOptions options;
    options.timeZoneId = "Europe/Madrid";
    const std::string text = ExportReminders(kSampleLines, options).text;
    EXPECT_EQ(ical_test::IcsFaults(text), "");
    EXPECT_NE(text.find("BEGIN:VTIMEZONE"), std::string::npos);
    EXPECT_NE(text.find("TZID:Europe/Madrid"), std::string::npos);
    // The timed birthday keeps its local 14:30 clock time under the named zone rather than being
    // converted to UTC.
    EXPECT_NE(text.find("DTSTART;TZID=Europe/Madrid:20051007T143000"), std::string::npos);
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:20261211"), std::string::npos);
    EXPECT_NE(text.find("TRIGGER:-P3D"), std::string::npos);
    EXPECT_NE(text.find("RRULE:FREQ=WEEKLY;COUNT=5"), std::string::npos);
    EXPECT_NE(text.find("RRULE:FREQ=YEARLY;UNTIL=20781231;BYDAY=4FR;BYMONTH=11"), std::string::npos);
    EXPECT_NE(text.find("CATEGORIES:Holiday"), std::string::npos);
    EXPECT_NE(text.find("CATEGORIES:Bookmark"), std::string::npos);
    // The comma of the title is escaped with a backslash, as iCalendar text values require.
    EXPECT_NE(text.find("SUMMARY:Dentist\\, then lunch"), std::string::npos);
}

// The zone a timed record is written in, for the user's zone: universal
// time as plain UTC values (no TZID on a "Z" value, no VTIMEZONE for it), a
// named zone with its VTIMEZONE, no zone as floating local time. Every file
// passes an independent reader's checks, and reads back as the same records.
TEST(IcalRoundTrip, EveryZoneGivesAValidFileThatReadsBackTheSameRecords) {
    // Each row pairs a user zone with the DTSTART form expected for the timed birthday and with
    // whether a VTIMEZONE block must appear.
    struct ZoneCase {
        const char* zone;
        const char* start;  // the DTSTART of the timed birthday, 7 October 2005 14:30 local
        bool hasTimezone;
    };
    for (const ZoneCase& c : {
             // The last row's pattern ends in "\r", so it matches only the bare local value and
             // not the prefix of the "Z" form that the UTC rows produce.
             ZoneCase{"UTC", "DTSTART:20051007T143000Z", false},
             ZoneCase{"Etc/UTC", "DTSTART:20051007T143000Z", false},
             ZoneCase{"GMT", "DTSTART:20051007T143000Z", false},
             ZoneCase{"Europe/Madrid", "DTSTART;TZID=Europe/Madrid:20051007T143000", true},
             ZoneCase{"America/New_York", "DTSTART;TZID=America/New_York:20051007T143000", true},
             ZoneCase{"", "DTSTART:20051007T143000\r", false},
         }) {
        SCOPED_TRACE(c.zone);
        // The row without a zone name still runs under Europe/Madrid, so the process has a local
        // zone while the file is written without one.
        const ZoneScope zone(*c.zone ? c.zone : "Europe/Madrid");
        IcsExportOptions options;
        options.timeZoneId = c.zone;
        options.withCalculatedHolidays = true;
        // Calculated holidays for 2026 are included so every zone's file also carries computed
        // events past the validator; they are not stored on import, which is why the expected keys
        // hold only the sample lines.
        options.fromYear = options.toYear = 2026;
        const std::string text = ExportReminders(kSampleLines, options).text;
        EXPECT_EQ(ical_test::IcsFaults(text), "");
        EXPECT_NE(text.find(c.start), std::string::npos);
        EXPECT_EQ(text.find("BEGIN:VTIMEZONE") != std::string::npos, c.hasTimezone);
        // No row may write TZID=UTC, the form the validator test below rejects.
        EXPECT_EQ(text.find("TZID=UTC"), std::string::npos);

        TempSettings empty;
        IniFile settings = empty.Ini();
        // The outcome is ignored; only the stored records are compared.
        AddImportedRecords(settings, ReadIcs(text).records, false);
        std::vector<std::string> expected;
        for (const std::string& line : kSampleLines)
            expected.push_back(std::to_string(ParseReminder(line)->date) + "=" + std::string(ValueOf(line)));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(RecordsOf(settings), expected);
    }
}

TEST(IcalRoundTrip, TheValidatorFindsTheFaultsOfAZoneNamedOnUniversalTime) {
    // A hand-written calendar with TZID=UTC on a "Z" value must draw both faults, showing that the
    // checker tells this form apart from the ones the zone test accepts.
    const std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\nBEGIN:VEVENT\r\nUID:1\r\n"
        "DTSTAMP:20260101T000000Z\r\nDTSTART;TZID=UTC:20030509T093000Z\r\nSUMMARY:x\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const std::string faults = ical_test::IcsFaults(text);
    EXPECT_NE(faults.find("names TZID=UTC on a universal time"), std::string::npos) << faults;
    EXPECT_NE(faults.find("TZID=UTC has no VTIMEZONE"), std::string::npos) << faults;
}

TEST(IcalRoundTrip, FiltersAndCalculatedHolidays) {
    IcsExportOptions options;
    options.types = kExportHolidays;
    // The holiday type filter keeps exactly one of the ten sample lines.
    EXPECT_EQ(ExportReminders(kSampleLines, options).records, 1);
    options.types = kExportAllTypes;
    options.fromDate = DayNumber(2026, 12, 12);
    options.toDate = DayNumber(2026, 12, 31);
    // The four sample lines whose own dates fall between 12 and 31 December 2026 (the 12th, 16th,
    // 25th and 28th) match the expected count of 4.
    EXPECT_EQ(ExportReminders(kSampleLines, options).records, 4);

    // The type and date limits set above stay in force for this export.
    options.withCalculatedHolidays = true;
    options.fromYear = options.toYear = 2026;
    const std::string text = ExportReminders(kSampleLines, options).text;
    EXPECT_NE(text.find("SUMMARY:Christmas"), std::string::npos);
    EXPECT_NE(text.find("X-ORVANTO-CALCULATED:TRUE"), std::string::npos);
    // Imported again, the computed holidays are reported and not stored.
    const IcsReading reading = ReadIcs(text);
    // The four events read back as records, and the computed holidays turn up in the notes
    // instead.
    EXPECT_EQ(reading.records.size(), 4u);
    EXPECT_FALSE(reading.notes.empty());
}

// Every occurrence python-dateutil expands from the exported file is a day
// the month view shows for its record, over the whole calendar, and together
// they are all of them.
TEST(IcalRoundTrip, AnIndependentLibraryExpandsTheRulesToTheMonthViewDays) {
    // A fixed seed generates the same forty records on every run, so a failure can be reproduced.
    std::mt19937 random(20261211);
    ReminderLines lines = kSampleLines;
    // The first four patterns take a two-digit number; the last takes one character of a
    // 13-character set and two single digits. Each result is 5 characters, which fits in `code`.
    const char* kinds[] = {"11%02d0", "11%02d1", "11%02d2", "11%02d3", "12%c%d%d"};
    for (int i = 0; i < 40; ++i) {
        // Years run from 1753 to 2078 (1753 plus 0 to 325), the same span the expansion below
        // covers.
        const int year = 1753 + static_cast<int>(random() % 326);
        const int month = 1 + static_cast<int>(random() % 12);
        const int day = 1 + static_cast<int>(random() % 28) + (i % 5 == 1 ? 2 : 0);
        char code[8];
        // The number is 1 to 30 for the fourth pattern and 1 to 6 for the others; for example kind
        // 2 with a draw of 4 gives "11052".
        const int kind = static_cast<int>(random() % 5);
        if (kind < 4)
            std::snprintf(code, sizeof code, kinds[kind],
                          1 + static_cast<int>(random() % (kind == 3 ? 30 : 6)));
        else
            std::snprintf(code, sizeof code, kinds[4], "0123456789ABC"[random() % 13],
                          static_cast<int>(random() % 6), static_cast<int>(random() % 7));
        // Every third record gets a limit of 2 to 21; all the others get 0.
        const int limit = i % 3 == 0 ? 2 + static_cast<int>(random() % 20) : 0;
        lines.push_back(
            Line(year, month, std::min(day, 28 + (month != 2 ? 2 : 0)), '0',
                 std::string(code) + ",0,9999,0000" + HexGroup(limit) + ",random " + std::to_string(i)));
    }

    TempSettings folder;
    IcsExportOptions options;
    folder.WriteFile("export.ics", ExportReminders(lines, options).text);
    EXPECT_EQ(ical_test::IcsFaults(folder.ReadFile("export.ics")), "");
    // The script expands each event up to 2078, the same bound passed to MonthViewOccurrences
    // below, and writes whitespace-separated UID and date pairs.
    const std::string command = "python3 " ORVANTO_SOURCE_DIR "/ical/tests/expand_ics.py " +
                                folder.File("export.ics") + " 2078 > " + folder.File("expanded.txt");
    // A non-zero exit stops the test here, before the output file is read.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::map<std::string, std::set<std::string>> expanded;
    std::istringstream out(folder.ReadFile("expanded.txt"));
    for (std::string uid, date; out >> uid >> date;) expanded[uid].insert(date);

    for (const std::string& line : lines) {
        const ReminderRecord record = *ParseReminder(line);
        std::set<std::string> shown;
        // Month-view days up to the end of 2078 are formatted as YYYY-MM-DD so they compare as
        // text with the script's dates.
        for (int date : MonthViewOccurrences(record, DayNumber(2078, 12, 31))) {
            const CivilDate civil = DateFromDayNumber(date);
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", civil.year, civil.month, civil.day);
            shown.insert(text);
        }
        const std::set<std::string>& dates = expanded[RecordUid(record)];
        // Every record must expand to at least one date, so a UID missing from the script's output
        // fails here.
        ASSERT_FALSE(dates.empty()) << line;
        // Each expanded date must be a shown day; together with the size checks below this makes
        // the two sets equal.
        for (const std::string& date : dates)
            EXPECT_TRUE(shown.count(date)) << line << " expands to " << date;
        const int limit = record.LimitValue();
        // Without a count the series is exactly what the month view shows.
        if (limit == 0) {
            // With no limit, a subset of the same size means the library's dates and the shown
            // days are the same set.
            EXPECT_EQ(dates.size(), shown.size()) << line;
        } else if (limit <= 99 && record.repeatKind == kRepeatEvery) {
            // With a count, the library stops after `limit` occurrences, or sooner when fewer days
            // are shown before 2079; for example a limit of 5 against 300 shown days gives 5
            // dates. Other limits get no size check.
            EXPECT_EQ(dates.size(), std::min<std::size_t>(static_cast<std::size_t>(limit), shown.size()))
                << line;
        }
    }
}

}  // namespace
}  // namespace orvanto
