// The record options of "add" and "edit".
#include "cli/reminder_options.h"

#include <array>
#include <charconv>
#include <string_view>

#include "calendar/day_number.h"
#include "cli/cli_arguments.h"
#include "cli/settings_option.h"
#include "core/decimal_number.h"

namespace orvanto::cli {

namespace {

// Lists of words and the index each stands for, as the windows' lists order them.
constexpr std::array<std::string_view, 3> kTypeWords = {"reminder", "holiday", "bookmark"};
constexpr std::array<std::string_view, 4> kUnitWords = {"years", "months", "weeks", "days"};
constexpr std::array<std::string_view, 6> kWhichWords = {"all", "first", "second", "third", "fourth", "last"};
// Sunday is index 0 and Saturday 6.
constexpr std::array<std::string_view, 7> kWeekdayWords = {"sunday",   "monday", "tuesday", "wednesday",
                                                           "thursday", "friday", "saturday"};
// Index 0 is "every", so each month's index equals its number: --in march and --in 3 both give 3.
constexpr std::array<std::string_view, 13> kMonthWords = {
    "every", "january", "february",  "march",   "april",    "may",     "june",
    "july",  "august",  "september", "october", "november", "december"};

// Only ASCII letters are folded; other bytes stay as they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The index of the word in the list: the whole word, or (for units) the word
// without its final "s", or the first three letters of weekdays and months.
template <std::size_t N>
std::optional<int> WordIndex(const std::array<std::string_view, N>& words, std::string_view text,
                             bool singularToo = false, bool threeLetters = false) {
    // Case is ignored. With singularToo, "week" matches "weeks" (2); with threeLetters, "wed"
    // matches "wednesday" (3), and "may" matches as a whole word anyway.
    const std::string word = Lower(text);
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view candidate = words[i];
        if (word == candidate) return static_cast<int>(i);
        if (singularToo && word == candidate.substr(0, candidate.size() - 1)) return static_cast<int>(i);
        if (threeLetters && word.size() == 3 && word == candidate.substr(0, 3)) return static_cast<int>(i);
    }
    return std::nullopt;
}

// An empty text is not digits, so "9:" or ":05" fail.
bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// "HH:MM" with one or two digits each, 24-hour; the values are checked as
// the window checks them.
bool ParseClockTime(const std::string& text, int& hour, int& minute) {
    // The colon must be at position 1 or 2, so the hour has one or two digits: "9:05" gives hour 9
    // and minute 5. Only the shape is checked here; "25:70" is accepted too.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 2) return false;
    const std::string_view h = std::string_view(text).substr(0, colon);
    const std::string_view m = std::string_view(text).substr(colon + 1);
    if (!IsDigits(h) || !IsDigits(m) || m.size() > 2) return false;
    std::from_chars(h.data(), h.data() + h.size(), hour);
    std::from_chars(m.data(), m.data() + m.size(), minute);
    return true;
}

std::optional<int> DayNumberOfIso(const std::string& text) {
    const std::optional<CivilDate> date = ParseIsoDate(text);
    if (!date) return std::nullopt;
    return DayNumber(*date);
}

// Options that take exactly one value. --every and --on take two and are handled before this list
// is consulted.
bool TakesOneValue(const std::string& option) {
    for (const char* name :
         {"--settings", "--date", "--time", "--type", "--warn", "--in", "--until", "--times", "--start"})
        if (option == name) return true;
    return false;
}

constexpr const char* kDateShape = " takes a date YYYY-MM-DD of 1753 to 2078";

// Reads one option with its values at args[i]; i moves past them.
std::optional<std::string> ParseOption(const Args& args, std::size_t& i, ReminderOptions& o) {
    const std::string& option = args[i];
    // need(n) is true when n more arguments follow position i: with i at 3 and six arguments,
    // need(2) holds because index 5 exists.
    const auto need = [&](std::size_t count) { return i + count < args.size(); };
    if (option == "--no-time") {
        o.noTime = true;
    } else if (option == "--no-repeat") {
        o.noRepeat = true;
    } else if (option == "--no-limit") {
        o.noLimit = true;
    } else if (option == "--no-start") {
        o.noStart = true;
    } else if (option == "--every") {
        if (!need(2)) return "--every needs a number and years, months, weeks or days";
        // The count is kept as text, unchecked here; only the unit is matched now, so "Month"
        // gives 1.
        o.every = args[i + 1];
        const auto unit = WordIndex(kUnitWords, args[i + 2], true);
        if (!unit)
            return "--every takes a number and years, months, weeks or days, not '" + args[i + 2] + "'";
        o.unitIndex = *unit;
        // Moving i by two here and by one in the caller's loop skips both values.
        i += 2;
    } else if (option == "--on") {
        if (!need(2)) return "--on needs first, second, third, fourth, last or all and a weekday";
        const auto which = WordIndex(kWhichWords, args[i + 1]);
        if (!which) return "--on takes first, second, third, fourth, last or all, not '" + args[i + 1] + "'";
        const auto weekday = WordIndex(kWeekdayWords, args[i + 2], false, true);
        if (!weekday) return "--on takes a weekday Sunday to Saturday, not '" + args[i + 2] + "'";
        // whichIndex is an optional, so "all" (index 0) still counts as given in the exclusion and
        // change checks.
        o.whichIndex = which;
        o.weekdayIndex = *weekday;
        i += 2;
    } else if (!TakesOneValue(option)) {
        return "unexpected argument '" + option + "'";
    } else if (!need(1)) {
        return option + " needs a value";
    } else {
        // The pre-increment consumes the value, so the caller's loop resumes after it.
        const std::string& value = args[++i];
        if (option == "--settings") {
            o.settingsPath = NamedSettingsFile(value);
            if (!o.settingsPath) return UnusableSettingsFileText(value);
        } else if (option == "--date") {
            // A date of the right shape that does not exist is the window's "Invalid Date".
            o.date = value;
            // Ten characters, with dashes at positions 4 and 7 and digits elsewhere; "2024-3-05"
            // fails on its length.
            o.dateShapeOk = value.size() == 10 && value[4] == '-' && value[7] == '-' &&
                            IsDigits(std::string_view(value).substr(0, 4)) &&
                            IsDigits(std::string_view(value).substr(5, 2)) &&
                            IsDigits(std::string_view(value).substr(8, 2));
            if (!o.dateShapeOk) return std::string("--date") + kDateShape + ", not '" + value + "'";
        } else if (option == "--time") {
            int hour = 0, minute = 0;
            if (!ParseClockTime(value, hour, minute))
                return "--time takes a time HH:MM (24-hour), not '" + value + "'";
            o.hour = hour;
            o.minute = minute;
        } else if (option == "--type") {
            o.typeIndex = WordIndex(kTypeWords, value);
            if (!o.typeIndex) return "--type takes reminder, holiday or bookmark, not '" + value + "'";
        } else if (option == "--warn") {
            o.warning = value;
        } else if (option == "--in") {
            // Takes a name, its three letters, or a number from 1 to 12. "every" gives 0, while
            // "0" is out of range and refused.
            std::optional<int> month = WordIndex(kMonthWords, value, false, true);
            if (!month) month = ParseIntegerInRange(value, 1, 12);
            if (!month)
                return "--in takes a month January to December (or 1 to 12) or every, not '" + value + "'";
            o.monthIndex = month;
        } else if (option == "--until") {
            o.limitDayNumber = DayNumberOfIso(value);
            if (!o.limitDayNumber) return std::string("--until") + kDateShape + ", not '" + value + "'";
        } else if (option == "--times") {
            // Any integer ParseInteger accepts is taken; its range is not checked here.
            o.limitCount = ParseInteger(value);
            if (!o.limitCount) return "--times takes a count, not '" + value + "'";
        } else {
            // The remaining one-value option is --start.
            o.startDayNumber = DayNumberOfIso(value);
            if (!o.startDayNumber) return std::string("--start") + kDateShape + ", not '" + value + "'";
        }
    }
    return std::nullopt;
}

std::optional<std::string> CheckExclusions(const ReminderOptions& o) {
    // Each group allows at most one choice. Giving none is allowed and leaves the entry's own
    // value.
    const int repeats = (o.every ? 1 : 0) + (o.whichIndex ? 1 : 0) + (o.noRepeat ? 1 : 0);
    if (repeats > 1) return "give one of --every, --on and --no-repeat";
    if ((o.limitDayNumber ? 1 : 0) + (o.limitCount ? 1 : 0) + (o.noLimit ? 1 : 0) > 1)
        return "give one of --until, --times and --no-limit";
    if (o.hour && o.noTime) return "give either --time or --no-time";
    if (o.startDayNumber && o.noStart) return "give either --start or --no-start";
    return std::nullopt;
}

}  // namespace

