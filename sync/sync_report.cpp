/*
 * Turns the per-calendar outcomes of a sync pass into the text the user is shown, and into two
 * facts a caller acts on: whether the pass counted any change, and whether a failure has just
 * begun or just ended. SyncFailureNotice keeps the last failure text, so that Record, called once
 * per pass, reports only the step from success to failure or back.
 */
#include "sync/sync_report.h"

#include <algorithm>

namespace orvanto {

std::string SyncCountsLine(const CalendarSyncOutcome& outcome) {
    const SyncCounts& c = outcome.counts;
    return outcome.url + ": " + std::to_string(c.downloaded) + " downloaded, " + std::to_string(c.uploaded) +
           " uploaded, " + std::to_string(c.deleted) + " deleted, " + std::to_string(c.conflicts) +
           " in conflict";
}

std::string SyncFailureLine(const CalendarSyncOutcome& outcome) { return outcome.url + ": " + outcome.error; }

std::string SyncFailureText(const std::vector<CalendarSyncOutcome>& outcomes) {
    std::string text;
    for (const CalendarSyncOutcome& outcome : outcomes) {
        if (outcome.ok) continue;
        // Failure lines are joined with a newline between them and none at the end, so a pass with
        // no failed calendar gives an empty string.
        if (!text.empty()) text += "\n";
        text += SyncFailureLine(outcome);
    }
    return text;
}

bool SyncWroteSettings(const std::vector<CalendarSyncOutcome>& outcomes) {
    return std::any_of(outcomes.begin(), outcomes.end(), [](const CalendarSyncOutcome& outcome) {
        const SyncCounts& c = outcome.counts;
        // Conflicts count as well, so a pass whose only result is conflicts still reports a write.
        return c.downloaded + c.uploaded + c.deleted + c.conflicts > 0;
    });
}

SyncFailureNotice::Change SyncFailureNotice::Record(const std::vector<CalendarSyncOutcome>& outcomes) {
    const std::string failure = SyncFailureText(outcomes);
    Change change;
    // announce needs the previous pass to have had no failure text. A pass that fails again, even
    // with another message, announces nothing but still replaces current_.
    change.announce = !failure.empty() && current_.empty();
    change.cleared = failure.empty() && !current_.empty();
    current_ = failure;
    return change;
}

}  // namespace orvanto
