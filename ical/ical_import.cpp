// Reading iCalendar files into reminder records.
#include "ical/ical_import.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "calendar/civil_date.h"
#include "calendar/day_number.h"
#include "calendar/valid_date.h"
#include "calendar/weekday.h"
#include "core/settings_lock.h"
#include "ical/ical_export.h"
#include "ical/ical_series.h"
#include "ical/libical_ownership.h"
#include "reminders/recurrence.h"
#include "reminders/reminder_record.h"
#include "reminders/reminder_store.h"

namespace orvanto {

namespace {

// CheckShape refuses a BEGIN once this many components are already open, and the outer VCALENDAR
// counts as one of them.
constexpr std::size_t kMaxNesting = 8;
// Alarms that fire more whole days before the start than this are reported and not kept.
constexpr int kMaxAlertDays = 99;
// A rule whose INTERVAL lies outside 1 to this value cannot be held, so RepeatOf gives nothing for
// it.
constexpr int kMaxRepeatInterval = 99;
// A COUNT up to this is stored directly as the limit. A larger count is turned into the date of
// its last occurrence.
constexpr int kMaxStoredCount = 99;
// Indexed by weekday number, 0 for Sunday to 6 for Saturday, the same numbering PartsOf gives. It
// is used to rebuild a single-weekday BYDAY rule.
constexpr const char* kWeekdayCodes[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// ---- The file's shape, checked before libical reads it ----------------------

bool IsNameCharacter(char c) {
    // Only ASCII letters, digits and '-' are accepted, so X- names pass and a name ends at the
    // first ';' or ':'.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// This changes ASCII letters only, so the bytes of UTF-8 characters pass through unchanged.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string LineError(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// The name of a content line and whether a ":" (outside quoted parameter
// values) separates it from its value.
bool SplitContentLine(const std::string& line, std::string& name, std::string& value) {
    // The name runs up to the first non-name character. Any ";PARAM=..." part after it is then
    // scanned for the separating colon.
    std::size_t at = 0;
    while (at < line.size() && IsNameCharacter(line[at])) ++at;
    // A line that starts with a blank, ';' or ':' has no name and is not a content line.
    if (at == 0) return false;
    name = Upper(line.substr(0, at));
    bool quoted = false;
    for (; at < line.size(); ++at) {
        // Quotes toggle the state, so the colon inside DESCRIPTION;ALTREP="cid:x":text is skipped
        // and the value starts after the closing quote.
        if (line[at] == '"') quoted = !quoted;
        if (!quoted && line[at] == ':') {
            value = line.substr(at + 1);
            return true;
        }
    }
    // Without an unquoted colon, or with a quote left open, the line is refused.
    return false;
}

// Longer lines than any calendar writes for a title or a rule: a summary is
// cut to this, other long properties (inline attachments) are left out.
constexpr std::size_t kMaxLogicalLine = 64 * 1024;

// Cuts a text to at most `size` bytes without splitting a UTF-8 character.
std::string CutUtf8(const std::string& text, std::size_t size) {
    // A short text comes back whole. Otherwise size is less than text.size(), which keeps
    // text[size] in range.
    if (text.size() <= size) return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    return text.substr(0, size);
}

// Checks the file's shape and gives its content lines unfolded, one per line,
// for the parser; an over-long line is cut or left out with a note.
std::optional<std::string> CheckShape(const std::string& text, std::string& unfolded,
                                      std::vector<std::string>& notes) {
    // A NUL would cut short the C string that is later handed to the parser through c_str(). Its
    // line is one plus the number of newlines before it.
    if (text.find('\0') != std::string::npos) {
        const std::size_t line =
            1 + static_cast<std::size_t>(
                    std::count(text.begin(), text.begin() + static_cast<long>(text.find('\0')), '\n'));
        return LineError(line, "the file holds binary data, not iCalendar text");
    }
    // This is a stack of the open component kinds, uppercased, so each END can be matched against
    // the innermost one.
    std::vector<std::string> open;
    bool sawCalendar = false;
    // This is the content line being gathered from one physical line and its folded continuations.
    // logicalStart is the number of its first physical line.
    std::string logical;
    std::size_t logicalStart = 0;
    std::size_t lineNumber = 0;

    // This runs whenever a new logical line begins, and once more at the end. It checks the
    // finished logical line, appends it to unfolded, and keeps the BEGIN/END stack.
    auto checkLogical = [&]() -> std::optional<std::string> {
        // The logical line is empty on the first call and after a blank line, so blank lines are
        // simply dropped.
        if (logical.empty()) return std::nullopt;
        std::string name;
        std::string value;
        if (!SplitContentLine(logical, name, value))
            return LineError(logicalStart, "expected NAME:VALUE, found \"" + logical.substr(0, 40) + "\"");
        // There are three outcomes: the line is kept whole, cut (SUMMARY and DESCRIPTION only), or
        // dropped with a note. Either way, the nesting checks below still use the parsed name and
        // value.
        if (logical.size() <= kMaxLogicalLine) {
            unfolded += logical + "\n";
        } else if (name == "SUMMARY" || name == "DESCRIPTION") {
            unfolded += CutUtf8(logical, kMaxLogicalLine) + "\n";
            notes.push_back(
                LineError(logicalStart, name + " cut to " + std::to_string(kMaxLogicalLine) + " bytes"));
        } else {
            notes.push_back(
                LineError(logicalStart, name + " of " + std::to_string(logical.size()) + " bytes left out"));
        }
        if (name == "BEGIN") {
            const std::string kind = Upper(value);
            // The first component must be VCALENDAR. After it closes the stack is empty again, so
            // only another VCALENDAR may follow.
            if (open.empty() && kind != "VCALENDAR")
                return LineError(logicalStart, "the file must begin with BEGIN:VCALENDAR");
            if (open.size() >= kMaxNesting) return LineError(logicalStart, "components nested too deeply");
            open.push_back(kind);
            sawCalendar = true;
        } else if (name == "END") {
            // END must name the innermost open kind, compared case-insensitively. For example,
            // BEGIN:VEVENT followed by END:VALARM fails and names BEGIN:VEVENT.
            if (open.empty() || open.back() != Upper(value))
                return LineError(logicalStart,
                                 "END:" + value + " does not close " +
                                     (open.empty() ? std::string("any component") : "BEGIN:" + open.back()));
            open.pop_back();
        } else if (open.empty()) {
            return LineError(logicalStart, "content outside BEGIN:VCALENDAR ... END:VCALENDAR");
        }
        return std::nullopt;
    };

    std::size_t start = 0;
    // Using `<=` together with the break at end == size means the final piece is handled even
    // without a trailing newline. A trailing newline yields one last empty line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Both CRLF and bare LF line endings are accepted.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++lineNumber;
        // A leading space or tab continues the previous logical line. Only that one whitespace
        // character is removed.
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            if (logical.empty()) return LineError(lineNumber, "a folded line with nothing to continue");
            logical += line.substr(1);
        } else {
            // The previous logical line is complete as soon as a line that is not folded appears.
            if (auto error = checkLogical()) return error;
            logical = line;
            logicalStart = lineNumber;
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    // The last logical line has no following line to trigger its check, so it is checked here.
    if (auto error = checkLogical()) return error;
    // An unclosed component is reported at the file's last physical line.
    if (!open.empty()) return LineError(lineNumber, "the file ends inside BEGIN:" + open.back());
    // An empty file, or one holding only blank lines, gets here with nothing opened.
    if (!sawCalendar) return LineError(1, "no BEGIN:VCALENDAR in the file");
    return std::nullopt;
}

// ---- One event ----------------------------------------------------------

struct LocalMoment {
    // The day number from DayNumber. When timed is false the moment is all-day, and hour and
    // minute are left at 0.
    int date = 0;  // DayNumber
    bool timed = false;
    int hour = 0;
    int minute = 0;
};

// Holds the context of one event. Note prefixes each message with the event's title and appends it
// to the reading's notes through the reference, which is why a const method can change them.
struct EventReader {
    icalcomponent* event;
    std::string summary;
    std::vector<std::string>& notes;

    void Note(const std::string& what) const { notes.push_back(summary + ": " + what); }
};

// Returns the value of the first X-property whose name matches. Only the property's name is
// uppercased, so `name` must already be uppercase. It gives "" both when the property is absent
// and when it has no value.
std::string XPropertyText(icalcomponent* component, const char* name) {
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        const char* xName = icalproperty_get_x_name(property);
        if (xName && Upper(xName) == name) {
            const char* value = icalproperty_get_x(property);
            return value ? value : "";
        }
    }
    return "";
}

// One line of text: line breaks and tabs become blanks, blanks at the ends go.
std::string OneLine(std::string text) {
    // Only spaces are trimmed at the ends, after the conversion. Runs of blanks inside the text
    // are kept.
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    // For example, "\tLunch\n" becomes " Lunch " and then "Lunch".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A time of the file as local time: a date stays a date; a time in universal
// time or in a zone is converted through the process's zone; a floating time
// is taken as it is.
std::optional<LocalMoment> ToLocal(icaltimetype time) {
    LocalMoment moment;
    if (icaltime_is_null_time(time)) return std::nullopt;
    // Dates and floating times skip conversion. A time with a zone goes through time_t and
    // localtime_r, so the result follows the process's zone, and seconds are dropped.
    if (!time.is_date && time.zone) {
        const time_t instant = icaltime_as_timet_with_zone(time, time.zone);
        std::tm local{};
        if (!localtime_r(&instant, &local)) return std::nullopt;
        time.year = local.tm_year + 1900;
        time.month = local.tm_mon + 1;
        time.day = local.tm_mday;
        time.hour = local.tm_hour;
        time.minute = local.tm_min;
    }
    // The date, converted or not, must pass IsValidDate. Otherwise the moment is refused.
    if (!IsValidDate(time.day, time.month, time.year)) return std::nullopt;
    moment.date = DayNumber(time.year, time.month, time.day);
    moment.timed = !time.is_date;
    moment.hour = time.hour;
    moment.minute = time.minute;
    return moment;
}

// DTSTART with its zone: the file's VTIMEZONE, else the zone of that name
// on this system; an unknown zone leaves the time as it is written.
icaltimetype StartOf(icalcomponent* event, const EventReader& reader) {
    // A date, or a time whose zone libical has already attached, is returned as it is.
    icaltimetype start = icalcomponent_get_dtstart(event);
    if (start.is_date || start.zone) return start;
    icalproperty* property = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    icalparameter* tzid =
        property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    // Without TZID the time is floating and stays as written.
    if (!tzid) return start;
    const char* name = icalparameter_get_tzid(tzid);
    // This falls back to libical's built-in zone of the TZID name.
    if (icaltimezone* zone = name ? icaltimezone_get_builtin_timezone(name) : nullptr) {
        start.zone = zone;
    } else {
        reader.Note(std::string("unknown time zone ") + (name ? name : "") +
                    ": its time is taken as local time");
    }
    return start;
}

// Gives "YYYY-MM-DD title". The time is not included.
std::string DescriptionOf(const LocalMoment& start, const std::string& summary) {
    const CivilDate date = DateFromDayNumber(start.date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return std::string(text) + " " + summary;
}

// For example, 9:05 gives "0905". An all-day moment gives kNoTime.
std::string TimeField(const LocalMoment& start) {
    if (!start.timed) return std::string(kNoTime);
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", start.hour, start.minute);
    return text;
}

// Every CATEGORIES property is checked, case-insensitively and by substring, so "HOLIDAYS" counts.
// Within one property BOOKMARK wins over HOLIDAY, and the first property that matches decides.
int TypeOf(icalcomponent* event) {
    for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_CATEGORIES_PROPERTY)) {
        const std::string categories =
            Upper(icalproperty_get_categories(property) ? icalproperty_get_categories(property) : "");
        if (categories.find("BOOKMARK") != std::string::npos) return kBookmarkType;
        if (categories.find("HOLIDAY") != std::string::npos) return kHolidayType;
    }
    return kReminderType;
}

// Alert days from the display alarms that fire whole days before the start.
int AlertDaysOf(const EventReader& reader) {
    int alert = 0;
    for (icalcomponent* alarm = icalcomponent_get_first_component(reader.event, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(reader.event, ICAL_VALARM_COMPONENT)) {
        icalproperty* property = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        // An alarm without a TRIGGER is skipped without a note.
        if (!property) continue;
        const struct icaltriggertype trigger = icalproperty_get_trigger(property);
        if (!icaltime_is_null_time(trigger.time)) {
            reader.Note("an alarm at a fixed time cannot be kept");
            continue;
        }
        const int seconds = icaldurationtype_as_int(trigger.duration);
        if (seconds == 0) continue;  // at the start: every timed reminder rings then
        constexpr int kDay = 24 * 60 * 60;
        // For example, TRIGGER:-P2D is -172800 s, an exact multiple of a day, giving 2.
        // TRIGGER:-PT90M is -5400 s and is noted as "90 minutes", as is any trigger after the
        // start.
        if (seconds < 0 && seconds % kDay == 0 && -seconds / kDay <= kMaxAlertDays) {
            alert = std::max(alert, -seconds / kDay);
        } else {
            reader.Note("an alarm " + std::to_string(std::abs(seconds) / 60) +
                        " minutes from the start cannot be kept; the reminder rings at its time");
        }
    }
    return alert;
}

// The record's repeat part as a code, with the limit group; what the format
// cannot hold is reported.
struct RepeatChoice {
    // One of kNoRepeat, kRepeatEvery or kRepeatOnWeekday.
    int kind = kNoRepeat;
    // For kRepeatEvery this is the interval, 1 to 99. For kRepeatOnWeekday it is which weekday of
    // the month: 0 for each, 1 to 4, or 5 for the last.
    int countOrWhich = 0;
    // For kRepeatEvery this is the unit (kYears, kMonths, kWeeks or kDays). For kRepeatOnWeekday
    // it is the weekday, 0 to 6.
    int unitOrWeekday = 0;
    // The month, 1 to 12, of a yearly weekday rule. It is 0 for a monthly one.
    int monthIndex = 0;
    // Stays "0000" unless ApplyLimit stores a count or a limit date.
    std::string limitGroup = "0000";
};

// Gives the type digit, the kind digit and three more characters. A bookmark ignores its repeat
// entirely.
std::string CodeOf(int type, const RepeatChoice& repeat) {
    if (type == kBookmarkType) return "30000";
    std::string code = std::to_string(type) + std::to_string(repeat.kind);
    if (repeat.kind == kRepeatOnWeekday) {
        // The month is one character, so 12 becomes 'C'. The next two fields are single digits.
        code += "0123456789ABC"[repeat.monthIndex];
        code += static_cast<char>('0' + repeat.countOrWhich);
        code += static_cast<char>('0' + repeat.unitOrWeekday);
    } else if (repeat.kind == kRepeatEvery) {
        char digits[4];
        // An interval up to 99 fits the two digits and the buffer.
        std::snprintf(digits, sizeof digits, "%02d", repeat.countOrWhich);
        code += digits;
        code += static_cast<char>('0' + repeat.unitOrWeekday);
    } else {
        code += "000";
    }
    return code;
}

// A flattened view of a libical rule. otherParts marks parts that RepeatOf cannot hold: BYSECOND,
// BYMINUTE, BYHOUR, BYYEARDAY, BYWEEKNO, or a second BYSETPOS.
struct RuleParts {
    struct icalrecurrencetype rule;
    std::vector<std::pair<int, int>> days;  // (weekday 0 Sunday..6, position 0 none, -1 last, 1..)
    std::vector<int> months;
    std::vector<int> monthDays;
    int setPosition = 0;
    bool otherParts = false;
};

RuleParts PartsOf(const struct icalrecurrencetype& rule) {
    RuleParts parts{rule, {}, {}, {}, 0, false};
    // The libical arrays end at ICAL_RECURRENCE_ARRAY_MAX or at their size. libical numbers Sunday
    // as 1, so subtracting 1 gives 0 to 6.
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        parts.days.emplace_back(static_cast<int>(icalrecurrencetype_day_day_of_week(rule.by_day[i])) - 1,
                                icalrecurrencetype_day_position(rule.by_day[i]));
    for (int i = 0; i < ICAL_BY_MONTH_SIZE && rule.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        parts.months.push_back(rule.by_month[i]);
    for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        parts.monthDays.push_back(rule.by_month_day[i]);
    // Only the first BYSETPOS is kept. A second one marks the rule as not holdable.
    if (rule.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX) {
        parts.setPosition = rule.by_set_pos[0];
        if (rule.by_set_pos[1] != ICAL_RECURRENCE_ARRAY_MAX) parts.otherParts = true;
    }
    parts.otherParts =
        parts.otherParts || rule.by_second[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        rule.by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        rule.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX;
    return parts;
}

// Which weekday of the month a position names: 1..4, or 5 for the last.
std::optional<int> WhichOf(int position) {
    // Positions 5 and above, and -2 and below, cannot be held.
    if (position >= 1 && position <= 4) return position;
    if (position == -1) return 5;
    return std::nullopt;
}

// The repeat of one start date and rule, or nothing when the rule cannot be
// held (the caller reports it and imports the first date alone).
std::optional<RepeatChoice> RepeatOf(const RuleParts& parts, const LocalMoment& start, int weekdayOverride) {
    const CivilDate date = DateFromDayNumber(start.date);
    // -1 means the weekday is taken from the start date. The multi-weekday split passes the
    // weekday its start was moved to.
    const int weekday = weekdayOverride >= 0 ? weekdayOverride : WeekdayOf(date.year, date.month, date.day);
    const auto& rule = parts.rule;
    // Unholdable parts and intervals outside 1 to 99 fail first, whichever form would apply.
    if (parts.otherParts || rule.interval < 1 || rule.interval > kMaxRepeatInterval) return std::nullopt;
    RepeatChoice choice;

    // BYMONTHDAY may only name the start's own day, BYMONTH only its month, and BYDAY only its
    // weekday, unpositioned and in a weekly rule. For example, FREQ=MONTHLY;BYMONTHDAY=15 starting
    // on the 15th is every 1 month.
    const bool dayMatchesStart =
        parts.monthDays.empty() || (parts.monthDays.size() == 1 && parts.monthDays[0] == date.day);
    const bool monthMatchesStart =
        parts.months.empty() || (parts.months.size() == 1 && parts.months[0] == date.month);
    const bool plainDays =
        parts.days.empty() || (rule.freq == ICAL_WEEKLY_RECURRENCE && parts.days.size() == 1 &&
                               parts.days[0].first == weekday && parts.days[0].second == 0);
    if (plainDays && dayMatchesStart && monthMatchesStart && parts.setPosition == 0) {
        choice.kind = kRepeatEvery;
        choice.countOrWhich = rule.interval;
        switch (rule.freq) {
        case ICAL_YEARLY_RECURRENCE:
            choice.unitOrWeekday = kYears;
            break;
        case ICAL_MONTHLY_RECURRENCE:
            choice.unitOrWeekday = kMonths;
            break;
        case ICAL_WEEKLY_RECURRENCE:
            choice.unitOrWeekday = kWeeks;
            break;
        case ICAL_DAILY_RECURRENCE:
            choice.unitOrWeekday = kDays;
            break;
        // A sub-daily frequency cannot be held.
        default:
            return std::nullopt;
        }
        return choice;
    }

    // One weekday of the month (every month, or one month a year).
    if (parts.days.size() != 1 || !parts.monthDays.empty() || rule.interval != 1) return std::nullopt;
    const auto [dayWeekday, position] = parts.days[0];
    int monthIndex = 0;
    // A yearly rule needs exactly one BYMONTH. A monthly rule must have none.
    if (rule.freq == ICAL_YEARLY_RECURRENCE) {
        if (parts.months.size() != 1) return std::nullopt;
        monthIndex = parts.months[0];
    } else if (rule.freq != ICAL_MONTHLY_RECURRENCE || !parts.months.empty()) {
        return std::nullopt;
    }
    // A position in BYDAY (2TU) takes precedence over BYSETPOS (BYDAY=TU;BYSETPOS=2). For example,
    // FREQ=MONTHLY;BYDAY=-1FR gives weekday 5, which 5, month 0.
    const int which = position != 0 ? position : parts.setPosition;
    choice.kind = kRepeatOnWeekday;
    choice.unitOrWeekday = dayWeekday;
    choice.monthIndex = monthIndex;
    if (which == 0) {
        choice.countOrWhich = 0;  // every such weekday of the month
    } else if (const auto whichIndex = WhichOf(which)) {
        choice.countOrWhich = *whichIndex;
    } else {
        return std::nullopt;
    }
    return choice;
}

// COUNT and UNTIL as the record's limit group.
void ApplyLimit(const EventReader& reader, const RuleParts& parts, const LocalMoment& start,
                const std::string& rule, RepeatChoice& choice) {
    // COUNT is checked before UNTIL, so UNTIL only matters when there is no positive count.
    const auto& recurrence = parts.rule;
    if (recurrence.count > 0) {
        // COUNT=1 is a single occurrence, so the choice goes back to no repeat with limit "0000".
        if (recurrence.count == 1) {
            choice = RepeatChoice{};
            return;
        }
        // Counts from 2 to 99 are stored by HexGroup. Limit dates are stored as 100 to 0xFFFF, so
        // the two ranges never overlap.
        if (recurrence.count <= kMaxStoredCount) {
            choice.limitGroup = HexGroup(recurrence.count);
            return;
        }
        // More occurrences than a count can hold: the date of the last one.
        const std::vector<int> dates = ExpandRule(rule, start.date, DayNumber(kLastCalendarYear, 12, 31),
                                                  static_cast<std::size_t>(recurrence.count));
        if (!dates.empty() && static_cast<int>(dates.size()) == recurrence.count &&
            dates.back() - kStoredDateOffset >= 100 && dates.back() - kStoredDateOffset <= 0xFFFF) {
            choice.limitGroup = HexGroup(dates.back() - kStoredDateOffset);
            reader.Note("a count of " + std::to_string(recurrence.count) + " became a limit date");
        }
        return;
    }
    if (!icaltime_is_null_time(recurrence.until)) {
        // UNTIL goes through ToLocal, so a UTC end falls on its local date. An end that cannot be
        // converted leaves the repeat unlimited without a note.
        const std::optional<LocalMoment> until = ToLocal(recurrence.until);
        if (!until) return;
        const int stored = until->date - kStoredDateOffset;
        // An end on or after the last calendar day is the same as no end.
        if (until->date >= DayNumber(kLastCalendarYear, 12, 31)) return;
        if (stored >= 100 && stored <= 0xFFFF) {
            choice.limitGroup = HexGroup(stored);
        } else {
            reader.Note("its end date cannot be stored: imported without an end");
        }
    }
}

std::string ValueOf(int type, const RepeatChoice& repeat, int alert, const LocalMoment& start,
                    const std::string& startGroup, const std::string& text) {
    // A bookmark, or a choice with no repeat, gets the empty repeat and the limit "0000". Every
    // caller here passes "0000" as the start group.
    const bool repeats = repeat.kind != kNoRepeat && type != kBookmarkType;
    const std::string limit = repeats ? repeat.limitGroup : "0000";
    return CodeOf(type, repeats ? repeat : RepeatChoice{}) + "," + std::to_string(alert) + "," +
           TimeField(start) + "," + startGroup + limit + "," + text;
}

// The record an event exported by this program carries in X-ORVANTO-RECORD:
// code, alert days, time field, start and limit (the library reads the
// escaped commas back; files of earlier versions have them bare). Fields cut
// short on the way (a server that kept only the first of what it took for
// several values) are no record: the event is read from its standard
// properties instead.
std::optional<ImportedRecord> RecordFromOwnFields(const std::string& fields, const LocalMoment& start,
                                                  const std::string& text) {
    // Exactly three commas, so four fields.
    if (std::count(fields.begin(), fields.end(), ',') != 3) return std::nullopt;
    // The "/0" key part only lets ParseReminder read the line, since AddImportedLines chooses the
    // real key. The parsed text must also equal the title; otherwise the standard properties are
    // used.
    const std::optional<ReminderRecord> record =
        ParseReminder(std::to_string(start.date) + "/0=" + fields + "," + text);
    if (!record || record->text != text) return std::nullopt;
    return ImportedRecord{start.date, fields + "," + text, DescriptionOf(start, text)};
}

void ReadEvent(icalcomponent* event, IcsReading& reading) {
    // The title falls back to the description and then to "(no title)", each flattened to one
    // line. It prefixes every note about this event.
    std::string summary = OneLine(icalcomponent_get_summary(event) ? icalcomponent_get_summary(event) : "");
    if (summary.empty())
        summary = OneLine(icalcomponent_get_description(event) ? icalcomponent_get_description(event) : "");
    if (summary.empty()) summary = "(no title)";
    EventReader reader{event, summary, reading.notes};

    // Continuation events are skipped without a note.
    if (!XPropertyText(event, kContinuationProperty).empty()) return;  // rebuilt from its main event
    if (!XPropertyText(event, kCalculatedHolidayProperty).empty()) {
        reader.Note("a holiday the calendar computes itself: not stored");
        return;
    }
    const std::optional<LocalMoment> start = ToLocal(StartOf(event, reader));
    if (!start) {
        reader.Note("no start date from 1753 to 2078: not imported");
        return;
    }
    // The occurrence is still imported, with its own start.
    if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
        reader.Note("a changed occurrence of a series: imported as an event of its own");

    const std::string ownFields = XPropertyText(event, kRecordProperty);
    // The program's own record is tried first. If it is refused, reading goes on with the standard
    // properties.
    if (!ownFields.empty()) {
        if (auto record = RecordFromOwnFields(ownFields, *start, summary)) {
            reading.records.push_back(*record);
            return;
        }
    }

    const int type = TypeOf(event);
    const int alert = AlertDaysOf(reader);
    icalproperty* ruleProperty = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    // These two vectors run in parallel, one entry per record to emit. By default there is one
    // non-repeating record at the start.
    std::vector<RepeatChoice> repeats{RepeatChoice{}};
    std::vector<LocalMoment> starts{*start};
    if (ruleProperty) {
        const struct icalrecurrencetype rule = icalproperty_get_rrule(ruleProperty);
        const RuleParts parts = PartsOf(rule);
        // The rule's text is used for expansion and in notes.
        const std::string ruleText = TakeIcalText(icalproperty_get_value_as_string_r(ruleProperty));
        if (icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY))
            reader.Note("only its first RRULE is kept");
        if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE ||
            rule.freq == ICAL_HOURLY_RECURRENCE) {
            reader.Note("it repeats more often than daily: imported as one event on its first date");
        } else if (rule.freq == ICAL_WEEKLY_RECURRENCE && parts.days.size() > 1 && !parts.otherParts &&
                   parts.monthDays.empty() && parts.months.empty() &&
                   std::all_of(parts.days.begin(), parts.days.end(),
                               [](auto day) { return day.second == 0; })) {
            // Several weekdays: one weekly record for each, from its first day.
            repeats.clear();
            starts.clear();
            const CivilDate date = DateFromDayNumber(start->date);
            const int startWeekday = WeekdayOf(date.year, date.month, date.day);
            // A count is shared by the weekdays: each record gets its share.
            std::map<int, int> perWeekday;
            if (rule.count > 0) {
                for (int date : ExpandRule(ruleText, start->date, DayNumber(kLastCalendarYear, 12, 31),
                                           static_cast<std::size_t>(rule.count))) {
                    const CivilDate civil = DateFromDayNumber(date);
                    ++perWeekday[WeekdayOf(civil.year, civil.month, civil.day)];
                }
            }
            for (const auto& [weekday, position] : parts.days) {
                LocalMoment first = *start;
                // Moves forward 0 to 6 days to that weekday. For example, Monday (1) to Wednesday
                // (3) is +2, and Monday to Sunday (0) is (0-1+7)%7 = 6.
                first.date += (weekday - startWeekday + 7) % 7;
                RuleParts single = parts;
                single.days = {{weekday, 0}};
                if (rule.count > 0) single.rule.count = perWeekday[weekday];
                // A weekday that gets no share of the count gets no record.
                if (rule.count > 0 && single.rule.count == 0) continue;
                if (auto repeat = RepeatOf(single, first, weekday)) {
                    // This is a one-weekday rule for expanding a count in ApplyLimit. UNTIL is
                    // still read from single.rule.
                    const std::string singleRule = "FREQ=WEEKLY;INTERVAL=" + std::to_string(rule.interval) +
                                                   ";BYDAY=" + kWeekdayCodes[weekday];
                    ApplyLimit(reader, single, first, singleRule, *repeat);
                    repeats.push_back(*repeat);
                    starts.push_back(first);
                }
            }
            reader.Note("a weekly rule on " + std::to_string(parts.days.size()) +
                        " weekdays became one record per weekday");
        } else if (auto repeat = RepeatOf(parts, *start, -1)) {
            ApplyLimit(reader, parts, *start, ruleText, *repeat);
            repeats = {*repeat};
        } else {
            reader.Note("its rule " + ruleText + " cannot be kept: imported as one event on its first date");
        }
        // ValueOf drops a bookmark's repeat anyway. This only reports it.
        if (type == kBookmarkType && repeats.front().kind != kNoRepeat)
            reader.Note("a bookmark does not repeat: imported on its first date");
    }
    if (icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY))
        reader.Note("its exceptions (EXDATE) cannot be kept: the series is imported whole");

    // Each record gets the start group "0000". Its date and time come from its own start.
    for (std::size_t i = 0; i < repeats.size(); ++i)
        reading.records.push_back(ImportedRecord{starts[i].date,
                                                 ValueOf(type, repeats[i], alert, starts[i], "0000", summary),
                                                 DescriptionOf(starts[i], summary)});

    // Extra dates become events of their own.
    for (icalproperty* extra = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); extra;
         extra = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        // Each RDATE becomes a separate non-repeating record with the event's type, alert and
        // title. A date ToLocal cannot convert is skipped silently.
        const struct icaldatetimeperiodtype period = icalproperty_get_rdate(extra);
        const std::optional<LocalMoment> moment = ToLocal(period.time);
        if (!moment) continue;
        reading.records.push_back(
            ImportedRecord{moment->date, ValueOf(type, RepeatChoice{}, alert, *moment, "0000", summary),
                           DescriptionOf(*moment, summary)});
        reader.Note("an extra date (RDATE) became an event of its own");
    }
}

void ReadComponent(icalcomponent* component, IcsReading& reading) {
    // Recursion stops at a VEVENT, so its VALARMs are read only by AlertDaysOf. The depth is
    // bounded by CheckShape's nesting limit.
    if (icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT) {
        ReadEvent(component, reading);
        return;
    }
    for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        ReadComponent(child, reading);
}

// (date, time field, text) of a value: two records with the same are the same event.
using EventIdentity = std::tuple<int, std::string, std::string>;

std::optional<EventIdentity> IdentityOf(int date, const std::string& value) {
    // Gives nothing when the value does not parse as a record.
    const std::optional<ReminderRecord> record = ParseReminder(std::to_string(date) + "/0=" + value);
    if (!record) return std::nullopt;
    return EventIdentity{record->date, record->timeField, record->text};
}

// ---- The day of the import ------------------------------------------------

// A repeating record's occurrence after its own date, nothing when the series
// has ended (its limit reached). Each step counts one occurrence off a count
// limit, as consuming it in the calendar would.
std::optional<ReminderRecord> FollowingOccurrence(const ReminderRecord& record) {
    ReminderRecord stepping = record;
    stepping.alertDays = 0;  // the occurrence itself, not the start of its warning
    const auto next =
        NextOccurrenceOf(stepping, record.timeField, record.date, 0, RescheduleRules::kReminderCheck);
    // The next date must be strictly later. Otherwise the series counts as ended, so stepping
    // always moves forward.
    if (!next || next->date <= record.date) return std::nullopt;
    ReminderRecord following = record;
    following.date = next->date;
    // The limit group comes from the step, so a count limit shrinks with each occurrence.
    following.limitGroup = next->limitGroup;
    return following;
}

// The record's first occurrence on or after today, nothing when its last
// occurrence is before today.
std::optional<ReminderRecord> OccurrenceFrom(ReminderRecord record, int today) {
    // A record already on or after today is kept as it is. A past bookmark, or a past record that
    // does not repeat, has no current occurrence.
    if (record.date >= today) return record;
    if (record.type == kBookmarkType || !record.Repeats()) return std::nullopt;
    // Each step moves strictly later, so the loop ends when today is reached or the series ends.
    while (record.date < today) {
        const std::optional<ReminderRecord> following = FollowingOccurrence(record);
        if (!following) return std::nullopt;
        record = *following;
    }
    return record;
}

std::string ValueOfRecord(const ReminderRecord& record) {
    // Uses the same field layout as ValueOf, with the record's own start and limit groups.
    return record.code + "," + std::to_string(record.alertDays) + "," + record.timeField + "," +
           record.StartAndLimit() + "," + record.text;
}

std::string BookmarkValue(const ReminderRecord& record) {
    // Keeps the start group and the text. The repeat, alert, time and limit are dropped.
    return "30000,0," + std::string(kNoTime) + "," + record.startGroup + "0000," + record.text;
}

std::string DescriptionOfDate(int date, const std::string& text) {
    LocalMoment moment;
    // An all-day moment, so the description shows only the date and the text.
    moment.date = date;
    return DescriptionOf(moment, text);
}

}  // namespace

// A record dated before today that still repeats moves to its first occurrence from today. One
// whose series has ended, or that never repeated, becomes a bookmark at its own date. Records from
// today on, unparseable records and past bookmarks stay unchanged.
IcsReading AsOfImportDay(IcsReading reading, int today) {
    int bookmarks = 0;
    int moved = 0;
    for (ImportedRecord& imported : reading.records) {
        const std::optional<ReminderRecord> record =
            ParseReminder(std::to_string(imported.date) + "/0=" + imported.value);
        if (!record || record->date >= today) continue;
        if (const std::optional<ReminderRecord> current = OccurrenceFrom(*record, today)) {
            imported = ImportedRecord{current->date, ValueOfRecord(*current),
                                      DescriptionOfDate(current->date, current->text)};
            ++moved;
        } else if (record->type != kBookmarkType) {
            // Only the value changes, so the date and the description stay those of the past
            // event.
            imported.value = BookmarkValue(*record);
            ++bookmarks;
        }
    }
    if (bookmarks > 0)
        reading.notes.push_back(std::to_string(bookmarks) +
                                " events that ended before today: imported as bookmarks, without alarms");
    if (moved > 0)
        reading.notes.push_back(std::to_string(moved) +
                                " repeating events that began before today: imported at their next date");
    return reading;
}

IcsReading ReadIcs(const std::string& text) {
    IcsReading reading;
    std::string unfolded;
    // On a shape error the notes are cleared, so the reading carries the error alone.
    if (auto error = CheckShape(text, unfolded, reading.notes)) {
        reading.error = *error;
        reading.notes.clear();
        return reading;
    }
    // The parser gets the checked, unfolded text, not the original.
    IcalComponent root(icalparser_parse_string(unfolded.c_str()));
    if (!root) {
        reading.error = "line 1: the file could not be read as iCalendar";
        return reading;
    }
    ReadComponent(root.get(), reading);
    return reading;
}

IcsImportOutcome AddImportedLines(ReminderLines& lines, const std::vector<ImportedRecord>& records) {
    IcsImportOutcome outcome;
    // Identities of the lines already present. Records added below join the set, so duplicates
    // within one batch are caught too.
    std::set<EventIdentity> present;
    std::map<int, std::set<char>> usedKeys;
    for (const std::string& line : lines) {
        // Keys are read apart from records, so a line whose value does not parse still reserves
        // its sequence character.
        if (const auto key = ParseReminderKey(KeyOf(line))) usedKeys[key->date].insert(key->sequence);
        if (const auto record = ParseReminder(line))
            present.insert({record->date, record->timeField, record->text});
    }
    for (const ImportedRecord& record : records) {
        const std::optional<EventIdentity> identity = IdentityOf(record.date, record.value);
        if (!identity) {
            outcome.notes.push_back(record.description + ": not a record the calendar can hold");
            continue;
        }
        const CivilDate date = DateFromDayNumber(record.date);
        // Identity alone does not check the date range, so dates outside it are refused here.
        if (!IsValidDate(date.day, date.month, date.year)) {
            outcome.notes.push_back(record.description + ": outside the years 1753 to 2078: not imported");
            continue;
        }
        if (!present.insert(*identity).second) {
            outcome.notes.push_back(record.description + ": already present: not added again");
            continue;
        }
        std::set<char>& used = usedKeys[record.date];
        // Takes the first character in kSequenceCharacters order that is not yet used on that
        // date.
        const auto free = std::find_if(kSequenceCharacters.begin(), kSequenceCharacters.end(),
                                       [&](char c) { return !used.count(c); });
        if (free == kSequenceCharacters.end()) {
            outcome.notes.push_back(record.description + ": " + kTooManyRemindersMessage);
            continue;
        }
        used.insert(*free);
        // New lines are appended after the existing ones, keyed "date/char".
        lines.push_back(std::to_string(record.date) + "/" + *free + "=" + record.value);
        outcome.added.push_back(record);
    }
    return outcome;
}

IcsImportOutcome AddImportedRecords(IniFile& settings, const std::vector<ImportedRecord>& records,
                                    bool dryRun) {
    // The section read and the section written are the same: no other writer
    // comes in between.
    std::optional<SettingsLock> lock;
    // The lock is held from the read until the function returns, so the read and the write form
    // one step. A dry run takes no lock and writes nothing.
    if (!dryRun) lock.emplace(settings.FileName());
    ReminderLines lines;
    for (const auto& [key, value] : settings.ReadSectionPairs("Reminders"))
        lines.push_back(key + "=" + value);
    IcsImportOutcome outcome = AddImportedLines(lines, records);
    // When nothing was added the section is not rewritten.
    if (dryRun || outcome.added.empty()) return outcome;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& line : lines)
        pairs.emplace_back(std::string(KeyOf(line)), std::string(ValueOf(line)));
    settings.ReplaceSection("Reminders", pairs);
    return outcome;
}

}  // namespace orvanto
