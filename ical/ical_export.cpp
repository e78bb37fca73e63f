// Writing the iCalendar file with libical.
#include "ical/ical_export.h"

#include <libical/ical.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>

#include "calendar/civil_date.h"
#include "calendar/day_number.h"
#include "calendar/month_length.h"
#include "ical/ical_series.h"
#include "ical/libical_ownership.h"

namespace orvanto {

namespace {

// Written as the PRODID of every exported calendar.
constexpr const char* kProductId = "-//Orvanto//Orvanto 1.0//EN";
// Indexed by record type after AddRecord clamps it to 3, so types 0 and 1 both become Reminder and
// any type above 3 becomes Bookmark.
constexpr const char* kCategoryNames[4] = {"Reminder", "Reminder", "Holiday", "Bookmark"};

// The names of universal time itself (not of a zone that merely keeps
// offset 0 for now, such as Europe/London or Africa/Abidjan).
constexpr std::string_view kUniversalTimeNames[] = {
    "UTC",   "Etc/UTC",   "UCT",   "Etc/UCT",   "Universal", "Etc/Universal",
    "Zulu",  "Etc/Zulu",  "GMT",   "Etc/GMT",   "GMT0",      "Etc/GMT0",
    "GMT+0", "Etc/GMT+0", "GMT-0", "Etc/GMT-0", "Greenwich", "Etc/Greenwich",
};

// An exact, case-sensitive match against the list, so for example lower-case "utc" does not count.
bool IsUniversalTime(const std::string& zoneId) {
    return std::find(std::begin(kUniversalTimeNames), std::end(kUniversalTimeNames), zoneId) !=
           std::end(kUniversalTimeNames);
}

// FNV-1a over the text's bytes from a caller-chosen start: each byte is XORed in, then the hash is
// multiplied by the 64-bit FNV prime, wrapping modulo 2^64.
std::uint64_t Fnv1a(const std::string& text, std::uint64_t seed) {
    std::uint64_t hash = seed;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Always exactly 16 lower-case hex digits, zero-padded, so the buffer holds 16 digits plus the
// terminator.
std::string Hex64(std::uint64_t value) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

// Two hashes of the same content with different seeds are joined into 32 hex digits followed by
// "@orvanto", so the same content always yields the same UID from one export to the next.
std::string StableUid(const std::string& content) {
    return Hex64(Fnv1a(content, 0xcbf29ce484222325ull)) + Hex64(Fnv1a(content, 0x84222325cbf29ce4ull)) +
           "@orvanto";
}

// A date-only value, with is_date set by icaltime_null_date, holding the civil date of the day
// number.
icaltimetype DateOf(int dayNumber) {
    const CivilDate date = DateFromDayNumber(dayNumber);
    icaltimetype value = icaltime_null_date();
    value.year = date.year;
    value.month = date.month;
    value.day = date.day;
    return value;
}

// Clearing is_date turns the date into a date-time with the seconds always 0; no zone is set here,
// because StartOf adds it.
icaltimetype DateTimeOf(int dayNumber, int hour, int minute) {
    icaltimetype value = DateOf(dayNumber);
    value.is_date = 0;
    value.hour = hour;
    value.minute = minute;
    value.second = 0;
    return value;
}

// Reminders and holidays map to their own bits, and every other type, including unknown ones,
// follows the bookmarks bit.
bool TypeWanted(int type, unsigned types) {
    switch (type) {
    case kReminderType:
        return types & kExportReminders;
    case kHolidayType:
        return types & kExportHolidays;
    default:
        return types & kExportBookmarks;
    }
}

// An X- property holding the value as text, with its name set after creation.
icalproperty* XProperty(const char* name, const std::string& value) {
    icalproperty* property = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(property, name);
    return property;
}

// The record's fields are a text value, in which a bare comma parts several
// values: a server that reads them so keeps only the first. The library
// writes the commas bare, so they are escaped here, in the property's line
// (never folded: the fields are short). Readers take the escapes back.
std::string WithRecordCommasEscaped(std::string text) {
    // Matches only the record property at the start of a content line, so the same name inside
    // another value is left alone.
    const std::string start = std::string("\r\n") + kRecordProperty + ":";
    // Each search resumes one past the last match, and the inner loop stops at the line's CR, so
    // only that line is escaped; for example a value "A,3" becomes "A\,3".
    for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
        for (std::size_t i = at + start.size(); i < text.size() && text[i] != '\r'; ++i) {
            if (text[i] != ',') continue;
            // The insertion shifts the comma one place right, so the extra step moves onto it and
            // the loop's own step then passes it, and it is not escaped twice.
            text.insert(i, 1, '\\');
            ++i;
        }
    }
    return text;
}

// A DISPLAY alarm whose relative trigger is parsed from an iCalendar duration, such as PT0S at the
// start or -P3D three days before.
icalcomponent* DisplayAlarm(const std::string& duration, const std::string& text) {
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    // A null time makes the trigger relative, given by the duration rather than an absolute time.
    struct icaltriggertype trigger;
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_string(duration.c_str());
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_property(alarm, icalproperty_new_description(text.c_str()));
    return alarm;
}

// The writer of one file: the calendar, its zone, and the events added.
class CalendarWriter {
public:
    // calendar_ takes ownership of the new VCALENDAR, and everything added to it is freed along
    // with it.
    explicit CalendarWriter(const std::string& timeZoneId) : calendar_(icalcomponent_new_vcalendar()) {
        icalcomponent_add_property(calendar_.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(calendar_.get(), icalproperty_new_prodid(kProductId));
        icalcomponent_add_property(calendar_.get(), icalproperty_new_calscale("GREGORIAN"));
        // There are three outcomes: universal time uses the UTC zone with no zone id, a known zone
        // with a definition gets both a zone and an id, and an empty or unknown id leaves zone_
        // null so times float.
        if (IsUniversalTime(timeZoneId)) {
            // Times in universal time are written as such ("...T093000Z"):
            // a UTC value takes no TZID and needs no VTIMEZONE.
            zone_ = icaltimezone_get_utc_timezone();
        } else if (icaltimezone* zone =
                       timeZoneId.empty() ? nullptr : icaltimezone_get_builtin_timezone(timeZoneId.c_str())) {
            // Every TZID the file names has its VTIMEZONE; a zone without a
            // definition leaves the times floating.
            if (icalcomponent* definition = icaltimezone_get_component(zone)) {
                // zone_ and zoneId_ are set only when a definition exists, so every TZID written
                // later has its VTIMEZONE in the file.
                zone_ = zone;
                zoneId_ = timeZoneId;
                // The zone is named as calendars name it ("Europe/Madrid"),
                // without the library's own prefix.
                icalcomponent* copy = icalcomponent_new_clone(definition);
                // Only the clone is renamed, never the library's own definition.
                if (icalproperty* tzid = icalcomponent_get_first_property(copy, ICAL_TZID_PROPERTY))
                    icalproperty_set_tzid(tzid, timeZoneId.c_str());
                // The calendar takes ownership of the clone.
                icalcomponent_add_component(calendar_.get(), copy);
            }
        }
        // A single UTC DTSTAMP, taken when the writer is made, is shared by all events.
        stamp_ = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    }

    // A record becomes one VEVENT per series segment. The first keeps the record's UID and carries
    // its fields in the record property; each later one gets the hash part with "-2", "-3" and so
    // on before "@orvanto", and points back to the first through the continuation property and
    // RELATED-TO.
    void AddRecord(const ReminderRecord& record) {
        const std::string uid = RecordUid(record);
        const std::vector<SeriesSegment> segments = SeriesOf(record);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            // For a uid "H@orvanto", the second segment is given "H-2@orvanto".
            icalcomponent* event = NewEvent(
                i == 0 ? uid : uid.substr(0, uid.find('@')) + "-" + std::to_string(i + 1) + "@orvanto",
                record.text, kCategoryNames[std::min(record.type, 3)]);
            AddStart(event, record, segments[i]);
            // A segment without a rule is a single occurrence with just a DTSTART.
            if (!segments[i].rule.empty()) AddRule(event, record, segments[i]);
            AddAlarms(event, record);
            if (i == 0) {
                icalcomponent_add_property(event, XProperty(kRecordProperty, RecordFields(record)));
            } else {
                icalcomponent_add_property(event, XProperty(kContinuationProperty, uid));
                icalcomponent_add_property(event, icalproperty_new_relatedto(uid.c_str()));
            }
            // The calendar takes ownership of the event, and each segment adds one to the count.
            icalcomponent_add_component(calendar_.get(), event);
            ++events_;
        }
    }

