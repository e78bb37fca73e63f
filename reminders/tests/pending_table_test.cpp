/*
 * Tests BuildPendingTable and PendingText. Each case builds reminder lines with At, then passes a
 * day number and a time of day in milliseconds. The checks cover how the table splits entries into
 * today's alarms still ahead, today's others and other days, and how it caps them at 36, keeping
 * today's alarms that are still ahead first. They also cover how an optional predicate marks a
 * line already raised. PendingText is checked for its date order and its count wording.
 */
#include "reminders/pending_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "reminders/date_steps.h"
#include "reminders/tests/reminder_test_support.h"

namespace orvanto {
namespace {

// Builds a line keyed "day/sequence": At(100, '2', "v") gives "100/2=v". The value's fields are
// kind, alert days, an hhmm time (9999 untimed), the eight-digit start-and-limit group, and the
// text.
std::string At(int date, char sequence, const std::string& value) {
    return std::to_string(date) + "/" + sequence + "=" + value;
}

TEST(BuildPendingTableTest, CountsTodayAheadDoneAndOtherDays) {
    const int today = DayNumber(2026, 12, 11);
    // Nine lines: one timed after the noon used as now, one before it, an untimed one, a past day,
    // and days two and five ahead with an alert of 3. Two more have other kind fields, and one has
    // an empty alert field.
    const ReminderLines lines = {
        At(today, '0', "10000,0,1500,00000000,Later today"),
        At(today, '1', "10000,0,0800,00000000,This morning"),
        At(today, '2', "10000,0,9999,00000000,All day"),
        At(today - 3, '0', "10000,0,9999,00000000,Missed"),
        At(today + 2, '0', "10000,3,9999,00000000,Warned"),
        At(today + 5, '0', "10000,3,9999,00000000,Not yet"),
        At(today, '3', "21010,0,9999,00000000,Holiday"),
        At(today, '4', "30000,0,9999,00000000,Bookmark"),
        At(today, '5', "10000,,1500,00000000,no form"),
    };
    // 12 * 60 minutes in milliseconds puts now at noon, so 1500 is still ahead and 0800 has
    // passed.
    const PendingTable table = BuildPendingTable(today, 12 * 60 * kMsPerMinute, lines);
    // Five of the nine lines become entries, and the three counts add up to them: 1 + 2 + 2.
    EXPECT_EQ(table.EntryCount(), 5);
    EXPECT_EQ(table.pendingCount, 1);
    EXPECT_EQ(table.todayDoneCount, 2);
    EXPECT_EQ(table.otherCount, 2);
    // Missed is the fourth line, yet it is expected first, ahead of today's lines.
    EXPECT_EQ(table.entries[0].text, "Missed");
    const auto later = std::find_if(table.entries.begin(), table.entries.end(),
                                    [](const PendingEntry& e) { return e.text == "Later today"; });
    ASSERT_NE(later, table.entries.end());
    EXPECT_TRUE(later->active);
    // The hhmm field becomes milliseconds since midnight: 1500 is 15 h × 60 min.
    EXPECT_EQ(later->timeMs, 15 * 60 * kMsPerMinute);
    // The start-and-limit group is carried over as written.
    EXPECT_EQ(later->startLimit, "00000000");
}

TEST(BuildPendingTableTest, HoldsNoMoreThanThirtySixEntriesTodaysFirst) {
    const int today = DayNumber(2026, 12, 11);
    ReminderLines lines;
    // Each of three days gets one line per sequence character.
    for (int day = 0; day < 3; ++day) {
        for (char c : kSequenceCharacters) lines.push_back(At(today - day, c, "10000,0,9999,00000000,x"));
    }
    // Now 0 is midnight, so today's untimed lines count as done, not ahead.
    const PendingTable table = BuildPendingTable(today, 0, lines);
    // Today's lines alone fill the cap of 36, and both earlier days are dropped.
    EXPECT_EQ(table.EntryCount(), 36);
    EXPECT_EQ(table.entries.front().date, today);
    EXPECT_EQ(table.todayDoneCount, 36);
}

// More records qualify than the table holds: which ones it keeps, in which
// order it lists them.
struct CrowdCase {
    const char* name;
    int pastRecords;        // one-time reminders missed on earlier days
    int todayPassed;        // today's, timed before noon
    int todayAhead;         // today's, timed after noon
    int expectedAhead;      // today's still ahead in the table
    int expectedTodayDone;  // today's others in the table
    int expectedOtherDays;  // earlier days in the table
};

TEST(BuildPendingTableTest, TodaysAlarmsStillAheadNeverGiveWayToPastRecords) {
    const int today = DayNumber(2026, 12, 11);
    // Rows keep today's alarms still ahead first, then today's passed ones, then earlier days,
    // within 36. For example, 40 past, 5 passed and 1 ahead leaves 1 + 5 + 30.
    const CrowdCase cases[] = {
        {"room for all", 10, 2, 3, 3, 2, 10},
        {"past records crowd the table", 40, 0, 1, 1, 0, 35},
        {"today's passed ones before earlier days", 40, 5, 1, 1, 5, 30},
        {"today's ahead before today's passed", 0, 30, 10, 10, 26, 0},
    };
    for (const CrowdCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReminderLines lines;
        // Each past record sits on its own earlier day, pushed newest day first.
        for (int i = 0; i < c.pastRecords; ++i)
            lines.push_back(At(today - 1 - i, '0', "10000,0,1200,00000000,old"));
        // (The table does not look at keys: a day may hold more lines here
        // than a file would.)
        for (int i = 0; i < c.todayPassed; ++i) lines.push_back(At(today, '0', "10000,0,0800,00000000,am"));
        for (int i = 0; i < c.todayAhead; ++i) lines.push_back(At(today, '1', "10000,0,1500,00000000,pm"));
        const PendingTable table = BuildPendingTable(today, 12 * 60 * kMsPerMinute, lines);
        EXPECT_EQ(table.pendingCount, c.expectedAhead);
        EXPECT_EQ(table.todayDoneCount, c.expectedTodayDone);
        EXPECT_EQ(table.otherCount, c.expectedOtherDays);
        // Listed in the order of the lines: earlier days first.
        EXPECT_TRUE(
            std::is_sorted(table.entries.begin(), table.entries.end(),
                           [](const PendingEntry& a, const PendingEntry& b) { return a.date < b.date; }));
        // When some past records are dropped, the oldest date, today - pastRecords (the last past
        // line pushed), is still expected at the front.
        if (c.pastRecords > 0 && c.expectedOtherDays < c.pastRecords) {
            EXPECT_EQ(table.entries.front().date, today - c.pastRecords) << "in the order of the lines";
        }
    }
}

TEST(BuildPendingTableTest, ARecordRaisedTodayIsNoLongerPending) {
    const int today = DayNumber(2026, 12, 11);
    const ReminderLines lines = {At(today, '0', "10000,0,1500,00000000,Rung and kept"),
                                 At(today, '1', "10000,0,1600,00000000,Still to ring")};
    // The fourth argument is called with each raw line; returning true marks that line as already
    // raised today.
    const PendingTable table =
        BuildPendingTable(today, 12 * 60 * kMsPerMinute, lines,
                          [](const std::string& line) { return line.find("Rung") != std::string::npos; });
    EXPECT_EQ(table.pendingCount, 1);
    EXPECT_EQ(table.todayDoneCount, 1);
    // Rung and kept counts as done and inactive even though its 15:00 is after now.
    EXPECT_FALSE(table.entries[0].active);
    EXPECT_TRUE(table.entries[1].active);
}

TEST(PendingTextTest, CountWordsAndDateOrder) {
    const int date = DayNumber(2005, 12, 25);
    // Format 1 is month/day/year and 2 is day/month/year; the count picks "No pending events",
    // "event" or "events".
    EXPECT_EQ(PendingText(date, 0, 1), " 12/25/2005 (No pending events)");
    EXPECT_EQ(PendingText(date, 1, 2), " 25/12/2005 (1 pending event)");
    EXPECT_EQ(PendingText(date, 2, 1), " 12/25/2005 (2 pending events)");
}

}  // namespace
}  // namespace orvanto
