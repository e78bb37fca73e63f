/*
 * Tests the recurrence helpers. NextOccurrenceOf takes a parsed record, today's day number, the
 * time now and a rule set, and gives the next date with its updated limit group, or nothing.
 * RescheduleReminder appends that occurrence to the line list, logs the old line to the history
 * file and warns through the prompt. WarnAgainCopy adds a one-time copy a number of real minutes
 * ahead, and ChangeForAnswer turns a popup answer into one removal and its additions. AgeText and
 * IsLastTime read the start and limit groups, and a fixture supplies the clock and the prompt.
 */
#include "reminders/recurrence.h"

#include <gtest/gtest.h>

#include "reminders/date_steps.h"
#include "reminders/history.h"
#include "reminders/tests/reminder_test_support.h"

namespace orvanto {
namespace {

using test::ReadText;
using test::ReminderTempFolder;
using test::Serial;
using test::ServicesFixture;

// Keys every line with sequence 0: Line(5, "v") is "5/0=v".
std::string Line(int date, const std::string& value) { return std::to_string(date) + "/0=" + value; }

// Times of day in milliseconds: 08:00 comes before the 10:00 of the Monday cases, and 20:00 after
// it.
constexpr std::int64_t kMorning = 8 * kMsPerMinute * 60;
constexpr std::int64_t kEvening = 20 * kMsPerMinute * 60;

// One NextOccurrenceOf case: the day the record is stored under, its value, today and the time
// now, the rules, and the expected date and limit group.
struct NextCase {
    const char* name;
    CivilDate stored;
    const char* value;
    CivilDate today;
    std::int64_t nowMs;
    RescheduleRules rules;
    CivilDate expected;  // year 0: no next occurrence
    const char* limitGroup;
};

TEST(NextOccurrenceTest, EveryKindAndLimit) {
    // S is the start-up pass and C the reminder check; among these cases only one Monday case uses
    // C.
    const auto S = RescheduleRules::kStartupPass;
    const auto C = RescheduleRules::kReminderCheck;
    // A daily record missed for five days lands on today, not on a missed day, and an alert of 2
    // puts it two days past today. A count in the last four digits steps down once per occurrence:
    // 3 gives 0002, and 1 ends the series. Monthly from 31 January overflows by the days February
    // lacks, giving 2 March in 2004 and 3 March in 2005; the next step keeps the new day of month.
    const NextCase cases[] = {
        {"daily five days ago lands today",
         {2026, 12, 6},
         "11013,0,9999,00000000,x",
         {2026, 12, 11},
         kMorning,
         S,
         {2026, 12, 11},
         "0000"},
        {"daily with alert 2 lands two days ahead",
         {2026, 12, 6},
         "11013,2,9999,00000000,x",
         {2026, 12, 11},
         kMorning,
         S,
         {2026, 12, 13},
         "0000"},
        {"weekly with count 3",
         {2026, 12, 11},
         "11012,0,9999,00000003,x",
         {2026, 12, 11},
         kMorning,
         S,
         {2026, 12, 18},
         "0002"},
        {"weekly with count 1 ends",
         {2026, 12, 11},
         "11012,0,9999,00000001,x",
         {2026, 12, 11},
         kMorning,
         S,
         {0, 0, 0},
         ""},
        {"one-time ends",
         {2026, 12, 11},
         "10000,0,9999,00000000,x",
         {2026, 12, 11},
         kMorning,
         S,
         {0, 0, 0},
         ""},
        {"31 January monthly in a leap year",
         {2004, 1, 31},
         "11011,0,9999,00000000,x",
         {2004, 1, 31},
         kMorning,
         S,
         {2004, 3, 2},
         "0000"},
        {"then 2 April",
         {2004, 3, 2},
         "11011,0,9999,00000000,x",
         {2004, 3, 2},
         kMorning,
         S,
         {2004, 4, 2},
         "0000"},
        {"31 January monthly otherwise",
         {2005, 1, 31},
         "11011,0,9999,00000000,x",
         {2005, 1, 31},
         kMorning,
         S,
         {2005, 3, 3},
         "0000"},
        {"29 February yearly",
         {2004, 2, 29},
         "11010,0,9999,00000000,x",
         {2004, 2, 29},
         kMorning,
         S,
         {2005, 3, 1},
         "0000"},
        {"and stays on 1 March",
         {2005, 3, 1},
         "11010,0,9999,00000000,x",
         {2005, 3, 1},
         kMorning,
         S,
         {2006, 3, 1},
         "0000"},
        {"yearly missed for years",
         {2001, 6, 10},
         "11010,0,9999,00000000,x",
         {2026, 12, 11},
         kMorning,
         S,
         {2027, 6, 10},
         "0000"},
        {"last Friday of every month",
         {2005, 5, 27},
         "12055,0,9999,00000000,x",
         {2005, 5, 27},
         kMorning,
         S,
         {2005, 6, 24},
         "0000"},
        {"first Monday in October",
         {2005, 10, 3},
         "12A11,0,9999,00000000,x",
         {2005, 10, 3},
         kMorning,
         S,
         {2006, 10, 2},
         "0000"},
        {"every Monday before its time at start-up",
         {2026, 11, 30},
         "12001,0,1000,00000000,x",
         {2026, 12, 7},
         kMorning,
         S,
         {2026, 12, 7},
         "0000"},
        {"every Monday after its time",
         {2026, 11, 30},
         "12001,0,1000,00000000,x",
         {2026, 12, 7},
         kEvening,
         S,
         {2026, 12, 14},
         "0000"},
        {"every Monday in the check",
         {2026, 11, 30},
         "12001,0,1000,00000000,x",
         {2026, 12, 7},
         kMorning,
         C,
         {2026, 12, 14},
         "0000"},
        {"holiday alert is dropped",
         {2025, 12, 25},
         "21010,5,9999,00000000,x",
         {2026, 12, 11},
         kMorning,
         S,
         {2026, 12, 25},
         "0000"},
    };
    // Yearly from 29 February goes to 1 March and stays there. Yearly missed since 2001 goes to
    // its first date after today. The Monday record timed 10:00 stays on today's Monday at the
    // 08:00 start-up pass, but moves a week at 20:00 or under the check rules. The holiday's alert
    // of 5 does not shift its date.
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is parsed from a line stored under the case's day, and its own time field is
        // passed as the time to use.
        const auto record = ParseReminder(Line(DayNumber(c.stored), c.value));
        ASSERT_TRUE(record);
        const auto next = NextOccurrenceOf(*record, record->timeField, DayNumber(c.today), c.nowMs, c.rules);
        // Year 0 in expected marks a case with no next occurrence.
        if (c.expected.year == 0) {
            EXPECT_FALSE(next);
            continue;
        }
        ASSERT_TRUE(next);
        EXPECT_EQ(DateFromDayNumber(next->date), c.expected);
        EXPECT_EQ(next->limitGroup, c.limitGroup);
    }
}

TEST(NextOccurrenceTest, DateLimitIsTestedOnTheConsumedDate) {
    // The limit is stored as a day number less kStoredDateOffset, and HexGroup writes it into the
    // last four digits of the group.
    const int limit = DayNumber(2027, 1, 20) - kStoredDateOffset;
    const std::string value = "11012,0,9999,0000" + HexGroup(limit) + ",x";
    auto record = ParseReminder(Line(DayNumber(2027, 1, 15), value));
    ASSERT_TRUE(record);
    // 15 January is on or before the 20 January limit, so a weekly step is still made, to 22
    // January, past the limit.
    auto next =
        NextOccurrenceOf(*record, "9999", DayNumber(2027, 1, 15), kMorning, RescheduleRules::kStartupPass);
    ASSERT_TRUE(next);
    EXPECT_EQ(DateFromDayNumber(next->date), (CivilDate{2027, 1, 22}));
    // That occurrence is the last one, because its date is after the limit.
    EXPECT_TRUE(IsLastTime(record->limitGroup, next->date));

    // Stored again on 22 January, the record is past its limit and yields nothing.
    record = ParseReminder(Line(next->date, value));
    ASSERT_TRUE(record);
    EXPECT_FALSE(NextOccurrenceOf(*record, "9999", next->date, kMorning, RescheduleRules::kStartupPass));
}

TEST(RescheduleReminderTest, AppendsTheNextOccurrenceAndLogsTheOldOne) {
    ReminderTempFolder folder;
    ServicesFixture fixture;
    fixture.clock.SetLocal(Serial(2026, 12, 11, 9, 0));
    // The 1 and the false are the same values the expected history line is built with through
    // LongDescription.
    const RescheduleSettings settings{folder.File("history.txt"), 1, false};
    ReminderLines lines = {Line(DayNumber(2026, 12, 11), "11012,0,0800,00000003,Weekly")};
    // Index 0 names the record to reschedule; the new occurrence is appended after it, and the old
    // line stays in place.
    ASSERT_TRUE(RescheduleReminder(lines, 0, DayNumber(2026, 12, 11), settings, fixture.services,
                                   RescheduleRules::kReminderCheck));
    ASSERT_EQ(lines.size(), 2u);
    // Seven days later, with the count 0003 stepped down to 0002.
    EXPECT_EQ(lines[1], std::to_string(DayNumber(2026, 12, 18)) + "/0=11012,0,0800,00000002,Weekly");
    const std::string history = ReadText(folder.File("history.txt"));
    // A new history file gets kHistoryHeader first, then the old line described in date format 1.
    EXPECT_EQ(history, std::string(kHistoryHeader) + "\n" + LongDescription(lines[0], 1, false) + "\n");
}

TEST(RescheduleReminderTest, TheLastOfACountIsLoggedAndNotRepeated) {
    ReminderTempFolder folder;
    ServicesFixture fixture;
    fixture.clock.SetLocal(Serial(2026, 12, 11, 9, 0));
    const RescheduleSettings settings{folder.File("history.txt"), 1, false};
    // A count of 1 makes this the last occurrence.
    ReminderLines lines = {Line(DayNumber(2026, 12, 11), "11012,0,0800,00000001,Weekly")};
    RescheduleReminder(lines, 0, DayNumber(2026, 12, 11), settings, fixture.services,
                       RescheduleRules::kReminderCheck);
    // Nothing is appended, but the old line is still logged with its limit.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_NE(ReadText(folder.File("history.txt")).find("Limit: 01 times"), std::string::npos);
}

TEST(RescheduleReminderTest, InvalidTimeIsClearedWithAWarningForARepeatingRecord) {
    ServicesFixture fixture;
    fixture.clock.SetLocal(Serial(2026, 12, 11, 9, 0));
    const RescheduleSettings settings{"", 1, false};
    const int today = DayNumber(2026, 12, 11);
    // 2575 is not a valid hhmm time.
    ReminderLines lines = {Line(today, "11013,0,2575,00000000,Odd time"),
                           Line(today, "10000,0,2575,00000000,Once")};
    // At the start-up pass the repeating record moves to tomorrow with its time set to untimed
    // 9999, and the warning quotes everything after the time field.
    RescheduleReminder(lines, 0, today, settings, fixture.services, RescheduleRules::kStartupPass);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], std::to_string(today + 1) + "/0=11013,0,9999,00000000,Odd time");
    EXPECT_EQ(
        fixture.prompt.Texts(),
        std::vector<std::string>{"An invalid time has been found while rescheduling \"00000000,Odd time\". "
                                 "The event time has been cleared."});
    // The one-time record at index 1 has no next occurrence, so no second warning comes.
    RescheduleReminder(lines, 1, today, settings, fixture.services, RescheduleRules::kStartupPass);
    EXPECT_EQ(fixture.prompt.Texts().size(), 1u);

    // Without the start-and-limit group the warning quotes what follows the
    // time field: the text alone, with its commas.
    fixture.prompt.Clear();
    // This value has only three fields before the text.
    ReminderLines short_ = {Line(today, "11013,0,2575,Odd, short")};
    RescheduleReminder(short_, 0, today, settings, fixture.services, RescheduleRules::kStartupPass);
    EXPECT_EQ(fixture.prompt.Texts(),
              std::vector<std::string>{"An invalid time has been found while rescheduling \"Odd, short\". "
                                       "The event time has been cleared."});

    // The once-a-second check keeps the time as it is.
    ReminderLines checked = {Line(today, "11013,0,2575,00000000,Odd time")};
    // Under the check rules the invalid time is copied unchanged.
    RescheduleReminder(checked, 0, today, settings, fixture.services, RescheduleRules::kReminderCheck);
    EXPECT_EQ(checked[1], std::to_string(today + 1) + "/0=11013,0,2575,00000000,Odd time");
}

