// The rules of setting up a calendar, shared by the settings dialog's
// "Calendars" page: what a new calendar must give, when a login would travel
// unencrypted, which of an account's collections is taken, and the texts
// that say what a server answered.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sync/caldav_client.h"
#include "sync/calendar_config.h"

namespace orvanto {

// Why the calendar cannot be added as it stands, or nothing when it can: a
// URL of http, https or webcal with a host; a webcal URL only as a
// subscription; a CalDAV calendar with a user name (a subscription needs
// none).
std::optional<std::string> CheckNewCalendar(const CalendarEntry& entry);

// Whether a user name or password would cross the network in plain text: an
// http URL to a host other than a loopback address, with a login.
bool LoginTravelsUnencrypted(const std::string& url, bool withLogin);

// A SHA-256 fingerprint in hex as people compare them: "AB:CD:...".
std::string FingerprintText(const std::string& hex);

// The collection a new CalDAV calendar syncs with: the first that holds
// events; nothing when none does.
std::optional<DiscoveredCalendar> ChooseCollection(const std::vector<DiscoveredCalendar>& found);

// What discovery found, one line per calendar ("name  url"), for the user.
std::string DiscoveryText(const std::vector<DiscoveredCalendar>& found);

// The number of events (VEVENT components) in an iCalendar text.
int CountEvents(const std::string& icalendar);

// Whether a subscription's answer is a calendar file (or unchanged).
bool FeedIsCalendar(const FeedFetch& feed);

// What a subscription's server answered, for the user.
std::string FeedText(const FeedFetch& feed);

}  // namespace orvanto
