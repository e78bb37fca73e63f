// orvanto-cli add, edit and delete: the records of section "Reminders"
// written from the command line through the same store functions and checks
// as the windows.
//
//   add --date YYYY-MM-DD [RECORD OPTIONS] TEXT
//       the add dialog: its checks, then InsertReminder under the first free
//       key of the day.
//   edit KEY [RECORD OPTIONS] [TEXT]
//       the event list's edit panel: the record opened, the options put into
//       the panel, its commit's checks, then the record replaced by identity.
//   delete KEY
//       the record removed by identity.
//
// Each prints the record's key and its long description (the history log's
// line), tab-separated. A refusal is a message on standard error and status 2.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/reminder_options.h"
#include "cli/stderr_prompt.h"
#include "core/clock.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "core/sound.h"
#include "core/startup.h"
#include "core/time_format.h"
#include "reminders/descriptions.h"
#include "reminders/event_list.h"
#include "reminders/reminder_record.h"
#include "reminders/reminder_store.h"
#include "reminders/utf8_text.h"

namespace orvanto::cli {

namespace {

constexpr const char* kRecordOptions =
    "[--time HH:MM|--no-time] [--type reminder|holiday|bookmark] [--warn DAYS] "
    "[--every N UNIT | --on WHICH WEEKDAY [--in MONTH] | --no-repeat] "
    "[--until YYYY-MM-DD | --times N | --no-limit] [--start YYYY-MM-DD|--no-start] [--settings FILE]";

int DateFormatOf(const IniFile& settings) {
    return ReadSettingInteger(settings, kSettingsSection, "DateFormat", SettingsReader::MainWindow);
}

void PrintRecord(const std::string& key, const std::string& line, const IniFile& settings) {
    std::printf("%s\t%s\n", key.c_str(),
                LongDescription(line, DateFormatOf(settings), SystemTwelveHourClock()).c_str());
}

bool SameKeyText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// The row of the record with the key, in the list as the event list opens it.
std::optional<std::size_t> RowOfKey(const EventList& list, const std::string& key) {
    for (std::size_t row = 0; row < list.entries.size(); ++row) {
        if (SameKeyText(KeyOf(list.entries[row].line), key)) return row;
    }
    return std::nullopt;
}

// The key a record carries in the section now (keys are renumbered by every
// rewrite of the section).
std::string CurrentKeyOf(const IniFile& settings, const std::string& line) {
    for (const std::string& stored : ReadReminderLines(settings)) {
        if (!IsMarkedDeleted(stored) && SameRecord(stored, line)) return std::string(KeyOf(stored));
    }
    return std::string(KeyOf(line));
}

// The add dialog's message: not empty, at most its length, on one line.
std::optional<std::string> CheckAddText(const std::string& text) {
    if (TrimBlanks(text).empty()) return "TEXT must not be empty";
    if (CharacterCount(text) > static_cast<std::size_t>(kEntryMessageLimit))
        return "TEXT must not be longer than " + std::to_string(kEntryMessageLimit) + " characters";
    if (text.find_first_of("\r\n") != std::string::npos) return "TEXT must be one line";
    return std::nullopt;
}

// Applies one change under the settings lock; a record another writer removed
// meanwhile is reported and nothing comes back in its place.
int ApplyChange(const char* command, IniFile& settings, ReminderChange change) {
    change.addOnlyIfRemoved = true;
    const ReminderChangeOutcome outcome = ApplyReminderChanges(settings, {change});
    if (outcome.recordsGone > 0)
        return UsageError(command, "the record was changed or removed by another program; nothing written");
    if (!outcome.fullDays.empty()) return UsageError(command, kTooManyRemindersMessage);
    return 0;
}

// Runs the writing part of a command: a file that cannot be written is status 1.
template <typename Work>
int Writing(const char* command, Work work) {
    try {
        return work();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvanto-cli %s: %s\n", command, error.what());
        return 1;
    }
}

EventList LoadList(const IniFile& settings) {
    return LoadEventList(ReadReminderLines(settings), EventTextStyle{DateFormatOf(settings), false});
}

int CurrentYear() { return DecodeDate(SystemClock().LocalNow()).year; }

}  // namespace

int RunAddCommand(const Args& args) {
    constexpr const char* kCommand = "add";
    ReminderOptions options;
    std::vector<std::string> words;
    if (auto error = ParseReminderOptions(args, options, words)) return UsageError(kCommand, *error);
    if (!options.date || words.size() != 1)
        return UsageError(kCommand, std::string("usage: add --date YYYY-MM-DD ") + kRecordOptions + " TEXT");
    if (auto error = CheckAddText(words[0])) return UsageError(kCommand, *error);
    options.text = words[0];

    // The dialog's choices as it opens: a one-time untimed reminder, warning 0.
    ReminderEntry entry;
    entry.warningText = "0";
    entry.everyText = "1";
    entry.limitDayNumber = 0;
    if (auto error = ApplyReminderOptions(options, EntryWindow::AddDialog, entry))
        return UsageError(kCommand, *error);
    const EntryResult result = ComposeReminderEntry(entry);
    if (!result.Ok()) return UsageError(kCommand, EntryFaultText(result.faultField, result.message));

    return Writing(kCommand, [&] {
        IniFile settings(SettingsPathOrDefault(options.settingsPath));
        StderrPrompt prompt;
        SilentSound sound;
        const SystemClock clock;
        ReminderServices services{prompt, sound, clock};
        // A new settings file gets the calendar's defaults first, as at its first start.
        CreateMissingSettingsFile(settings.FileName(), prompt);
        const int date = DayNumber(entry.year, entry.month, entry.day);
        std::string key;
        // A full day: InsertReminder shows its message on standard error.
        if (!InsertReminder(settings, date, result.value, services, &key)) return 2;
        PrintRecord(key, key + "=" + result.value, settings);
        return 0;
    });
}

int RunEditCommand(const Args& args) {
    constexpr const char* kCommand = "edit";
    ReminderOptions options;
    std::vector<std::string> words;
    if (auto error = ParseReminderOptions(args, options, words)) return UsageError(kCommand, *error);
    if (words.empty() || words.size() > 2)
        return UsageError(kCommand, std::string("usage: edit KEY ") + kRecordOptions + " [TEXT]");
    if (words.size() == 2) options.text = words[1];
    if (!options.ChangesRecord()) return UsageError(kCommand, "nothing to change");
    if (options.text && TrimBlanks(*options.text).empty())
        return UsageError(kCommand, "TEXT must not be empty");

    return Writing(kCommand, [&] {
        IniFile settings(SettingsPathOrDefault(options.settingsPath));
        const EventList list = LoadList(settings);
        const std::optional<std::size_t> row = RowOfKey(list, words[0]);
        if (!row) return UsageError(kCommand, "no record has the key '" + words[0] + "'");

        // The record opened in the panel (24-hour times), the options put in.
        ReminderEntry panel = PanelEntryOf(list.entries[*row].record, CurrentYear(), false);
        if (auto error = ApplyReminderOptions(options, EntryWindow::EventList, panel))
            return UsageError(kCommand, *error);
        const EventCommit commit = CommitEventPanel(panel, list.entries, *row);
        if (!commit.Ok()) return UsageError(kCommand, EntryFaultText(commit.faultField, commit.message));

        const std::string& old = list.entries[*row].line;
        if (!SameRecord(old, commit.line)) {
            if (const int status = ApplyChange(kCommand, settings, {old, {commit.line}, false}))
                return status;
        }
        PrintRecord(CurrentKeyOf(settings, commit.line), commit.line, settings);
        return 0;
    });
}

int RunDeleteCommand(const Args& args) {
    constexpr const char* kCommand = "delete";
    ReminderOptions options;
    std::vector<std::string> words;
    if (auto error = ParseReminderOptions(args, options, words)) return UsageError(kCommand, *error);
    if (words.size() != 1 || options.ChangesRecord())
        return UsageError(kCommand, "usage: delete KEY [--settings FILE]");

    return Writing(kCommand, [&] {
        IniFile settings(SettingsPathOrDefault(options.settingsPath));
        const EventList list = LoadList(settings);
        const std::optional<std::size_t> row = RowOfKey(list, words[0]);
        if (!row) return UsageError(kCommand, "no record has the key '" + words[0] + "'");
        const std::string line = list.entries[*row].line;
        if (const int status = ApplyChange(kCommand, settings, {line, {}, false})) return status;
        PrintRecord(std::string(KeyOf(line)), line, settings);
        return 0;
    });
}

}  // namespace orvanto::cli
