/*
 * Keeps the calendar list in the settings file. Each calendar is a section named by the prefix and
 * a number, read into a CalendarEntry and written back whole from its key pairs. Reading walks the
 * numeric ids in order and drops sections without a URL. Finding, adding and removing all go
 * through that list, matching an id exactly or a URL once both sides are normalised. The shared
 * Calendars section holds the default and the sync interval, and removing a calendar clears a
 * default that named it.
 */
#include "sync/calendar_config.h"

#include <algorithm>
#include <cctype>

namespace orvanto {

namespace {

constexpr const char* kUrlKey = "URL";
constexpr const char* kCollectionKey = "Collection";
constexpr const char* kUserKey = "User";
constexpr const char* kNameKey = "Name";
constexpr const char* kKindKey = "Kind";
constexpr const char* kShowAsKey = "ShowAs";
constexpr const char* kTrustedKey = "TrustedCertificate";
constexpr const char* kSyncEveryKey = "SyncEvery";
constexpr const char* kDefaultKey = "Default";

std::string SectionOf(const std::string& id) { return kCalendarSectionPrefix + id; }

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// One to five digits, so std::stoi in CalendarIds cannot overflow.
bool IsCalendarId(const std::string& id) {
    return !id.empty() && id.size() < 6 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The ids of the file's calendar sections, in numeric order.
std::vector<int> CalendarIds(const IniFile& settings) {
    std::vector<int> ids;
    const std::string prefix = kCalendarSectionPrefix;
    for (const std::string& name : settings.ReadSectionNames()) {
        if (name.size() <= prefix.size() || !std::equal(prefix.begin(), prefix.end(), name.begin())) continue;
        const std::string id = name.substr(prefix.size());
        if (IsCalendarId(id)) ids.push_back(std::stoi(id));
    }
    std::sort(ids.begin(), ids.end());
    // Sorted and unique, so AddCalendar finds the smallest free id in one pass, and two section
    // names that give one number are read once.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

CalendarEntry ReadEntry(const IniFile& settings, const std::string& id) {
    const std::string section = SectionOf(id);
    CalendarEntry entry;
    entry.id = id;
    entry.url = settings.ReadString(section, kUrlKey, "");
    entry.collection = settings.ReadString(section, kCollectionKey, "");
    entry.user = settings.ReadString(section, kUserKey, "");
    entry.displayName = settings.ReadString(section, kNameKey, "");
    // Only "subscription", in any case, makes a subscription, and only "bookmarks" makes
    // bookmarks; anything else, or no value, gives the default.
    entry.kind = Lower(settings.ReadString(section, kKindKey, "caldav")) == "subscription"
                     ? CalendarKind::kSubscription
                     : CalendarKind::kCalDav;
    entry.showAs = Lower(settings.ReadString(section, kShowAsKey, "holidays")) == "bookmarks"
                       ? SubscriptionShow::kBookmarks
                       : SubscriptionShow::kHolidays;
    entry.trustedCertificate = settings.ReadString(section, kTrustedKey, "");
    return entry;
}

std::vector<std::pair<std::string, std::string>> PairsOf(const CalendarEntry& entry) {
    // URL and Kind are always written and the rest only when set, with ShowAs only for a
    // subscription, so ReadEntry's defaults fill the gaps; the id is the section's name, not a
    // key.
    std::vector<std::pair<std::string, std::string>> pairs = {
        {kUrlKey, entry.url},
        {kKindKey, entry.kind == CalendarKind::kSubscription ? "subscription" : "caldav"},
    };
    if (!entry.collection.empty()) pairs.emplace_back(kCollectionKey, entry.collection);
    if (!entry.user.empty()) pairs.emplace_back(kUserKey, entry.user);
    if (!entry.displayName.empty()) pairs.emplace_back(kNameKey, entry.displayName);
    if (entry.kind == CalendarKind::kSubscription) {
        pairs.emplace_back(kShowAsKey,
                           entry.showAs == SubscriptionShow::kBookmarks ? "bookmarks" : "holidays");
    }
    if (!entry.trustedCertificate.empty()) pairs.emplace_back(kTrustedKey, entry.trustedCertificate);
    return pairs;
}

}  // namespace

std::vector<CalendarEntry> ReadCalendars(const IniFile& settings) {
    std::vector<CalendarEntry> entries;
    for (const int id : CalendarIds(settings)) {
        CalendarEntry entry = ReadEntry(settings, std::to_string(id));
        if (!entry.url.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<CalendarEntry> FindCalendar(const IniFile& settings, const std::string& idOrUrl) {
    const std::string url = NormalizeCalendarUrl(idOrUrl);
    for (CalendarEntry& entry : ReadCalendars(settings)) {
        // The first match in id order wins; an id must match as written, a URL after both sides
        // are normalised.
        if (entry.id == idOrUrl || NormalizeCalendarUrl(entry.url) == url) return std::move(entry);
    }
    return std::nullopt;
}

CalendarEntry AddCalendar(IniFile& settings, CalendarEntry entry) {
    // A URL that is there already rewrites that calendar under its old id instead of adding a
    // second one.
    if (const auto existing = FindCalendar(settings, entry.url)) {
        entry.id = existing->id;
    } else {
        // The smallest unused id: with ids 1, 2, 4 it steps 1, 2, 3 and stays at 3, since 4 is not
        // 3.
        int id = 1;
        for (const int used : CalendarIds(settings)) {
            if (used == id) ++id;
        }
        entry.id = std::to_string(id);
    }
    UpdateCalendar(settings, entry);
    return entry;
}

void UpdateCalendar(IniFile& settings, const CalendarEntry& entry) {
    // An entry without a valid id is not written at all.
    if (!IsCalendarId(entry.id)) return;
    settings.ReplaceSection(SectionOf(entry.id), PairsOf(entry));
}

bool RemoveCalendar(IniFile& settings, const std::string& idOrUrl) {
    const auto entry = FindCalendar(settings, idOrUrl);
    if (!entry) return false;
    settings.EraseSection(SectionOf(entry->id));
    if (settings.ReadString(kCalendarsSection, kDefaultKey, "") == entry->id) {
        settings.DeleteKey(kCalendarsSection, kDefaultKey);
    }
    return true;
}

std::string DefaultCalendarId(const IniFile& settings) {
    const std::vector<CalendarEntry> entries = ReadCalendars(settings);
    const std::string chosen = settings.ReadString(kCalendarsSection, kDefaultKey, "");
    // The chosen id counts only while it names an existing CalDAV calendar, so a subscription is
    // never the default.
    for (const CalendarEntry& entry : entries) {
        if (entry.id == chosen && entry.kind == CalendarKind::kCalDav) return entry.id;
    }
    for (const CalendarEntry& entry : entries) {
        if (entry.kind == CalendarKind::kCalDav) return entry.id;
    }
    return {};
}

void SetDefaultCalendar(IniFile& settings, const std::string& id) {
    settings.WriteString(kCalendarsSection, kDefaultKey, id);
}

int SyncEveryMinutes(const IniFile& settings) {
    // A stored 0 or a negative value gives 1.
    return std::max(1, settings.ReadInteger(kCalendarsSection, kSyncEveryKey, kDefaultSyncEveryMinutes));
}

std::string NormalizeCalendarUrl(const std::string& url) {
    std::string text = url;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(0, 1);
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos) return text;
    std::string scheme = Lower(text.substr(0, schemeEnd));
    if (scheme == "webcal") scheme = "https";
    if (scheme == "webcals") scheme = "https";
    const std::size_t hostStart = schemeEnd + 3;
    std::size_t pathStart = text.find('/', hostStart);
    if (pathStart == std::string::npos) pathStart = text.size();
    const std::string host = Lower(text.substr(hostStart, pathStart - hostStart));
    std::string path = text.substr(pathStart);
    if (path.empty()) path = "/";
    return scheme + "://" + host + path;
}

bool IsLoopbackUrl(const std::string& url) {
    const std::string normal = NormalizeCalendarUrl(url);
    const std::size_t hostStart = normal.find("://");
    if (hostStart == std::string::npos) return false;
    std::string host = normal.substr(hostStart + 3, normal.find('/', hostStart + 3) - hostStart - 3);
    // The user name runs up to the last "@". An IPv6 literal counts only as [::1], and it is
    // checked before the port is cut because its colons are not a port.
    if (const std::size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    if (host.starts_with("[")) return host.starts_with("[::1]");
    if (const std::size_t colon = host.find(':'); colon != std::string::npos) host.erase(colon);
    const bool dottedNumbers = std::all_of(host.begin(), host.end(),
                                           [](unsigned char c) { return std::isdigit(c) != 0 || c == '.'; });
    return host == "localhost" || (host.starts_with("127.") && dottedNumbers);
}

// A webcal URL and an https URL of one calendar, or two spellings of its host, share one stored
// password.
std::string SecretKeyFor(const CalendarEntry& entry) {
    return entry.user + "@" + NormalizeCalendarUrl(entry.url);
}

}  // namespace orvanto