    // A computed holiday is written as an all-day event whose UID hashes the day number and the
    // name, so the same holiday on the same day keeps its UID across exports.
    void AddCalculatedHoliday(int year, int month, const Holiday& holiday) {
        const int date = DayNumber(year, month, holiday.day);
        icalcomponent* event = NewEvent(StableUid("holiday|" + std::to_string(date) + "|" + holiday.name),
                                        holiday.name, "Holiday");
        icalcomponent_add_property(event, icalproperty_new_dtstart(DateOf(date)));
        icalcomponent_add_property(event, XProperty(kCalculatedHolidayProperty, "TRUE"));
        icalcomponent_add_component(calendar_.get(), event);
        ++events_;
    }

    std::string Text() const {
        // Each call serialises the calendar anew, takes the library's string, and escapes the
        // commas in the record lines.
        return WithRecordCommasEscaped(TakeIcalText(icalcomponent_as_ical_string_r(calendar_.get())));
    }
    int Events() const { return events_; }

private:
    // Sets the properties every event shares; the callers add the start, rule and alarms.
    icalcomponent* NewEvent(const std::string& uid, const std::string& summary, const char* category) {
        icalcomponent* event = icalcomponent_new_vevent();
        icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp_));
        icalcomponent_add_property(event, icalproperty_new_summary(summary.c_str()));
        icalcomponent_add_property(event, icalproperty_new_categories(category));
        return event;
    }