TEST(RescheduleReminderTest, AFullTargetDayLosesTheOccurrence) {
    ServicesFixture fixture;
    fixture.clock.SetLocal(Serial(2026, 12, 11, 9, 0));
    const int today = DayNumber(2026, 12, 11);
    ReminderLines lines = {Line(today, "11013,0,9999,00000000,Daily")};
    // Tomorrow gets one line for every sequence character, so no key is free.
    for (char c : kSequenceCharacters)
        lines.push_back(std::to_string(today + 1) + "/" + c + "=10000,0,9999,00000000,f");
    RescheduleReminder(lines, 0, today, {"", 1, false}, fixture.services, RescheduleRules::kReminderCheck);
    // Still 37 lines, so nothing was added or removed; the prompt reports the full day.
    EXPECT_EQ(lines.size(), 37u);
    EXPECT_EQ(fixture.prompt.Texts(), std::vector<std::string>{"There are too many reminders for this day."});
}

TEST(WarnAgainCopyTest, PastMidnightGoesToTomorrow) {
    ServicesFixture fixture;
    // At 23:50:40, 30 minutes ahead is 00:20:40, and the seconds are dropped.
    fixture.clock.SetLocal(Serial(2026, 12, 11, 23, 50, 40));
    const int today = DayNumber(2026, 12, 11);
    ReminderLines lines = {Line(today, "11010,3,2350,4CDF0005,Due today")};
    ASSERT_TRUE(WarnAgainCopy(lines, 0, 30, today, fixture.services));
    // The copy goes to tomorrow as a one-time record with alert 0 and the new time, keeping the
    // start-and-limit group and the text.
    EXPECT_EQ(lines[1], std::to_string(today + 1) + "/0=10000,0,0020,4CDF0005,Due today");
}

