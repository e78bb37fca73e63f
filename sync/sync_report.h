// What a sync pass tells the user: one line per calendar with its counts,
// the reason a calendar failed, and the rule that a failing sync is said
// once (not at every pass) and forgotten at the next success.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sync/sync_pass.h"

namespace orvanto {

// "<url>: 3 downloaded, 1 uploaded, 0 deleted, 0 in conflict".
std::string SyncCountsLine(const CalendarSyncOutcome& outcome);

// "<url>: <reason>" of a calendar that failed.
std::string SyncFailureLine(const CalendarSyncOutcome& outcome);

// The failure lines of a pass, one a line; empty when every calendar synced.
std::string SyncFailureText(const std::vector<CalendarSyncOutcome>& outcomes);

// Whether a pass wrote to the settings file: records came or went, or
// records were linked to the events uploaded for them. A pass that counts
// nothing writes nothing there.
bool SyncWroteSettings(const std::vector<CalendarSyncOutcome>& outcomes);

// The failure of the passes in a row: announced when a pass fails after a
// success (or as the first pass), kept quiet while the passes go on
// failing, cleared by the next pass that succeeds.
class SyncFailureNotice {
public:
    struct Change {
        bool announce = false;  // a new failure: say it (the tray's notification)
        bool cleared = false;   // the failure is over
    };

    // The outcome of a pass; what the user is to be told of it.
    Change Record(const std::vector<CalendarSyncOutcome>& outcomes);

    // The failure in force (its text), empty when the last pass succeeded.
    const std::string& Current() const { return current_; }

private:
    std::string current_;
};

}  // namespace orvanto