    // A record is timed only when it has a time field holding a valid time; all other records
    // become all-day events.
    static bool Timed(const ReminderRecord& record) { return record.HasTimeField() && record.HasValidTime(); }

    // A timed record starts at its local time in the user's zone.
    icaltimetype StartOf(const ReminderRecord& record, int date) const {
        if (!Timed(record)) return DateOf(date);
        icaltimetype start = DateTimeOf(date, record.hour, record.minute);
        // With no zone the time floats; for universal time zone_ is the UTC zone, so the value is
        // written with a trailing Z.
        if (zone_) start.zone = zone_;
        return start;
    }

    void AddStart(icalcomponent* event, const ReminderRecord& record, const SeriesSegment& segment) const {
        icalproperty* start = icalproperty_new_dtstart(StartOf(record, segment.firstDate));
        // A TZID is added only for a named zone; for universal time zoneId_ stays empty and the
        // value carries the Z itself.
        if (Timed(record) && !zoneId_.empty())
            icalproperty_add_parameter(start, icalparameter_new_tzid(zoneId_.c_str()));
        icalcomponent_add_property(event, start);
    }

    // UNTIL takes the type of DTSTART: a date, or for a zoned time the
    // universal time of the last occurrence.
    std::string UntilOf(const ReminderRecord& record, int lastDate) const {
        // For a zoned time the last occurrence's local time is converted to UTC; a floating time
        // or a date is left as it is.
        icaltimetype until = StartOf(record, lastDate);
        if (!until.is_date && zone_) until = icaltime_convert_to_zone(until, icaltimezone_get_utc_timezone());
        return TakeIcalText(icaltime_as_ical_string_r(until));
    }

    void AddRule(icalcomponent* event, const ReminderRecord& record, const SeriesSegment& segment) const {
        // A positive count bounds the rule with COUNT, and otherwise UNTIL at the segment's last
        // date is used; for example "FREQ=YEARLY" with count 5 becomes "FREQ=YEARLY;COUNT=5".
        const std::string bound = segment.count > 0 ? "COUNT=" + std::to_string(segment.count)
                                                    : "UNTIL=" + UntilOf(record, segment.lastDate);
        const std::string rule = segment.rule + ";" + bound;
        icalcomponent_add_property(event,
                                   icalproperty_new_rrule(icalrecurrencetype_from_string(rule.c_str())));
    }

    static void AddAlarms(icalcomponent* event, const ReminderRecord& record) {
        // A timed reminder gets an alarm at its start, and any record with alert days gets one
        // that many days before (3 gives -P3D), so a timed reminder with alert days gets both
        // alarms.
        if (record.type == kReminderType && Timed(record))
            icalcomponent_add_component(event, DisplayAlarm("PT0S", record.text));
        if (record.alertDays > 0)
            icalcomponent_add_component(
                event, DisplayAlarm("-P" + std::to_string(record.alertDays) + "D", record.text));
    }