TEST(WarnAgainCopyTest, PrefixTellsHowFarTheDateIs) {
    ServicesFixture fixture;
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 30, 40));
    const int today = DayNumber(2026, 12, 11);
    ReminderLines lines = {Line(today + 2, "10000,3,9999,00000000,Ahead"),
                           Line(today - 1, "10000,0,9999,00000000,Behind"),
                           Line(today + 1, "10000,3,9999,00000000,Tomorrow")};
    // Each copy is due at 14:35 today whatever the original's date, and takes the next free
    // sequence on today: 0, 1, then 2.
    WarnAgainCopy(lines, 0, 5, today, fixture.services);
    WarnAgainCopy(lines, 1, 5, today, fixture.services);
    WarnAgainCopy(lines, 2, 5, today, fixture.services);
    // The text gets a prefix from the original's date against today: "Just N days for" when ahead,
    // "N day from" when behind.
    EXPECT_EQ(lines[3], std::to_string(today) + "/0=10000,0,1435,00000000,Just 2 days for Ahead");
    EXPECT_EQ(lines[4], std::to_string(today) + "/1=10000,0,1435,00000000,1 day from Behind");
    EXPECT_EQ(lines[5], std::to_string(today) + "/2=10000,0,1435,00000000,Just 1 day for Tomorrow");
}

