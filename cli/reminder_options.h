// The options of "add" and "edit" that describe a record: its date, time,
// type, warning, repetition, limit, start date and text, read from the
// command line and put into the add dialog's or the event list panel's
// choices (ReminderEntry), whose checks then decide as in the windows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "reminders/reminder_entry.h"

namespace orvanto::cli {

struct ReminderOptions {
    std::optional<std::string> settingsPath;
    std::optional<std::string> date;  // "YYYY-MM-DD"
    bool dateShapeOk = true;          // four, two and two digits
    std::optional<int> hour, minute;  // --time HH:MM
    bool noTime = false;
    std::optional<int> typeIndex;        // 0 reminder, 1 holiday, 2 bookmark
    std::optional<std::string> warning;  // as typed
    std::optional<std::string> every;    // N as typed
    int unitIndex = 0;
    std::optional<int> whichIndex;  // --on WHICH WEEKDAY
    int weekdayIndex = 0;
    std::optional<int> monthIndex;  // --in MONTH: 0 every month, 1..12
    bool noRepeat = false;
    std::optional<int> limitDayNumber;  // --until
    std::optional<int> limitCount;      // --times
    bool noLimit = false;
    std::optional<int> startDayNumber;  // --start
    bool noStart = false;
    std::optional<std::string> text;

    // Whether anything about the record was given (the settings file aside).
    bool ChangesRecord() const;
};

// Reads the options; `positional` receives the words that are no option
// (the text for add, the key and the text for edit). A wrong option is a
// message for a usage error.
std::optional<std::string> ParseReminderOptions(const Args& args, ReminderOptions& options,
                                                std::vector<std::string>& positional);

// Which choices a window offers for the record's type and repetition.
enum class EntryWindow { AddDialog, EventList };

// Puts the options into the choices (those not given stay as they are). An
// option the window does not offer for the record's type or repetition (a
// time on a holiday in the add dialog, a start date on a bookmark, a limit
// without a repetition, a repeating bookmark) is a message for a usage error.
std::optional<std::string> ApplyReminderOptions(const ReminderOptions& options, EntryWindow window,
                                                ReminderEntry& entry);

// The message for a refused entry: the check's own message, or the field's
// own check for a refusal the window only beeps at.
std::string EntryFaultText(EntryField field, const std::string& message);

}  // namespace orvanto::cli