    // code, alert days, time field, start and limit: the value without its text.
    static std::string RecordFields(const ReminderRecord& record) {
        // The text is left out because it is already written as the SUMMARY.
        return record.code + "," + std::to_string(record.alertDays) + "," + record.timeField + "," +
               record.StartAndLimit();
    }

    // Owns the calendar; zone_ points at one of libical's own zones and is not owned by the
    // writer.
    IcalComponent calendar_;
    icaltimezone* zone_ = nullptr;
    std::string zoneId_;
    icaltimetype stamp_{};
    // Counts events rather than records, so a record with several segments counts more than once.
    int events_ = 0;
};

// Reads only the first line and strips trailing spaces and CRs; a missing file gives an empty
// string.
std::string FirstLineOf(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

// Rejects names containing ".." or starting with "/" so the name stays a plain zone identifier,
// and accepts it only if it is universal time or known to libical's builtin zones.
bool IsZoneName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name[0] != '/' &&
           (IsUniversalTime(name) || icaltimezone_get_builtin_timezone(name.c_str()) != nullptr);
}

}  // namespace

// Hashes every field that makes up the record, text included, so identical records share a UID and
// any edit changes it.
std::string RecordUid(const ReminderRecord& record) {
    return StableUid(std::to_string(record.date) + "|" + record.code + "|" +
                     std::to_string(record.alertDays) + "|" + record.timeField + "|" +
                     record.StartAndLimit() + "|" + record.text);
}

// Tries TZ (without a leading ':'), then /etc/timezone, then the zoneinfo/ path that
// /etc/localtime links to, and the first valid zone name wins; an empty result means none was
// found, and the export's times then float.
std::string LocalTimeZoneId() {
    if (const char* tz = std::getenv("TZ")) {
        std::string name = tz;
        if (!name.empty() && name[0] == ':') name.erase(0, 1);
        if (IsZoneName(name)) return name;
    }
    const std::string fromFile = FirstLineOf("/etc/timezone");
    if (IsZoneName(fromFile)) return fromFile;
    // One byte is held back because readlink does not add a terminator; the string is built from
    // the returned length instead.
    std::array<char, 512> target{};
    const ssize_t length = ::readlink("/etc/localtime", target.data(), target.size() - 1);
    if (length > 0) {
        const std::string link(target.data(), static_cast<std::size_t>(length));
        const std::size_t at = link.find("zoneinfo/");
        // Adding 9 skips "zoneinfo/", so "/usr/share/zoneinfo/Europe/Madrid" gives
        // "Europe/Madrid".
        if (at != std::string::npos && IsZoneName(link.substr(at + 9))) return link.substr(at + 9);
    }
    return "";
}

// Lines that fail to parse, fall outside fromDate to toDate, or are of an unwanted type are
// skipped; result.records counts the records kept, while result.events counts the events written,
// which can be more.
IcsExport ExportReminders(const ReminderLines& lines, const IcsExportOptions& options) {
    CalendarWriter writer(options.timeZoneId);
    IcsExport result;
    for (const std::string& line : lines) {
        const std::optional<ReminderRecord> record = ParseReminder(line);
        if (!record || record->date < options.fromDate || record->date > options.toDate) continue;
        if (!TypeWanted(record->type, options.types)) continue;
        writer.AddRecord(*record);
        ++result.records;
    }
    // Holidays are computed for every month from fromYear to toYear and then filtered by the same
    // date range, so a wider span of years adds nothing outside that range.
    if (options.withCalculatedHolidays) {
        for (int year = options.fromYear; year <= options.toYear; ++year)
            for (int month = 1; month <= 12; ++month)
                for (const Holiday& holiday : MonthHolidays(year, month, options.holidaySwitches)) {
                    const int date = DayNumber(year, month, holiday.day);
                    if (date >= options.fromDate && date <= options.toDate)
                        writer.AddCalculatedHoliday(year, month, holiday);
                }
    }
    result.text = writer.Text();
    result.events = writer.Events();
    return result;
}

}  // namespace orvanto