// The settings path is not in this list, so --settings alone changes nothing: edit refuses it and
// delete accepts it.
bool ReminderOptions::ChangesRecord() const {
    return date || hour || noTime || typeIndex || warning || every || whichIndex || monthIndex || noRepeat ||
           limitDayNumber || limitCount || noLimit || startDayNumber || noStart || text;
}

std::optional<std::string> ParseReminderOptions(const Args& args, ReminderOptions& options,
                                                std::vector<std::string>& positional) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Everything after -- is positional, so a TEXT that begins with -- can still be given.
        if (args[i] == "--") {
            positional.insert(positional.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              args.end());
            break;
        }
        // Only words starting with two dashes are options; "-" and "-5" are positional words.
        if (args[i].size() > 1 && args[i][0] == '-' && args[i][1] == '-') {
            if (auto error = ParseOption(args, i, options)) return error;
        } else {
            positional.push_back(args[i]);
        }
    }
    // Conflicting options are reported only after every argument has been parsed.
    return CheckExclusions(options);
}

std::optional<std::string> ApplyReminderOptions(const ReminderOptions& o, EntryWindow window,
                                                ReminderEntry& entry) {
    if (o.date) {
        // The date passed the shape check in ParseOption, so each std::stoi call sees only digits;
        // a day such as 30 in February is not refused here.
        entry.year = std::stoi(o.date->substr(0, 4));
        entry.month = std::stoi(o.date->substr(5, 2));
        entry.day = std::stoi(o.date->substr(8, 2));
    }
    if (o.typeIndex) entry.typeIndex = *o.typeIndex;
    // Type indexes follow kTypeWords, 0 reminder and 2 bookmark; the type is the option's, or else
    // the entry's own.
    const bool reminder = entry.typeIndex == 0;
    const bool bookmark = entry.typeIndex == 2;

    // The add dialog times reminders only; the event list keeps a time for any type.
    if (o.hour && !reminder && window == EntryWindow::AddDialog) return "--time is for reminders only";
    if (o.hour) {
        entry.timed = true;
        entry.hour = *o.hour;
        entry.minute = *o.minute;
        // --time is 24-hour, so the entry's afternoon flag is cleared.
        entry.pm = false;
    }
    if (o.noTime) entry.timed = false;
    // The add dialog drops the time of a holiday or bookmark even without --no-time.
    if (window == EntryWindow::AddDialog && !reminder) entry.timed = false;

    // Warning and start date are the reminders' only.
    if (o.warning && !reminder) return "--warn is for reminders only";
    if (o.warning) entry.warningText = *o.warning;
    // A disabled warning field: the dialog keeps its "0", the event list reads it as empty.
    if (!reminder && window == EntryWindow::AddDialog) entry.warningText.assign(1, '0');
    if (!reminder && window == EntryWindow::EventList) entry.warningText.clear();
    if (o.startDayNumber && !reminder) return "--start is for reminders only";
    if (o.startDayNumber) {
        entry.useStart = true;
        entry.startDayNumber = *o.startDayNumber;
    }
    // A start date survives only for a reminder without --no-start.
    if (o.noStart || !reminder) entry.useStart = false;

    // Bookmarks never repeat; a limit needs a repetition.
    if (bookmark && (o.every || o.whichIndex || o.monthIndex)) return "a bookmark does not repeat";
    // A bookmark's repetition is cleared even when the record had one.
    if (o.noRepeat || bookmark) entry.repeatKind = 0;
    if (o.every) {
        entry.repeatKind = 1;
        entry.everyText = *o.every;
        entry.unitIndex = o.unitIndex;
    }
    // The month is reset here before --in below sets it, so --on together with --in always ends
    // with the given month.
    if (o.whichIndex) {
        // Without --in the month is the record's own, every month for a new one.
        if (entry.repeatKind != 2) entry.monthIndex = 0;
        entry.repeatKind = 2;
        entry.whichIndex = *o.whichIndex;
        entry.weekdayIndex = o.weekdayIndex;
    }
    if (o.monthIndex) {
        // This check sees repeatKind after --on was applied, so --in alone works on a record that
        // already repeats by weekday.
        if (entry.repeatKind != 2) return "--in goes with --on";
        entry.monthIndex = *o.monthIndex;
    }
    // The limit is checked against the repetition left by the repeat options above, so --no-repeat
    // together with --times is refused.
    if ((o.limitDayNumber || o.limitCount) && entry.repeatKind == 0)
        return "--until and --times need a repetition (--every or --on)";
    if (o.limitDayNumber) {
        entry.limitKind = 1;
        entry.limitDayNumber = *o.limitDayNumber;
    }
    if (o.limitCount) {
        entry.limitKind = 2;
        entry.limitCount = *o.limitCount;
    }
    // Without a repetition, any limit is dropped, including the record's own.
    if (o.noLimit || entry.repeatKind == 0) entry.limitKind = 0;
    if (o.text) entry.text = *o.text;
    return std::nullopt;
}

std::string EntryFaultText(EntryField field, const std::string& message) {
    // An empty message gives the field's standard text.
    return message.empty() ? FieldCheckMessage(field) : message;
}

}  // namespace orvanto::cli
