// orvanto-cli date YYYY-MM-DD [--json]: the calendar's counts of one date, one
// "Label: value" line each, or one JSON object "date", "dayNumber", "weekday"
// (0 Sunday), "weekdayName", "weekFromSunday", "weekFromMonday", "isoWeek",
// "dayOfYear", "daysLeftInYear".
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "calendar/day_counts.h"
#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "calendar/valid_date.h"
#include "calendar/week_number.h"
#include "calendar/weekday.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/json_writer.h"

namespace orvanto::cli {

namespace {

constexpr const char* kCommand = "date";

// Indexed by the result of WeekdayOf, 0 for Sunday through 6 for Saturday.
constexpr const char* kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

}  // namespace

// --json may appear anywhere and more than once. Every other word is collected, and exactly one
// date word must remain, so "date 2024-05-01 extra" is a usage error.
int RunDateCommand(const Args& args) {
    std::vector<std::string> words;
    bool json = false;
    for (const std::string& arg : args) {
        if (arg == "--json")
            json = true;
        else
            words.push_back(arg);
    }
    if (words.size() != 1) return UsageError(kCommand, "usage: date YYYY-MM-DD [--json]");
    // ParseIsoDate checks both the format and the range named in the error message.
    const std::optional<CivilDate> parsed = ParseIsoDate(words[0]);
    if (!parsed) {
        return UsageError(kCommand,
                          "expected a date YYYY-MM-DD from 1753-01-01 to 2078-12-31, not '" + words[0] + "'");
    }
    const CivilDate d = *parsed;
    // Computed once and used both as the number and as the index into kWeekdayNames.
    const int weekday = WeekdayOf(d.year, d.month, d.day);
    if (json) {
        JsonWriter writer;
        // The JSON keys follow the same order as the text lines below, plus a leading "date" key.
        writer.BeginObject()
            .Key("date")
            .String(IsoDate(d.year, d.month, d.day))
            .Key("dayNumber")
            .Integer(DayNumber(d))
            .Key("weekday")
            .Integer(weekday)
            .Key("weekdayName")
            .String(kWeekdayNames[weekday])
            .Key("weekFromSunday")
            .Integer(SimpleWeekNumber(d.year, d.month, d.day, false))
            .Key("weekFromMonday")
            .Integer(SimpleWeekNumber(d.year, d.month, d.day, true))
            .Key("isoWeek")
            .Integer(IsoWeekNumber(EncodeDate(d)))
            .Key("dayOfYear")
            .Integer(DayOfYear(d))
            .Key("daysLeftInYear")
            .Integer(DaysLeftInYear(d))
            .EndObject()
            .Print();
        return 0;
    }
    // The text form uses its own labels and does not repeat the date itself.
    std::printf("DayNumber: %d\n", DayNumber(d));
    std::printf("WeekdayOf: %d (%s)\n", weekday, kWeekdayNames[weekday]);
    std::printf("Week (weeks from Sunday): %d\n", SimpleWeekNumber(d.year, d.month, d.day, false));
    std::printf("Week (weeks from Monday): %d\n", SimpleWeekNumber(d.year, d.month, d.day, true));
    std::printf("IsoWeekNumber: %d\n", IsoWeekNumber(EncodeDate(d)));
    std::printf("Day of year: %d\n", DayOfYear(d));
    std::printf("Days left in year: %d\n", DaysLeftInYear(d));
    return 0;
}

}  // namespace orvanto::cli
