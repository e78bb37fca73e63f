// Importing iCalendar files of other programs, and files that are no
// iCalendar at all.
#include "ical/ical_import.h"

#include "ical/ical_export.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "calendar/day_number.h"
#include "ical/tests/ical_test_support.h"
#include "reminders/reminder_record.h"
#include "reminders/reminder_store.h"

namespace orvanto {
namespace {

using ical_test::TempSettings;
using ical_test::ZoneScope;

std::string ReadTestFile(const std::string& name) {
    std::ifstream in(std::string(ORVANTO_SOURCE_DIR) + "/ical/tests/files/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "date=value" of each record read, in file order.
std::vector<std::string> Records(const IcsReading& reading) {
    std::vector<std::string> records;
    for (const ImportedRecord& record : reading.records)
        records.push_back(std::to_string(record.date) + "=" + record.value);
    return records;
}

std::string At(int year, int month, int day, const std::string& value) {
    return std::to_string(DayNumber(year, month, day)) + "=" + value;
}

// Matches a part of a note rather than the whole note, so the tests check the key facts and not
// the full wording.
bool Mentions(const std::vector<std::string>& notes, const std::string& part) {
    return std::any_of(notes.begin(), notes.end(),
                       [&](const std::string& note) { return note.find(part) != std::string::npos; });
}

TEST(IcalImport, AGoogleCalendarFile) {
    const ZoneScope zone("Europe/Madrid");
    const IcsReading reading = ReadIcs(ReadTestFile("google.ics"));
    ASSERT_FALSE(reading.error) << *reading.error;
    const std::string title =
        "Weekly team meeting with a title long enough to be folded by the writer at seventy-five octets";
    // New York 09:00 is 15:00 in Madrid; a folded summary is read whole.
    EXPECT_EQ(Records(reading), (std::vector<std::string>{
                                    At(2027, 1, 15, "11012,0,1500,00000000," + title),
                                    At(2027, 7, 4, "11010,0,9999,00000000,Independence Day picnic"),
                                    At(2027, 3, 1, "10000,0,1600,00000000,Call in UTC"),
                                }));
    // The Google file has an exception and a 10-minute figure that the records do not carry. Both
    // must appear in the notes, since nothing is dropped without a word.
    EXPECT_TRUE(Mentions(reading.notes, "EXDATE"));
    EXPECT_TRUE(Mentions(reading.notes, "10 minutes"));
}

TEST(IcalImport, AnAppleCalendarFile) {
    const ZoneScope zone("Europe/Madrid");
    const IcsReading reading = ReadIcs(ReadTestFile("apple.ics"));
    ASSERT_FALSE(reading.error) << *reading.error;
    // Three weekdays in one rule: a weekly record each, sharing the 30 times.
    EXPECT_EQ(Records(reading), (std::vector<std::string>{
                                    At(2027, 1, 4, "11012,0,0730,0000000A,Gym"),
                                    At(2027, 1, 6, "11012,0,0730,0000000A,Gym"),
                                    At(2027, 1, 8, "11012,0,0730,0000000A,Gym"),
                                    At(2027, 11, 26, "12B44,2,9999,00000000,Thanksgiving dinner"),
                                }));
    // Splitting the rule into one record per weekday must be reported once among the notes.
    EXPECT_TRUE(Mentions(reading.notes, "one record per weekday"));
}

TEST(IcalImport, AThunderbirdFile) {
    const ZoneScope zone("Europe/Madrid");
    const IcsReading reading = ReadIcs(ReadTestFile("thunderbird.ics"));
    ASSERT_FALSE(reading.error) << *reading.error;
    // A limit date is stored as its DayNumber less kStoredDateOffset, written by HexGroup into the
    // last four places of the limit field after "0000".
    const std::string rentLimit = HexGroup(DayNumber(2028, 12, 31) - kStoredDateOffset);
    // The count of 250 becomes a limit date. Starting 10 January 2027 with two days between
    // occurrences, the last one falls 2 × (250 − 1) = 498 days later.
    const std::string standupLimit = HexGroup(DayNumber(2027, 1, 10) + 2 * 249 - kStoredDateOffset);
    EXPECT_EQ(Records(reading), (std::vector<std::string>{
                                    At(2027, 1, 29, "12055,0,9999,0000" + rentLimit + ",Pay the rent"),
                                    At(2027, 1, 10, "10000,0,0800,00000000,Backup every hour"),
                                    At(2027, 1, 10, "11023,0,0915,0000" + standupLimit + ",Standup"),
                                    At(2027, 1, 12, "10000,0,1015,00000000,Standup (moved)"),
                                }));
    EXPECT_TRUE(Mentions(reading.notes, "more often than daily"));
    EXPECT_TRUE(Mentions(reading.notes, "count of 250 became a limit date"));
    EXPECT_TRUE(Mentions(reading.notes, "changed occurrence"));
}

TEST(IcalImport, DuplicatesFullDaysAndTheRangeAreReportedPerEvent) {
    TempSettings folder;
    IniFile settings = folder.Ini();
    const int day = DayNumber(2027, 5, 5);
    // Thirty-seven different events fall on one day, followed by a repeat of Event 3 and a date in
    // 1700. Events 0 to 35 fill the day's 36 places, so Event 36 is refused for a full day.
    std::vector<ImportedRecord> records;
    for (int i = 0; i < 37; ++i)
        records.push_back({day, "10000,0,9999,00000000,Event " + std::to_string(i),
                           "2027-05-05 Event " + std::to_string(i)});
    records.push_back({day, "10000,0,9999,00000000,Event 3", "2027-05-05 Event 3"});
    records.push_back({DayNumber(1700, 1, 1), "10000,0,9999,00000000,Too early", "1700-01-01 Too early"});

    // A dry run reports and writes nothing.
    const std::string before = folder.ReadFile("ORVANTO.INI");
    const IcsImportOutcome dry = AddImportedRecords(settings, records, true);
    // A dry run reports the same 36 additions as a real run, so it can show what an import would
    // do.
    EXPECT_EQ(dry.added.size(), 36u);
    EXPECT_EQ(folder.ReadFile("ORVANTO.INI"), before);

    const IcsImportOutcome outcome = AddImportedRecords(settings, records, false);
    EXPECT_EQ(outcome.added.size(), 36u);
    EXPECT_TRUE(Mentions(outcome.notes, "Event 36: " + std::string(kTooManyRemindersMessage)));
    EXPECT_TRUE(Mentions(outcome.notes, "Event 3: already present"));
    EXPECT_TRUE(Mentions(outcome.notes, "Too early"));
    const ReminderLines lines = ReadReminderLines(settings);
    EXPECT_EQ(lines.size(), 36u);
    // The 36th record of the day takes the last key, Z, because every earlier key of that day is
    // taken.
    EXPECT_EQ(std::string(KeyOf(lines.back())), std::to_string(day) + "/Z");
}

TEST(IcalImport, FilesThatAreNoCalendarAreRefusedWithTheirLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {std::string("BEGIN:VCALENDAR\nVERSION:2.0\nSUMMARY:x\0y\n", 38),
         "line 3: the file holds binary data"},
        {"BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:cut short\n", "line 4: the file ends inside BEGIN:VEVENT"},
        {"BEGIN:VCALENDAR\nBEGIN:VEVENT\nEND:VTODO\nEND:VCALENDAR\n",
         "line 3: END:VTODO does not close BEGIN:VEVENT"},
        {"hello\n", "line 1: expected NAME:VALUE"},
        {"VERSION:2.0\n", "line 1: content outside BEGIN:VCALENDAR"},
        {"BEGIN:VCALENDAR\nno colon here\nEND:VCALENDAR\n", "line 2: expected NAME:VALUE"},
        {"", "line 1: no BEGIN:VCALENDAR"},
    };
    for (const Case& c : cases) {
        const IcsReading reading = ReadIcs(c.text);
        ASSERT_TRUE(reading.error) << c.error;
        // rfind(c.error, 0) == 0 checks only that the error starts with the expected text, so the
        // message may say more after it.
        EXPECT_EQ(reading.error->rfind(c.error, 0), 0u) << *reading.error;
        // A refused file imports nothing, even records that were read before the faulty line.
        EXPECT_TRUE(reading.records.empty());
    }
}

TEST(IcalImport, HostileFilesEndQuickly) {
    // Components nested deeper than any calendar nests them.
    std::string nested = "BEGIN:VCALENDAR\n";
    // Ten thousand open components and no END lines: reading must stop with an error about the
    // nesting.
    for (int i = 0; i < 10000; ++i) nested += "BEGIN:VEVENT\n";
    EXPECT_NE(ReadIcs(nested).error->find("nested too deeply"), std::string::npos);

    // Lines of 10 MB: a summary is cut, an attachment left out, each with a note.
    const std::string longText(10 * 1024 * 1024, 'a');
    // A 10 MB summary and a 10 MB attachment still give one record. The summary is cut and the
    // attachment left out, and each has its own note with its line number.
    const IcsReading longLine =
        ReadIcs("BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART;VALUE=DATE:20270101\nSUMMARY:" + longText +
                "\nATTACH;ENCODING=BASE64;VALUE=BINARY:" + longText + "\nEND:VEVENT\nEND:VCALENDAR\n");
    ASSERT_FALSE(longLine.error);
    ASSERT_EQ(longLine.records.size(), 1u);
    EXPECT_TRUE(Mentions(longLine.notes, "line 4: SUMMARY cut"));
    EXPECT_TRUE(Mentions(longLine.notes, "line 5: ATTACH of"));

    // 100,000 events.
    std::string many = "BEGIN:VCALENDAR\n";
    // Each of the 100,000 one-day events gives one record, and there is no limit on the number of
    // events in a file.
    for (int i = 0; i < 100000; ++i)
        many += "BEGIN:VEVENT\nDTSTART;VALUE=DATE:20270101\nSUMMARY:e" + std::to_string(i) + "\nEND:VEVENT\n";
    many += "END:VCALENDAR\n";
    const IcsReading reading = ReadIcs(many);
    ASSERT_FALSE(reading.error);
    EXPECT_EQ(reading.records.size(), 100000u);
}

// A record's own fields travel as one text value with escaped commas; a
// server that took bare commas for several values and kept the first must
// not turn a timed reminder into an untimed one.
TEST(IcalImport, TheRecordsOwnFieldsAreReadEscapedBareOrNotAtAllWhenCutShort) {
    // With universal time as the process zone, DTSTART 10:30Z stays 10:30, so each expected value
    // has the time 1030.
    const ZoneScope zone("UTC");
    const std::string head =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a@t\r\n"
        "DTSTAMP:20261213T000000Z\r\nDTSTART:20270301T103000Z\r\nSUMMARY:Dentist\r\nCATEGORIES:Reminder\r\n";
    const std::string tail = "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const struct {
        const char* fieldsLine;
        const char* value;
    } cases[] = {
        {"X-ORVANTO-RECORD:10000\\,3\\,1030\\,00000000\r\n", "10000,3,1030,00000000,Dentist"},
        {"X-ORVANTO-RECORD:10000,3,1030,00000000\r\n", "10000,3,1030,00000000,Dentist"},
        {"X-ORVANTO-RECORD:10000\r\n", "10000,0,1030,00000000,Dentist"},
    };
    for (const auto& c : cases) {
        const IcsReading reading = ReadIcs(head + c.fieldsLine + tail);
        // The fields line is printed on failure to show which of the three cases went wrong.
        EXPECT_EQ(Records(reading), (std::vector<std::string>{At(2027, 3, 1, c.value)})) << c.fieldsLine;
    }
}

TEST(IcalImport, ExportedRecordFieldsHaveTheirCommasEscaped) {
    IcsExportOptions options;
    // The stored key "DayNumber/0" and value go in as one settings line. The exported fields must
    // have escaped commas, which is the form of the first reading case above.
    const IcsExport exported = ExportReminders(
        {std::to_string(DayNumber(2027, 3, 1)) + "/0=10000,3,1030,00000000,Dentist"}, options);
    EXPECT_NE(exported.text.find("X-ORVANTO-RECORD:10000\\,3\\,1030\\,00000000\r\n"), std::string::npos)
        << exported.text;
}

}  // namespace
}  // namespace orvanto
