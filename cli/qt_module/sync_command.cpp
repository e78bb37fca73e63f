// orvanto-cli sync [--json] [--password-file FILE|-] [--settings FILE]: one
// two-way pass over every calendar of the settings file, through the same
// pass and connections as the calendar's background sync. One line per
// calendar with the counts downloaded, uploaded, deleted and in conflict
// (and one line per conflict); a calendar that failed is said on standard
// error with its reason, and the exit status is then 1.
//
// --password-file gives the password for every calendar with a user name
// whose password the secret store does not give (a script on a machine
// without a keyring); it is used for this run only.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "cli/cli_arguments.h"
#include "cli/json_writer.h"
#include "cli/qt_module/password_input.h"
#include "cli/qt_module/sync_commands.h"
#include "cli/settings_option.h"
#include "core/clock.h"
#include "core/ini_file.h"
#include "sync/sync_connections.h"
#include "sync/sync_pass.h"
#include "sync/sync_report.h"

namespace orvanto::cli::qt_module {

namespace {

constexpr const char* kCommand = "sync";
constexpr const char* kUsage = "usage: sync [--json] [--password-file FILE|-] [--settings FILE]";

// The parsed options; the two optionals stay empty when their option is absent.
struct SyncArguments {
    bool json = false;
    std::optional<std::string> passwordFile;
    std::optional<std::string> settingsName;
};

// Returns the first problem as text, or nothing. A repeated option keeps the last value:
// --settings a --settings b gives b. The value is always the next argument, even when it starts
// with --.
std::optional<std::string> ParseArguments(const Args& args, SyncArguments& parsed) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--password-file" || arg == "--settings") {
            if (i + 1 >= args.size()) return arg + " needs a value";
            (arg == "--settings" ? parsed.settingsName : parsed.passwordFile) = args[++i];
        } else {
            return "unexpected argument '" + arg + "'; " + kUsage;
        }
    }
    return std::nullopt;
}

void WriteOutcomeJson(JsonWriter& json, const CalendarSyncOutcome& outcome) {
    json.BeginObject();
    // A calendar id outside 1 to 99999, or one that is not a number, is written as 0.
    json.Key("id").Integer(ParseIntegerInRange(outcome.calendarId, 1, 99999).value_or(0));
    json.Key("url").String(outcome.url);
    json.Key("ok").Bool(outcome.ok);
    // error is JSON null for a calendar that synced.
    json.Key("error").OptionalString(outcome.ok ? std::nullopt : std::optional<std::string>(outcome.error));
    json.Key("downloaded").Integer(outcome.counts.downloaded);
    json.Key("uploaded").Integer(outcome.counts.uploaded);
    json.Key("deleted").Integer(outcome.counts.deleted);
    json.Key("conflicts").Integer(outcome.counts.conflicts);
    json.Key("conflictEvents").BeginArray();
    for (const std::string& conflict : outcome.conflicts) json.String(conflict);
    json.EndArray();
    json.Key("requests").Integer(outcome.requests);
    json.EndObject();
}

void PrintOutcomeText(const CalendarSyncOutcome& outcome) {
    std::printf("%s\n", SyncCountsLine(outcome).c_str());
    for (const std::string& conflict : outcome.conflicts) std::printf("  conflict: %s\n", conflict.c_str());
}

// Whether any calendar needs a password, which decides whether a secret store problem is worth a
// hint.
bool AnyUserName(const IniFile& settings) {
    for (const CalendarEntry& calendar : ReadCalendars(settings))
        if (!calendar.user.empty()) return true;
    return false;
}

// Today's day number from the local clock, handed to the sync pass.
int Today() { return DayNumber(DecodeDate(SystemClock().LocalNow())); }

}  // namespace

// Everything that can be refused without the network comes first (arguments, settings file,
// password file), so a usage error never starts the network application.
int RunSyncCommand(const Args& args) {
    SyncArguments parsed;
    if (const std::optional<std::string> error = ParseArguments(args, parsed))
        return UsageError(kCommand, *error);
    std::optional<std::string> settingsPath;
    if (parsed.settingsName) {
        settingsPath = NamedSettingsFile(*parsed.settingsName);
        if (!settingsPath) return UsageError(kCommand, UnusableSettingsFileText(*parsed.settingsName));
    }
    if (const std::optional<int> refused = RefuseDanglingSettings(kCommand, parsed.settingsName))
        return *refused;
    std::optional<std::string> given;
    if (parsed.passwordFile) {
        std::string error;
        given = ReadPasswordFile(*parsed.passwordFile, error);
        if (!given) return UsageError(kCommand, error);
    }

    IniFile settings(SettingsPathOrDefault(settingsPath));
    // With no calendars the command succeeds, printing an empty JSON array or a sentence, before
    // any application object is made.
    if (ReadCalendars(settings).empty()) {
        if (parsed.json)
            JsonWriter().BeginArray().EndArray().Print();
        else
            std::printf("Nothing to sync: no calendar is set up (orvanto-cli calendar add URL adds one).\n");
        return 0;
    }

    EnsureNetworkApplication();
    // The password from --password-file, if any, is offered for calendars the store gives no
    // password for.
    PasswordSource passwords(OpenDesktopSecretStore, given);
    std::vector<CalendarSyncOutcome> outcomes;
    // A thrown error ends the run with status 1 before any calendar's result is printed.
    try {
        outcomes = SyncAllCalendars(settings, MakeSyncConnections(settings.FileName(), passwords), Today());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvanto-cli %s: %s\n", kCommand, error.what());
        return 1;
    }

    JsonWriter json;
    // The array is opened in text mode too, but it is printed only with --json.
    json.BeginArray();
    bool allSynced = true;
    for (const CalendarSyncOutcome& outcome : outcomes) {
        if (parsed.json)
            WriteOutcomeJson(json, outcome);
        else
            PrintOutcomeText(outcome);
        // Failures go to standard error after their own line, so with --json standard output stays
        // a single JSON array.
        if (outcome.ok) continue;
        allSynced = false;
        std::fprintf(stderr, "orvanto-cli %s: %s\n", kCommand, SyncFailureLine(outcome).c_str());
    }
    if (parsed.json) json.EndArray().Print();
    // The hint shows only when the store failed, no password file was given and some calendar has
    // a user name, because only then can a password be missing.
    if (passwords.StoreProblem() && !given && AnyUserName(settings))
        std::fprintf(stderr,
                     "orvanto-cli %s: the secret store could not be reached (%s); give the password with "
                     "--password-file\n",
                     kCommand, passwords.StoreProblem()->c_str());
    // Status 1 when any calendar failed, even if others synced.
    return allSynced ? 0 : 1;
}

}  // namespace orvanto::cli::qt_module