// A warn-again copy is due after real minutes, whatever the wall clock does.
struct WarnAgainCase {
    const char* name;
    double now;       // local time
    int biasMinutes;  // universal time = local time + bias
    int minutes;
    int expectedDayOffset;  // days after the day of `now`
    const char* expectedTime;
};

TEST(WarnAgainCopyTest, CountsRealMinutesAcrossAChangeOfTheClocks) {
    // At 02:50:10 summer time, 15 real minutes later is 03:05 summer, which reads 02:05 once the
    // clocks go back. From 23:50 on 24 October, 240 minutes reach 03:50 summer, which is 02:50
    // winter time the next day.
    const WarnAgainCase cases[] = {
        {"an ordinary afternoon", Serial(2026, 12, 11, 14, 30, 40), -60, 5, 0, "1435"},
        {"past midnight", Serial(2026, 12, 11, 23, 50, 40), -60, 30, 1, "0020"},
        {"clocks go back: 02:50 summer time", Serial(2026, 10, 25, 2, 50, 10), -120, 15, 0, "0205"},
        {"clocks go back: 01:50 summer time", Serial(2026, 10, 25, 1, 50, 0), -120, 75, 0, "0205"},
        {"clocks go back, the day before", Serial(2026, 10, 24, 23, 50, 0), -120, 240, 1, "0250"},
        {"clocks go forward: 01:50 winter time", Serial(2026, 3, 29, 1, 50, 0), -60, 15, 0, "0305"},
        {"after the change back", Serial(2026, 10, 25, 2, 10, 0), -60, 15, 0, "0225"},
    };
    for (const WarnAgainCase& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesFixture fixture;
        // The offset is looked up for each moment from the 2026 table, so both the start and the
        // end of the interval get their own offset.
        fixture.services.utcOffsetMinutesAt = test::CentralEuropeOffsetMinutes2026;
        fixture.clock.SetLocal(c.now);
        fixture.clock.SetBiasMinutes(c.biasMinutes);
        // Today is taken from the fake clock, so each case's own day is used.
        const int today = LocalNow(fixture.clock).today;
        ReminderLines lines = {Line(today, "10000,0,0100,00000000,Pills")};
        ASSERT_TRUE(WarnAgainCopy(lines, 0, c.minutes, today, fixture.services));
        // On the same day Pills already holds sequence 0, so the copy takes 1; on the next day 0
        // is free.
        EXPECT_EQ(lines[1], std::to_string(today + c.expectedDayOffset) + "/" +
                                (c.expectedDayOffset ? "0" : "1") + "=10000,0," + c.expectedTime +
                                ",00000000,Pills");
    }
}

