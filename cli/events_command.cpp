// orvanto-cli events [--settings FILE] [--from YYYY-MM-DD] [--to YYYY-MM-DD]
//                    [--type reminders|holidays|bookmarks|all] [--json]
//                    [--pdf FILE [--columns date,time,legend,warning,frequency,limit]]
//
// The records of section "Reminders" as the event list shows them, in its
// opening order: one line per record with the eight column texts separated by
// tabs, or with --json an array of objects with named fields: the column texts
// and "key", the record's key for edit and delete. --pdf writes the
// printed event list into a PDF file instead (the range defaults to today
// until 31 December of this year, as in the print dialog).
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "calendar/valid_date.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/drawn_output.h"
#include "cli/json_writer.h"
#include "cli/qt_module.h"
#include "cli/settings_option.h"
#include "core/clock.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "core/time_format.h"
#include "reminders/event_list.h"
#include "reminders/event_list_print.h"
#include "reminders/reminder_store.h"

namespace orvanto::cli {

namespace {

// Every usage error of this command is prefixed with this name, and it names the command handed to
// RunInQtModule.
constexpr const char* kCommand = "events";
// The names pair with a row's cells by position, so their order must follow the order of
// EventListEntry::cells.
constexpr const char* kJsonNames[kEventColumnCount] = {"number",  "date", "time",  "warning",
                                                       "message", "type", "start", "limit"};

// An unset optional means the option was not given. The PDF path and the listing path fill in
// different defaults for from and to.
struct EventsOptions {
    std::optional<std::string> settingsPath;
    std::optional<int> from;
    std::optional<int> to;
    int type = kPrintAll;
    bool json = false;
    std::optional<std::string> pdf;
    std::optional<EventPrintColumns> columns;
};

// "YYYY-MM-DD" of the years 1753 to 2078 as a DayNumber.
std::optional<int> ParseDay(const std::string& text) {
    const std::optional<CivilDate> date = ParseIsoDate(text);
    if (!date) return std::nullopt;
    return DayNumber(date->year, date->month, date->day);
}

// Only these exact lower-case words are accepted.
std::optional<int> ParseType(const std::string& text) {
    if (text == "reminders") return kPrintReminders;
    if (text == "holidays") return kPrintHolidays;
    if (text == "bookmarks") return kPrintBookmarks;
    if (text == "all") return kPrintAll;
    return std::nullopt;
}

// Every column starts off, so only the listed names are switched on; a repeated name is accepted.
// Because the loop runs while start <= size, an empty text or a trailing comma yields an empty
// name, which is refused. Example "date,time": "date" ends at 4, start becomes 5, "time" ends at
// 9, start becomes 10 and the loop stops.
std::optional<EventPrintColumns> ParseColumns(const std::string& text) {
    EventPrintColumns columns{false, false, false, false, false, false};
    std::size_t start = 0;
    while (start <= text.size()) {
        // Clamping npos to the size lets the last name run to the end of the text.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string name = text.substr(start, comma - start);
        if (name == "date")
            columns.date = true;
        else if (name == "time")
            columns.time = true;
        else if (name == "legend")
            columns.legend = true;
        else if (name == "warning")
            columns.warning = true;
        else if (name == "frequency")
            columns.frequency = true;
        else if (name == "limit")
            columns.startAndLimit = true;
        else
            return std::nullopt;
        start = comma + 1;
    }
    return columns;
}

// Cells are joined with tabs exactly as they are, without quoting.
void PrintTabbed(const std::vector<const EventListEntry*>& rows) {
    for (const EventListEntry* entry : rows) {
        std::string line;
        for (std::size_t c = 0; c < entry->cells.size(); ++c) line += (c ? "\t" : "") + entry->cells[c];
        std::printf("%s\n", line.c_str());
    }
}

// Each object holds the cells under their positional names, plus "key" from KeyOf(entry->line).
void PrintJson(const std::vector<const EventListEntry*>& rows) {
    JsonWriter writer;
    writer.BeginArray();
    for (const EventListEntry* entry : rows) {
        writer.BeginObject();
        for (std::size_t c = 0; c < entry->cells.size(); ++c)
            writer.Key(kJsonNames[c]).String(entry->cells[c]);
        writer.Key("key").String(KeyOf(entry->line)).EndObject();
    }
    writer.EndArray().Print();
}

}  // namespace

// Without a PDF writer, a --pdf request is handed to the Qt module further on.
int RunEventsCommand(const Args& args) { return RunEventsCommand(args, nullptr); }

int RunEventsCommand(const Args& args, EventsPdfWriter writePdf) {
    EventsOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Apart from --json, every argument must be one of these six options with a value.
        // Positional words are refused, and when an option repeats, the last value wins.
        const bool takesValue = arg == "--settings" || arg == "--from" || arg == "--to" || arg == "--type" ||
                                arg == "--pdf" || arg == "--columns";
        if (arg == "--json") {
            o.json = true;
            continue;
        }
        if (!takesValue) return UsageError(kCommand, "unexpected argument '" + arg + "'");
        if (i + 1 >= args.size()) return UsageError(kCommand, arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--settings") {
            o.settingsPath = NamedSettingsFile(value);
            if (!o.settingsPath) return UsageError(kCommand, UnusableSettingsFileText(value));
        } else if (arg == "--from" || arg == "--to") {
            const auto day = ParseDay(value);
            if (!day)
                return UsageError(kCommand,
                                  arg + " takes a date YYYY-MM-DD of 1753 to 2078, not '" + value + "'");
            (arg == "--from" ? o.from : o.to) = day;
        } else if (arg == "--type") {
            const auto type = ParseType(value);
            if (!type) return UsageError(kCommand, "--type takes reminders, holidays, bookmarks or all");
            o.type = *type;
        } else if (arg == "--pdf") {
            o.pdf = value;
        } else {
            o.columns = ParseColumns(value);
            if (!o.columns) {
                return UsageError(kCommand,
                                  "--columns takes a list of date,time,legend,warning,frequency,limit");
            }
        }
    }
    // These checks run after all arguments are read, so option order does not matter. Equal --from
    // and --to dates are allowed.
    if (o.from && o.to && *o.from > *o.to) return UsageError(kCommand, "--from is after --to");
    if (o.columns && !o.pdf) return UsageError(kCommand, "--columns goes with --pdf");
    if (o.json && o.pdf) return UsageError(kCommand, "--json and --pdf exclude each other");
    // The original arguments go to the Qt module only after every check above, so bad arguments
    // are still reported by this command.
    if (o.pdf && !writePdf) return RunInQtModule(kCommand, args);

