// The calendars the program syncs with, kept in the settings file: section
// "Calendars" holds SyncEvery (minutes between syncs) and Default (the id of
// the calendar that receives new reminders); each calendar has a section
// "Calendar <id>" with its URL, user name, kind and, for a subscription, how
// its events are shown. Passwords are never kept here (the desktop's secret
// store holds them).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ini_file.h"

namespace orvanto {

inline constexpr const char* kCalendarsSection = "Calendars";
inline constexpr const char* kCalendarSectionPrefix = "Calendar ";
inline constexpr int kDefaultSyncEveryMinutes = 15;

enum class CalendarKind {
    kCalDav,        // a CalDAV collection, synced both ways
    kSubscription,  // an .ics file read over http(s) or webcal, read-only
};

enum class SubscriptionShow { kHolidays, kBookmarks };

struct CalendarEntry {
    std::string id;          // the "<id>" of its section: "1", "2", ...
    std::string url;         // as the user gave it (webcal: kept)
    std::string collection;  // the CalDAV collection found from url; empty until found
    std::string user;
    std::string displayName;  // the server's name for it, when it gave one
    CalendarKind kind = CalendarKind::kCalDav;
    SubscriptionShow showAs = SubscriptionShow::kHolidays;
    // The SHA-256 fingerprint (lowercase hex) of a certificate the user chose
    // to trust for this calendar although it does not verify; empty: none.
    std::string trustedCertificate;
};

// Every calendar of the file, in the order of their ids.
std::vector<CalendarEntry> ReadCalendars(const IniFile& settings);

// The calendar with this id or URL (the URL as given or normalised).
std::optional<CalendarEntry> FindCalendar(const IniFile& settings, const std::string& idOrUrl);

// Stores a new calendar under the next free id and gives it back with that
// id. A calendar whose normalised URL is there already is replaced in place
// (it keeps its id).
CalendarEntry AddCalendar(IniFile& settings, CalendarEntry entry);

// Writes an existing calendar's section again (after discovery found its
// collection, or the user trusted a certificate).
void UpdateCalendar(IniFile& settings, const CalendarEntry& entry);

// Removes the calendar's section (and makes no calendar the default when it
// was). False when there is no such calendar.
bool RemoveCalendar(IniFile& settings, const std::string& idOrUrl);

// The id of the calendar that receives new reminders: the one chosen, else
// the first CalDAV calendar, else empty.
std::string DefaultCalendarId(const IniFile& settings);
void SetDefaultCalendar(IniFile& settings, const std::string& id);

// Minutes between two syncs (at least 1).
int SyncEveryMinutes(const IniFile& settings);

// "webcal:" read as "https:", the scheme and host in lower case, a missing
// path read as "/": two ways of writing one URL compare equal.
std::string NormalizeCalendarUrl(const std::string& url);

// Whether plain http may be used without a word: only for loopback hosts
// (127.0.0.0/8, ::1, localhost).
bool IsLoopbackUrl(const std::string& url);

// The account name a password is kept under in the secret store.
std::string SecretKeyFor(const CalendarEntry& entry);

}  // namespace orvanto
