// Importing a calendar as it stands on the day of the import: events that
// ended before it are history (bookmarks that never pop up), series that go
// on come in at their next date, so nothing of the past rings as missed.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "calendar/day_number.h"
#include "core/clock.h"
#include "core/scripted_prompt.h"
#include "core/sound.h"
#include "ical/ical_import.h"
#include "ical/tests/ical_test_support.h"
#include "reminders/reminder_store.h"
#include "reminders/startup_pass.h"

namespace orvanto {
namespace {

using ical_test::TempSettings;

// 11 December 2026, a Friday: the day of the import in these tests.
const int kToday = DayNumber(2026, 12, 11);
// That day at 00:00:30 as a serial date: nothing of the day is past yet.
constexpr double kStartOfToday = 46367.0 + 30.0 / 86400.0;

// Builds the same "DayNumber=value" text that Records makes from a reading, so each case compares
// plain strings.
std::string At(int year, int month, int day, const std::string& value) {
    return std::to_string(DayNumber(year, month, day)) + "=" + value;
}

std::vector<std::string> Records(const IcsReading& reading) {
    std::vector<std::string> records;
    for (const ImportedRecord& record : reading.records)
        records.push_back(std::to_string(record.date) + "=" + record.value);
    return records;
}

IcsReading ReadingOf(const std::vector<std::pair<int, std::string>>& records) {
    IcsReading reading;
    for (const auto& [date, value] : records) reading.records.push_back({date, value, "event"});
    return reading;
}

TEST(IcalImportDay, PastEventsBecomeBookmarksAndSeriesMoveToTheirNextDate) {
    struct Case {
        const char* what;
        std::string before;  // date=value as read from the file
        std::string after;   // date=value as stored on 11 December 2026
    };
    // Worked example for the weekly series of 5 that began Friday 20 November 2026. Its dates are
    // 20 and 27 November, 4, 11 and 18 December. Three of them are before 11 December, so the
    // record moves to 11 December with a count of 2, which includes today. The series of 3 from 6
    // January 2020 ended on 20 January 2020, so it becomes a bookmark on its first date.
    const Case cases[] = {
        {"a one-time reminder of 2003", At(2003, 5, 9, "10000,2,0930,00000000,Dentist"),
         At(2003, 5, 9, "30000,0,9999,00000000,Dentist")},
        {"a one-time reminder of today stays", At(2026, 12, 11, "10000,0,0800,00000000,Today"),
         At(2026, 12, 11, "10000,0,0800,00000000,Today")},
        {"a future reminder stays", At(2027, 3, 1, "10000,1,9999,00000000,Later"),
         At(2027, 3, 1, "10000,1,9999,00000000,Later")},
        {"an open weekly series goes on next Monday", At(2020, 1, 6, "11012,0,1000,00000000,Standup"),
         At(2026, 12, 14, "11012,0,1000,00000000,Standup")},
        {"a weekly series of 5 falls due today with 2 left", At(2026, 11, 20, "11012,0,0900,00000005,Course"),
         At(2026, 12, 11, "11012,0,0900,00000002,Course")},
        {"a weekly series of 3 ended in 2020", At(2020, 1, 6, "11012,0,0900,00000003,Short course"),
         At(2020, 1, 6, "30000,0,9999,00000000,Short course")},
        {"a weekly series until 2021 ended",
         At(2020, 1, 6,
            "11012,0,0900,0000" + HexGroup(DayNumber(2021, 1, 4) - kStoredDateOffset) + ",Old job"),
         At(2020, 1, 6, "30000,0,9999,00000000,Old job")},
        {"a yearly birthday keeps its alert and time", At(1980, 10, 7, "11010,3,1430,00000000,Anna"),
         At(2027, 10, 7, "11010,3,1430,00000000,Anna")},
        {"the last Monday of every month", At(2025, 1, 27, "12051,0,1800,00000000,Review"),
         At(2026, 12, 28, "12051,0,1800,00000000,Review")},
        {"a daily series falls due today", At(2026, 12, 1, "11013,0,9999,00000000,Pills"),
         At(2026, 12, 11, "11013,0,9999,00000000,Pills")},
        {"a holiday of 2010 that does not repeat", At(2010, 6, 24, "20000,0,9999,00000000,Fair"),
         At(2010, 6, 24, "30000,0,9999,00000000,Fair")},
        {"a yearly holiday goes on", At(2005, 12, 25, "21010,0,9999,00000000,Christmas"),
         At(2026, 12, 25, "21010,0,9999,00000000,Christmas")},
        {"a bookmark stays", At(2001, 2, 3, "30000,0,9999,00000000,Moved house"),
         At(2001, 2, 3, "30000,0,9999,00000000,Moved house")},
    };
    // Each case goes through AsOfImportDay on its own, so a note or record from one case cannot
    // affect another. SCOPED_TRACE names the failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Splits at the first '='. The date is before it and the record value is after it, and the
        // value may itself hold further characters.
        const std::size_t equals = c.before.find('=');
        const IcsReading aged = AsOfImportDay(
            ReadingOf({{std::stoi(c.before.substr(0, equals)), c.before.substr(equals + 1)}}), kToday);
        // ASSERT stops the case before front() would be called on an empty vector.
        ASSERT_EQ(aged.records.size(), 1u);
        EXPECT_EQ(Records(aged).front(), c.after);
    }
}

TEST(IcalImportDay, OneNoteSaysHowManyEventsWereChanged) {
    const IcsReading aged = AsOfImportDay(ReadingOf({{DayNumber(2003, 5, 9), "10000,0,9999,00000000,A"},
                                                     {DayNumber(2004, 5, 9), "10000,0,9999,00000000,B"},
                                                     {DayNumber(2020, 1, 6), "11012,0,9999,00000000,C"},
                                                     {DayNumber(2027, 1, 1), "10000,0,9999,00000000,D"}}),
                                          kToday);
    // Expected notes: A and B (2003, 2004) have ended and are counted as bookmarks. C (a weekly
    // series from 2020) is counted as moved. D (1 January 2027) is still ahead, so it is left as
    // it is and counted in neither note.
    EXPECT_EQ(aged.notes, (std::vector<std::string>{
                              "2 events that ended before today: imported as bookmarks, without alarms",
                              "1 repeating events that began before today: imported at their next date"}));
    // Records keep their input order, so index 2 is C. Its description now gives its new date,
    // Monday 14 December, followed by its text.
    EXPECT_EQ(aged.records[2].description, "2026-12-14 C");
}

// A calendar of several years exported by another program: 5,000 events
// from 2019 to mid-2027, most of them one-time events in the past, with
// weekly, yearly and several-weekday series among them.
std::string MultiYearCalendar() {
    // The fixed seed makes the calendar identical on every run, so the counts printed and the
    // bounds checked below are repeatable.
    std::mt19937 random(20261211);
    const int first = DayNumber(2019, 1, 1);
    // random() % span gives an offset from 0 to span - 1, so dates run from 1 January 2019 up to
    // the day before 30 June 2027.
    const int span = DayNumber(2027, 6, 30) - first;
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Calendar//EN\r\n";
    for (int i = 0; i < 5000; ++i) {
        const CivilDate date =
            DateFromDayNumber(first + static_cast<int>(random() % static_cast<unsigned>(span)));
        char day[16];
        std::snprintf(day, sizeof day, "%04d%02d%02d", date.year, date.month, date.day);
        // Timed events start between 08:30 and 17:30. For example, hour 9 gives the text
        // "T093000", which is 7 characters plus the terminating NUL and fits the 8-byte buffer.
        const int hour = 8 + static_cast<int>(random() % 10);
        char time[8];
        std::snprintf(time, sizeof time, "T%02d3000", hour);
        text += "BEGIN:VEVENT\r\nUID:event-" + std::to_string(i) + "@test\r\nDTSTAMP:20261201T000000Z\r\n";
        text += "SUMMARY:Event " + std::to_string(i) + "\r\n";
        // One event in three (i % 3 == 0) is an all-day event given as a bare date. The others
        // carry a local time with no zone.
        text += i % 3 == 0 ? "DTSTART;VALUE=DATE:" + std::string(day) + "\r\n"
                           : "DTSTART:" + std::string(day) + time + "\r\n";
        // Rules depend on i % 10. Remainder 7 gives a weekly series, limited by COUNT=10 or by an
        // UNTIL of the next New Year. Remainder 8 gives a yearly event with an alarm one day
        // before. Remainder 9 gives three weekdays with 12 occurrences. All other events happen
        // once.
        switch (i % 10) {
        case 7:
            text += i % 4 == 3   ? "RRULE:FREQ=WEEKLY;COUNT=10\r\n"
                    : i % 4 == 1 ? "RRULE:FREQ=WEEKLY;UNTIL=" + std::to_string(date.year + 1) + "0101\r\n"
                                 : "RRULE:FREQ=WEEKLY\r\n";
            break;
        case 8:
            text +=
                "RRULE:FREQ=YEARLY\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P1D\r\n"
                "DESCRIPTION:x\r\nEND:VALARM\r\n";
            break;
        case 9:
            text += "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=12\r\n";
            break;
        default:
            break;
        }
        text += "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

struct ImportFigures {
    std::size_t records = 0;
    std::size_t popups = 0;
    std::size_t missedPopups = 0;
};

// Imports the reading into a new settings file and runs the start-up pass
// of the next start (today, just after midnight), counting its popups.
ImportFigures ImportAndStart(const IcsReading& reading) {
    // Each call uses a fresh settings folder, so the import as read and the import as of the
    // import day never see each other's records.
    TempSettings folder;
    IniFile settings = folder.Ini();
    ImportFigures figures;
    // dryRun is false, so the records are written. The count is how many were actually added,
    // after duplicates and full days have been left out.
    figures.records = AddImportedRecords(settings, reading.records, false).added.size();
    ScriptedPrompt prompt;
    SilentSound sound;
    // The clock stands 30 seconds after midnight of the import day. As a result, everything dated
    // before today counts as past, while today's times are still ahead.
    const FakeClock clock(kStartOfToday);
    ReminderServices services{prompt, sound, clock};
    StartupReminderPass(folder.Path(), kToday, TimeStyle{}, services);
    figures.popups = prompt.Popups().size();
    // A popup counts as missed when its memo text contains "Missed reminder". All other popups are
    // due or advance warnings.
    for (const ReminderPopupRequest& popup : prompt.Popups())
        if (popup.memoText.find("Missed reminder") != std::string::npos) ++figures.missedPopups;
    return figures;
}

TEST(IcalImportDay, AMultiYearCalendarRaisesNoMissedAlarmsAtTheNextStart) {
    // ReadIcs converts zoned and universal times through the process's time zone, so the test
    // fixes that zone to make the records repeatable.
    const ical_test::ZoneScope zone("Europe/Madrid");
    const IcsReading reading = ReadIcs(MultiYearCalendar());
    ASSERT_FALSE(reading.error) << *reading.error;

    const ImportFigures before = ImportAndStart(reading);
    // The same reading is imported twice: once as read and once after AsOfImportDay, and each
    // import gets its own settings file.
    const IcsReading aged = AsOfImportDay(reading, kToday);
    const ImportFigures after = ImportAndStart(aged);
    std::cout << "5000 events: " << reading.records.size() << " records; stored as read " << before.records
              << " with " << before.popups << " popups at the next start (" << before.missedPopups
              << " missed); stored as of the import day " << after.records << " with " << after.popups
              << " popups (" << after.missedPopups << " missed)\n";

    // Every event is still there, for the month view and the event list.
    EXPECT_EQ(after.records, before.records);
    // Stored as read, the past events of several years raise more than a thousand missed alarms at
    // the next start. Stored as of the import day, they raise none.
    EXPECT_GT(before.missedPopups, 1000u);
    EXPECT_EQ(after.missedPopups, 0u);
    // What remains are today's events and the warnings of the days ahead.
    EXPECT_LT(after.popups, 20u);
}

}  // namespace
}  // namespace orvanto