    const IniFile settings(SettingsPathOrDefault(o.settingsPath));
    EventTextStyle style;
    style.dateFormat =
        ReadSettingInteger(settings, kSettingsSection, "DateFormat", SettingsReader::MainWindow);
    style.twelveHour = SystemTwelveHourClock();
    // Rows keep the list's opening order because the filter below only drops entries.
    const EventList list = LoadEventList(ReadReminderLines(settings), style);
    if (o.pdf) {
        // The range defaults to today until 31 December of this year, as in the print dialog.
        const CivilDate today = DecodeDate(SystemClock().LocalNow());
        EventPrintOptions options;
        options.from = o.from ? *o.from : DayNumber(today);
        // Without --to, the range ends on 31 December of the current year, whatever year --from
        // names.
        options.to = o.to ? *o.to : DayNumber(today.year, 12, 31);
        options.type = o.type;
        if (o.columns) options.columns = *o.columns;
        return writePdf(list, options, style, *o.pdf);
    }

    EventPrintOptions filter;
    // With no bounds given, the range runs from day 0 to 1 January after the last calendar year,
    // so only the type limits what is listed.
    filter.from = o.from ? *o.from : 0;
    filter.to = o.to ? *o.to : DayNumber(kLastCalendarYear + 1, 1, 1);
    filter.type = o.type;
    std::vector<const EventListEntry*> rows;
    for (const EventListEntry& entry : list.entries) {
        // The rows point into list.entries, which lives until printing is done.
        if (IsPrintedEvent(entry.record, filter)) rows.push_back(&entry);
    }
    if (o.json)
        PrintJson(rows);
    else
        PrintTabbed(rows);
    return 0;
}

}  // namespace orvanto::cli
