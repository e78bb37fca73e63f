// orvanto-cli month YEAR MONTH [--settings FILE] [--json]: the month index as the
// month view uses it, the records' stored and calculated occurrences followed by
// the month's holidays, one line per entry:
// day<TAB>type<TAB>timed<TAB>stepkind<TAB>startdaynumber<TAB>text; with --json
// an array of objects "date", "day", "type", "timed", "stepKind", "start"
// (ISO date or null), "startDayNumber" and "text".
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "calendar/day_number.h"
#include "calendar/valid_date.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "cli/settings_option.h"
#include "cli/stderr_prompt.h"
#include "core/command_line.h"
#include "core/ini_file.h"
#include "core/prompt.h"
#include "core/time_format.h"
#include "reminders/month_index.h"

namespace orvanto::cli {

namespace {

constexpr const char* kCommand = "month";

// Writes the whole index as one JSON array on stdout. "date" is built from the requested year and
// month together with the entry's own day.
void PrintJson(const MonthIndex& index, int year, int month) {
    JsonWriter writer;
    writer.BeginArray();
    for (const MonthIndexEntry& entry : index.entries) {
        writer.BeginObject().Key("date").String(IsoDate(year, month, entry.day));
        writer.Key("day").Integer(entry.day).Key("type").Integer(entry.type).Key("timed").Bool(entry.timed);
        writer.Key("stepKind").Integer(entry.stepKind).Key("start");
        // A startDate of zero or less counts as no start date, so "start" is null while
        // "startDayNumber" still carries the raw value.
        if (entry.startDate > 0) {
            const CivilDate start = DateFromDayNumber(entry.startDate);
            writer.String(IsoDate(start.year, start.month, start.day));
        } else {
            writer.Null();
        }
        writer.Key("startDayNumber").Integer(entry.startDate).Key("text").String(entry.text).EndObject();
    }
    writer.EndArray().Print();
}

}  // namespace

int RunMonthCommand(const Args& args) {
    std::optional<std::string> yearText;
    std::optional<std::string> monthText;
    std::optional<std::string> settingsPath;
    bool json = false;
    // Options and positional words may come in any order. The first two words not starting with
    // '-' become YEAR and MONTH, and a third such word is refused.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--settings") {
            // Without this check, "--settings" as the last word would read past the end of args.
            if (i + 1 >= args.size()) return UsageError(kCommand, "--settings needs a file name");
            // args[++i] consumes the file name so the loop does not take it as YEAR or MONTH. When
            // NamedSettingsFile gives nothing, the refusal quotes the name as given.
            settingsPath = NamedSettingsFile(args[++i]);
            if (!settingsPath) return UsageError(kCommand, UnusableSettingsFileText(args[i]));
        } else if (!args[i].empty() && args[i][0] == '-') {
            return UsageError(kCommand, "unexpected argument '" + args[i] + "'");
        } else if (!yearText) {
            yearText = args[i];
        } else if (!monthText) {
            monthText = args[i];
        } else {
            return UsageError(kCommand, "unexpected argument '" + args[i] + "'");
        }
    }
    if (!yearText || !monthText)
        return UsageError(kCommand, "usage: month YEAR MONTH [--settings FILE] [--json]");
    // ParseIntegerInRange gives nothing for text that is not an integer within the bounds. The
    // message below states those bounds as the literal years 1753 and 2078.
    const auto year = ParseIntegerInRange(*yearText, kFirstCalendarYear, kLastCalendarYear);
    if (!year) return UsageError(kCommand, "YEAR must be a year from 1753 to 2078, not '" + *yearText + "'");
    const auto month = ParseIntegerInRange(*monthText, 1, 12);
    if (!month) return UsageError(kCommand, "MONTH must be a month from 1 to 12, not '" + *monthText + "'");

    // Without --settings, settingsPath is empty and SettingsPathOrDefault supplies the default
    // path.
    const IniFile settings(SettingsPathOrDefault(settingsPath));
    TimeStyle timeStyle;
    // Only the twelve-hour choice is taken from the system here; the other TimeStyle fields keep
    // their defaults.
    timeStyle.twelveHour = SystemTwelveHourClock();
    // BuildMonthViewIndex asks any question it needs through a prompt on stderr, which keeps
    // stdout for the listing alone.
    StderrPrompt prompt;
    const MonthIndex index = BuildMonthViewIndex(*month, *year, settings, timeStyle, prompt);
    if (json) {
        PrintJson(index, *year, *month);
        return 0;
    }
    for (const MonthIndexEntry& entry : index.entries) {
        // Six tab-separated fields: day, type, timed as 0 or 1, stepKind, startDate as a signed
        // day number (0 or less when there is none), and the text.
        std::printf("%u\t%u\t%d\t%u\t%d\t%s\n", static_cast<unsigned>(entry.day),
                    static_cast<unsigned>(entry.type), entry.timed ? 1 : 0,
                    static_cast<unsigned>(entry.stepKind), static_cast<int>(entry.startDate),
                    entry.text.c_str());
    }
    return 0;
}

}  // namespace orvanto::cli
