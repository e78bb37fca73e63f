/*
 * Checks and texts for setting up a calendar. The checks look only at the entry's fields and the
 * URL's text; the texts turn discovery results and a feed fetch into sentences for the user.
 */
#include "sync/calendar_setup.h"

#include <algorithm>
#include <cctype>

namespace orvanto {

namespace {

std::string Trimmed(const std::string& text) {
    const auto first =
        std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    const auto last =
        std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); });
    // When the text is all whitespace the two searches cross, first lies past last.base(), and the
    // result is empty.
    return first < last.base() ? std::string(first, last.base()) : std::string();
}

// The scheme of a URL in lower case, empty without "://".
std::string SchemeOf(const std::string& url) {
    const std::size_t end = url.find("://");
    if (end == std::string::npos) return {};
    std::string scheme = url.substr(0, end);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

bool HasHost(const std::string& url) {
    const std::size_t start = url.find("://");
    if (start == std::string::npos) return false;
    const std::size_t end = url.find('/', start + 3);
    return (end == std::string::npos ? url.size() : end) > start + 3;
}

}  // namespace

std::optional<std::string> CheckNewCalendar(const CalendarEntry& entry) {
    // The checks run in this order and only the first failure is told. The URL is trimmed first,
    // so surrounding spaces are not an error.
    const std::string url = Trimmed(entry.url);
    if (url.empty()) return "Please enter the URL of the calendar.";
    const std::string scheme = SchemeOf(url);
    const bool known = scheme == "http" || scheme == "https" || scheme == "webcal" || scheme == "webcals";
    if (!known || !HasHost(url))
        return "The URL must begin with https://, http:// or webcal:// and a server name.";
    // Both webcal spellings count, as in NormalizeCalendarUrl.
    const bool webcal = scheme == "webcal" || scheme == "webcals";
    if (entry.kind == CalendarKind::kCalDav && webcal)
        return "A webcal:// URL is a subscription: choose a subscription as its kind.";
    if (entry.kind == CalendarKind::kCalDav && Trimmed(entry.user).empty())
        return "Please enter the user name of the calendar's account.";
    return std::nullopt;
}

bool LoginTravelsUnencrypted(const std::string& url, bool withLogin) {
    // Only plain http counts, since NormalizeCalendarUrl reads a webcal URL as https; loopback
    // hosts are exempt.
    return withLogin && SchemeOf(Trimmed(url)) == "http" && !IsLoopbackUrl(url);
}

std::string FingerprintText(const std::string& hex) {
    std::string text;
    for (std::size_t i = 0; i < hex.size(); ++i) {
        // A colon goes before every pair but the first: "ab12cd" gives "AB:12:CD", and an odd last
        // digit stands alone.
        if (i > 0 && i % 2 == 0) text += ':';
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(hex[i])));
    }
    return text;
}

std::optional<DiscoveredCalendar> ChooseCollection(const std::vector<DiscoveredCalendar>& found) {
    // The first collection, in the order given, that holds events; collections of tasks or notes
    // only are passed over.
    const auto events = std::find_if(found.begin(), found.end(), [](const DiscoveredCalendar& calendar) {
        return calendar.supportsEvents;
    });
    if (events == found.end()) return std::nullopt;
    return *events;
}

std::string DiscoveryText(const std::vector<DiscoveredCalendar>& found) {
    if (found.empty()) return "The server answered, but there is no calendar at this URL.";
    std::string text = found.size() == 1
                           ? std::string("The server has 1 calendar here:")
                           : "The server has " + std::to_string(found.size()) + " calendars here:";
    for (const DiscoveredCalendar& calendar : found) {
        text += "\n";
        text += calendar.displayName.empty() ? "(no name)" : calendar.displayName;
        text += "  " + calendar.url;
        if (!calendar.supportsEvents) text += "  (no events: tasks or notes only)";
    }
    return text;
}

int CountEvents(const std::string& icalendar) {
    int count = 0;
    // Counts every occurrence of the text, in the case written, searching again one byte past each
    // match.
    for (std::size_t at = icalendar.find("BEGIN:VEVENT"); at != std::string::npos;
         at = icalendar.find("BEGIN:VEVENT", at + 1)) {
        ++count;
    }
    return count;
}

bool FeedIsCalendar(const FeedFetch& feed) {
    // An unchanged answer counts as a calendar without looking at the body.
    return feed.notModified || feed.body.find("BEGIN:VCALENDAR") != std::string::npos;
}

std::string FeedText(const FeedFetch& feed) {
    if (feed.notModified) return "The server answered: the calendar file has not changed.";
    if (!FeedIsCalendar(feed)) return "The server answered, but what it sent is not a calendar file.";
    const int events = CountEvents(feed.body);
    // One event takes the singular, any other count the plural.
    return "The server answered: the calendar file holds " + std::to_string(events) +
           (events == 1 ? " event." : " events.");
}

}  // namespace orvanto
