// Placeholder until the pass is built: every calendar is said not to sync.
#include "sync/sync_pass.h"

namespace orvanto {

namespace {
CalendarSyncOutcome NotYet(const CalendarEntry& calendar) {
    CalendarSyncOutcome outcome;
    outcome.calendarId = calendar.id;
    outcome.url = calendar.url;
    outcome.error = "Sync is not available yet.";
    return outcome;
}
}  // namespace

std::string SyncStatePath(const std::string& settingsPath) { return settingsPath + ".sync"; }

CalendarSyncOutcome SyncCalendar(IniFile&, const CalendarEntry& calendar, SyncServer&, int) { return NotYet(calendar); }

CalendarSyncOutcome RefreshSubscription(IniFile&, const CalendarEntry& calendar, const FeedFetch&, int) {
    return NotYet(calendar);
}

std::pair<std::string, std::string> FeedValidators(const IniFile&, const CalendarEntry&) { return {}; }

void ForgetCalendar(IniFile&, const CalendarEntry&) {}

std::vector<CalendarSyncOutcome> SyncAllCalendars(IniFile& settings, const SyncConnections&, int) {
    std::vector<CalendarSyncOutcome> outcomes;
    for (const CalendarEntry& calendar : ReadCalendars(settings)) outcomes.push_back(NotYet(calendar));
    return outcomes;
}

}  // namespace orvanto
