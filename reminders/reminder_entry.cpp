// ReminderEntry: the add-event dialog's checks and the value it stores.
#include "reminders/reminder_entry.h"

#include <cstdio>
#include <optional>

#include "calendar/day_number.h"
#include "calendar/valid_date.h"
#include "core/decimal_number.h"
#include "reminders/utf8_text.h"

namespace orvanto {

namespace {

// Start and limit dates are stored as their day number minus this base, in four hex digits, so
// only day numbers from 700000 to 700000 + 0xFFFF fit (InGroupRange); for example, day number
// 700100 is stored as "0064".
constexpr int kGroupBase = 700000;
constexpr int kGroupMax = 0xFFFF;
// Maps a month index of 0..12 to one character, so the month takes one position in the code; index
// 10 gives 'A'.
constexpr const char* kMonthCharacters = "0123456789ABC";

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string TwoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

std::string Hex4(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(value));
    return buffer;
}

bool InGroupRange(int dayNumber) {
    return dayNumber - kGroupBase >= 0 && dayNumber - kGroupBase <= kGroupMax;
}

EntryResult Fault(EntryField field, std::string message) {
    EntryResult result;
    result.faultField = field;
    result.message = std::move(message);
    return result;
}

// Text that does not parse as an integer counts as 0, which the range check in
// ComposeReminderEntry then rejects.
int EveryN(const ReminderEntry& entry) { return ParseInteger(Trimmed(entry.everyText)).value_or(0); }

// Alert days: one or two digits, 0..99.
std::optional<std::string> WarningField(const std::string& typed) {
    const std::string text = Trimmed(typed);
    const std::optional<int> days = ParseInteger(text);
    // A sign or a third character is rejected even when the value parses in range, so "+5" and
    // "007" fail while "07" passes.
    if (!days || *days < 0 || *days > 99 || text.size() > 2 || text[0] == '+' || text[0] == '-')
        return std::nullopt;
    return text;
}

}  // namespace

const char* FieldCheckMessage(EntryField field) {
    switch (field) {
    case EntryField::FirstDate:
        return kInvalidDateMessage;
    case EntryField::Every:
        return kEveryOutOfRangeMessage;
    case EntryField::Warning:
        return kWarningOutOfRangeMessage;
    case EntryField::Hour:
    case EntryField::Minute:
        return kInvalidTimeMessage;
    case EntryField::LimitCount:
        return kCountFieldMessage;
    case EntryField::StartDate:
    case EntryField::LimitDate:
    case EntryField::None:
        break;
    }
    return "";
}

// Builds the five-character code from the type digit (typeIndex + 1), the repeat digit and three
// repeat characters. Type 2 always gets repeat 0. Example: typeIndex 0, repeatKind 1, every "3",
// unit 2 gives "1" "1" "03" "2" = "11032".
std::string ReminderCode(const ReminderEntry& entry) {
    const bool bookmark = entry.typeIndex == 2;
    const int repeat = bookmark ? 0 : entry.repeatKind;
    std::string code = std::to_string(entry.typeIndex + 1) + std::to_string(repeat);
    if (repeat == 2) {
        code += kMonthCharacters[entry.monthIndex];
        code += std::to_string(entry.whichIndex);
        code += std::to_string(entry.weekdayIndex);
    } else if (repeat == 1) {
        code += TwoDigits(EveryN(entry)) + std::to_string(entry.unitIndex);
    } else {
        code += "000";
    }
    return code;
}

// Gives "9999" unless the entry is timed and of type 0. In twelve-hour mode 12 AM becomes hour 0
// and 3 PM becomes 15. A fault is only ever set, never cleared, so the caller starts it at None.
std::string ReminderTimeField(const ReminderEntry& entry, EntryField* fault) {
    if (!entry.timed || entry.typeIndex != 0) return "9999";
    int hour = entry.hour;
    if (entry.twelveHour) {
        if (entry.pm && hour != 12) hour += 12;
        if (!entry.pm && hour == 12) hour = 0;
    }
    if (fault) {
        if (hour > 23 || hour < 0)
            *fault = EntryField::Hour;
        else if (entry.minute >= 60 || entry.minute < 0)
            *fault = EntryField::Minute;
    }
    return TwoDigits(hour) + TwoDigits(entry.minute);
}

// The fields are checked in a fixed order and the first fault found is returned; a fault with an
// empty message only marks its field.
EntryResult ComposeReminderEntry(const ReminderEntry& entry) {
    if (!IsValidDate(entry.day, entry.month, entry.year))
        return Fault(EntryField::FirstDate, kInvalidDateMessage);
    const bool repeating = entry.typeIndex != 2 && entry.repeatKind != 0;
    if (entry.typeIndex != 2 && entry.repeatKind == 1) {
        const std::string n = Trimmed(entry.everyText);
        // The string comparison also catches text that starts below '1', such as "0" or "-2",
        // before the numeric range check runs.
        if (n.empty() || n < "1") return Fault(EntryField::Every, "");
        const int every = EveryN(entry);
        if (every < 1 || every > 99) return Fault(EntryField::Every, kEveryOutOfRangeMessage);
    }
    std::optional<std::string> warning = WarningField(entry.warningText);
    // Only type 0 requires valid alert days; any other type silently stores "0".
    if (!warning) {
        if (entry.typeIndex == 0) {
            return Fault(EntryField::Warning,
                         Trimmed(entry.warningText).empty() ? "" : kWarningOutOfRangeMessage);
        }
        warning = "0";
    }
    const std::string code = ReminderCode(entry);

    EntryField timeFault = EntryField::None;
    const std::string time = ReminderTimeField(entry, &timeFault);
    if (timeFault != EntryField::None) return Fault(timeFault, "");

    const int eventDay = DayNumber(entry.year, entry.month, entry.day);
    int start = 0;
    if (entry.useStart) {
        if (!InGroupRange(entry.startDayNumber)) return Fault(EntryField::StartDate, kStartOutOfRangeMessage);
        start = entry.startDayNumber - kGroupBase;
    }
    int limit = 0;
    if (repeating && entry.limitKind == 1) {
        // The limit date must be strictly after the event date. A limit is stored only for
        // repeating entries; otherwise it stays 0.
        if (entry.limitDayNumber <= eventDay) return Fault(EntryField::LimitDate, kLimitNotAfterEventMessage);
        if (!InGroupRange(entry.limitDayNumber))
            return Fault(EntryField::LimitDate, kLimitDateOutOfRangeMessage);
        limit = entry.limitDayNumber - kGroupBase;
    } else if (repeating && entry.limitKind == 2) {
        if (entry.limitCount < 1 || entry.limitCount > 99) {
            return Fault(EntryField::LimitCount, kLimitCountOutOfRangeMessage);
        }
        limit = entry.limitCount;
    }
    EntryResult result;
    // Example value: "11032,5,0930,00640003,Buy milk". The whole string is trimmed, so trailing
    // blanks in the text are dropped.
    result.value =
        Trimmed(code + "," + *warning + "," + time + "," + Hex4(start) + Hex4(limit) + "," + entry.text);
    return result;
}

}  // namespace orvanto