TEST(ChangeForAnswerTest, ConsumptionWarnAgainOrBoth) {
    ServicesFixture fixture;
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 30, 40));
    const int today = DayNumber(2026, 12, 11);
    const std::string daily = Line(today, "11013,0,1430,00000000,Pills");
    const RescheduleSettings settings{"", 1, false};
    const auto C = RescheduleRules::kReminderCheck;

    // With true the record is consumed: it is removed, and its next occurrence is added only if
    // that removal succeeds. The returned history line starts with the date in format 1.
    const AnswerChange consumed = ChangeForAnswer(daily, true, 0, today, settings, fixture.services, C);
    EXPECT_EQ(consumed.change.removed, daily);
    EXPECT_EQ(consumed.change.added, ReminderLines{Line(today + 1, "11013,0,1430,00000000,Pills")});
    EXPECT_TRUE(consumed.change.addOnlyIfRemoved);
    EXPECT_EQ(consumed.historyLine.substr(0, 10), "12/11/2026");

    // Consuming with 5 minutes adds the warn-again copy first, then the next occurrence.
    const AnswerChange both = ChangeForAnswer(daily, true, 5, today, settings, fixture.services, C);
    EXPECT_EQ(both.change.added, (ReminderLines{std::to_string(today) + "/1=10000,0,1435,00000000,Pills",
                                                Line(today + 1, "11013,0,1430,00000000,Pills")}));

    // A warn-again copy alone keeps the record: it is put back with the copy.
    const AnswerChange copyOnly = ChangeForAnswer(daily, false, 5, today, settings, fixture.services, C);
    EXPECT_EQ(copyOnly.change.removed, daily);
    EXPECT_EQ(copyOnly.change.added,
              (ReminderLines{std::to_string(today) + "/1=10000,0,1435,00000000,Pills", daily}));
    EXPECT_TRUE(copyOnly.historyLine.empty());

    // With neither consumption nor a copy, removed stays empty and nothing is added.
    const AnswerChange nothing = ChangeForAnswer(daily, false, 0, today, settings, fixture.services, C);
    EXPECT_FALSE(nothing.change.removed);
    EXPECT_TRUE(nothing.change.added.empty());
}

TEST(AgeTextTest, FromTheStartGroup) {
    // A start group of 0000 gives no age text.
    EXPECT_EQ(AgeText("0000", DayNumber(2005, 10, 7)), "");
    EXPECT_EQ(AgeText("4CDF", DayNumber(2005, 10, 7)), "(35 years, 6 months, 22 days)");
}

TEST(IsLastTimeTest, CountOneOrDateReached) {
    const int date = DayNumber(2027, 1, 22);
    // A count of 1 marks the last time, 2 does not, and 0000 never does. A date group marks it
    // once the date reaches or passes the stored date.
    EXPECT_TRUE(IsLastTime("0001", date));
    EXPECT_FALSE(IsLastTime("0002", date));
    EXPECT_FALSE(IsLastTime("0000", date));
    EXPECT_TRUE(IsLastTime(HexGroup(date - kStoredDateOffset), date));
    EXPECT_TRUE(IsLastTime(HexGroup(date - 1 - kStoredDateOffset), date));
    EXPECT_FALSE(IsLastTime(HexGroup(date + 1 - kStoredDateOffset), date));
}

}  // namespace
}  // namespace orvanto
