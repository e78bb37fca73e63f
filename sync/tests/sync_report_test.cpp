/*
 * Checks the text and flags built from per-calendar sync outcomes. It covers the one-line report
 * for each calendar, the joined failure text of a pass, whether a pass counted anything at all,
 * and a notice that raises a failure only when it first appears. Synced and Failed build the
 * outcomes that each test feeds in.
 */
#include "sync/sync_report.h"

#include <gtest/gtest.h>

namespace orvanto {
namespace {

// Counts default to all zeros, so a pass made only of such outcomes counts nothing.
CalendarSyncOutcome Synced(const std::string& url, SyncCounts counts = {}) {
    CalendarSyncOutcome outcome;
    outcome.url = url;
    outcome.ok = true;
    outcome.counts = counts;
    return outcome;
}

// ok is left at its default, which these tests treat as a failure.
CalendarSyncOutcome Failed(const std::string& url, const std::string& error) {
    CalendarSyncOutcome outcome;
    outcome.url = url;
    outcome.error = error;
    return outcome;
}

TEST(SyncReportTest, OneLinePerCalendar) {
    // The four counts appear in order: downloaded, uploaded, deleted, in conflict, as the expected
    // text shows.
    EXPECT_EQ(SyncCountsLine(Synced("https://a.example/cal/", {3, 1, 2, 1})),
              "https://a.example/cal/: 3 downloaded, 1 uploaded, 2 deleted, 1 in conflict");
    EXPECT_EQ(SyncFailureLine(Failed("https://b.example/", "The server did not answer.")),
              "https://b.example/: The server did not answer.");
    // Only failed outcomes appear, joined by a newline with none after the last; a pass with no
    // failure gives an empty string.
    EXPECT_EQ(SyncFailureText({Synced("https://a.example/"), Failed("https://b.example/", "Down."),
                               Failed("https://c.example/", "Refused.")}),
              "https://b.example/: Down.\nhttps://c.example/: Refused.");
    EXPECT_EQ(SyncFailureText({Synced("https://a.example/")}), "");
}

TEST(SyncReportTest, APassThatCountsNothingWroteNothing) {
    // An empty pass, a success that counted nothing and a failure all report that nothing was
    // written.
    EXPECT_FALSE(SyncWroteSettings({}));
    EXPECT_FALSE(SyncWroteSettings({Synced("u"), Failed("v", "Down.")}));
    // Each entry sets just one of the four counts to 1, so any single nonzero count makes the pass
    // report a write.
    const SyncCounts counted[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (const SyncCounts& counts : counted)
        EXPECT_TRUE(SyncWroteSettings({Synced("u"), Synced("v", counts)}));
}

TEST(SyncReportTest, AFailureIsAnnouncedOnceAndClearedByTheNextSuccess) {
    struct Step {
        std::vector<CalendarSyncOutcome> pass;
        bool announce;
        bool cleared;
        const char* current;
    };
    // Traced in order: the first failure is announced; repeating it, or changing its error on the
    // same calendar, is not announced again, though Current follows the newest error; the first
    // success clears it; a second success does nothing; a new failure on another calendar in a
    // mixed pass is announced again.
    const std::vector<Step> steps = {
        {{Synced("a")}, false, false, ""},
        {{Failed("a", "Down.")}, true, false, "a: Down."},
        {{Failed("a", "Down.")}, false, false, "a: Down."},
        {{Failed("a", "Refused.")}, false, false, "a: Refused."},
        {{Synced("a")}, false, true, ""},
        {{Synced("a")}, false, false, ""},
        {{Synced("a"), Failed("b", "Down.")}, true, false, "b: Down."},
    };
    SyncFailureNotice notice;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const SyncFailureNotice::Change change = notice.Record(steps[i].pass);
        EXPECT_EQ(change.announce, steps[i].announce) << "pass " << i;
        EXPECT_EQ(change.cleared, steps[i].cleared) << "pass " << i;
        EXPECT_EQ(notice.Current(), steps[i].current) << "pass " << i;
    }
}

}  // namespace
}  // namespace orvanto
