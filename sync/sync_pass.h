// One sync pass: a CalDAV calendar synced both ways with the reminder records
// of the settings file, and a subscription read into them.
//
// The records keep no id of their own (their sequence character is
// renumbered by every write), so the link between a record and the event it
// came from or went to lives in section "SyncLinks" of the settings file,
// written in the same rewrite as the records by every writer of the store;
// the server's copy of every event, its href and ETag, and the collection's
// sync token live in the sync state file beside the settings file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "sync/calendar_config.h"
#include "sync/sync_server.h"

namespace orvanto {

struct SyncCounts {
    int downloaded = 0;  // events new or changed on the server, brought here
    int uploaded = 0;    // events created or changed on the server
    int deleted = 0;     // events deleted here or there because the other side deleted them
    int conflicts = 0;   // events changed on both sides (both versions kept)
};

struct CalendarSyncOutcome {
    std::string calendarId;
    std::string url;
    bool ok = false;
    std::string error;  // why the pass stopped, for the user, when !ok
    SyncCounts counts;
    std::vector<std::string> conflicts;  // one line per conflict: the event's summary and date
    int requests = 0;                    // requests sent to the server
};

// Where the sync state of a settings file lives: beside it, named after it.
std::string SyncStatePath(const std::string& settingsPath);

// One two-way pass over a CalDAV calendar. `today` (a DayNumber) decides
// which events are history: those ended before it come in as bookmarks,
// never as missed alarms. Never throws for a server fault: the outcome says
// it, and what was done before the fault is kept.
CalendarSyncOutcome SyncCalendar(IniFile& settings, const CalendarEntry& calendar, SyncServer& server, int today);

// A subscription's feed read into records shown as holidays or bookmarks,
// replacing what the previous refresh brought (a 304 changes nothing); its
// validators are kept in the sync state for the next conditional fetch.
CalendarSyncOutcome RefreshSubscription(IniFile& settings, const CalendarEntry& calendar, const FeedFetch& feed,
                                        int today);

// The validators (ETag, Last-Modified) of a subscription's last fetch.
std::pair<std::string, std::string> FeedValidators(const IniFile& settings, const CalendarEntry& calendar);

// A calendar removed from the program: the records it brought that were not
// changed here go, with their links and its sync state; records changed here
// stay as the user's own.
void ForgetCalendar(IniFile& settings, const CalendarEntry& calendar);

// How a pass reaches the servers: a client for a CalDAV calendar, and a
// subscription's feed fetched with the validators of its last fetch. Both
// raise ESyncError when the server cannot be reached.
struct SyncConnections {
    std::function<std::unique_ptr<SyncServer>(const CalendarEntry&)> openServer;
    std::function<FeedFetch(const CalendarEntry&, const std::string& etag, const std::string& lastModified)>
        fetchFeed;
};

// Every calendar of the settings file, one after the other.
std::vector<CalendarSyncOutcome> SyncAllCalendars(IniFile& settings, const SyncConnections& connections, int today);

}  // namespace orvanto
