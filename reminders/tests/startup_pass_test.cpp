/*
 * Drives StartupReminderPass against a settings file in a temporary folder, with a fake clock at
 * noon on 11 December 2026, a scripted prompt that can queue popup answers and run a callback
 * while a popup is open, and a recording sound. Each test writes Settings and Reminders lines
 * through WriteSettings and runs the pass once or more. It then checks the popup requests, the
 * prompt's log, the sound calls, the history file and the Reminders section left on disk. Some
 * tests change the file or the clock from inside a popup to check that the pass sees what others
 * wrote and that each answer is on disk before the next popup opens.
 */
#include "reminders/startup_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "reminders/history.h"
#include "reminders/reminder_store.h"
#include "reminders/tests/reminder_test_support.h"

namespace orvanto {
namespace {

using test::At;
using test::ReadText;
using test::ReminderSection;
using test::ReminderTempFolder;
using test::Serial;
using test::ServicesFixture;
using test::SettingsText;
using test::WriteText;

// Today for every pass here; records are placed relative to it, so kToday - 1 is 10 December,
// shown in memos as 12/10/26 under DateFormat=1.
const int kToday = DayNumber(2026, 12, 11);

class StartupPassTest : public ::testing::Test {
protected:
    // Noon on kToday, so records timed earlier today count as missed and later ones are left
    // alone; tests that need another time set the clock again before Run.
    void SetUp() override { fixture.clock.SetLocal(Serial(2026, 12, 11, 12, 0, 0)); }

    // Puts DateFormat=1 and a HistoryFile inside the temporary folder ahead of the test's own
    // settings, so every test logs where HistoryLines can count. The file is truncated, so a
    // second call gives a fresh file for a second run.
    void WriteSettings(const std::vector<std::string>& settings, const std::vector<std::string>& reminders) {
        std::vector<std::string> all = {"DateFormat=1", "HistoryFile=" + History()};
        all.insert(all.end(), settings.begin(), settings.end());
        WriteText(path, SettingsText(all, reminders));
    }

    // Today is passed explicitly, while the fake clock supplies the time of day that decides
    // whether a timed record today has passed.
    void Run(TimeStyle style = {}) { StartupReminderPass(path, kToday, style, fixture.services); }
    std::string History() const { return folder.File("history.txt"); }
    int HistoryLines() const {
        const std::string text = ReadText(History());
        // Counts newline characters and takes one away when the file has any text, so a file of
        // three newline-ended lines counts 2; a missing or empty file counts 0.
        return static_cast<int>(std::count(text.begin(), text.end(), '\n')) - (text.empty() ? 0 : 1);
    }
    const std::vector<ReminderPopupRequest>& Popups() const { return fixture.prompt.Popups(); }

    // Members initialize in declaration order, so folder must come before path, which is built
    // from it; the folder is destroyed last, after the fixture.
    ReminderTempFolder folder;
    std::string path = folder.File("orvanto.ini");
    ServicesFixture fixture;
};

// With no answers queued, both records missed yesterday are shown and consumed: Call mum is erased
// and Anniversary moves to 10 December 2027 with sequence 0, each adding one history entry.
TEST_F(StartupPassTest, MissedYesterdayIsShownThenErasedOrMoved) {
    WriteSettings({}, {At(kToday - 1, '0', "10000,0,9999,00000000,Call mum"),
                       At(kToday - 1, '1', "11010,0,9999,00000000,Anniversary")});
    Run();
    ASSERT_EQ(Popups().size(), 2u);
    // The memo gives the missed date, a newline, the record text and two trailing spaces.
    EXPECT_EQ(Popups()[0].memoText, "Missed reminder on 12/10/26:\nCall mum  ");
    EXPECT_EQ(Popups()[0].captionLabel, "Unique Reminder");
    EXPECT_EQ(Popups()[0].keepCaption, "&Keep reminder");
    EXPECT_FALSE(Popups()[0].keepChecked);
    EXPECT_EQ(Popups()[0].fontSize, 10);
    EXPECT_EQ(ReminderSection(path), std::vector<std::string>{At(DayNumber(2027, 12, 10), '0',
                                                                 "11010,0,9999,00000000,Anniversary")});
    EXPECT_EQ(HistoryLines(), 2);
}

// A daily record missed four days back: after the missed popup, answered unchecked with no
// warn-again time, a bold popup for today follows, and keeping that one leaves the record on
// kToday.
TEST_F(StartupPassTest, DailyMissedForDaysComesBackAsDueToday) {
    WriteSettings({}, {At(kToday - 4, '0', "11013,0,9999,00000000,Water the plants")});
    fixture.prompt.QueuePopupAnswer({false, 0});
    fixture.prompt.QueuePopupAnswer({true, 0});
    Run();
    ASSERT_EQ(Popups().size(), 2u);
    EXPECT_EQ(Popups()[0].memoText.substr(0, 19), "Missed reminder on ");
    EXPECT_EQ(Popups()[1].memoText, "\nWater the plants  ");
    EXPECT_EQ(Popups()[1].captionLabel, "Reminder every 1 day");
    EXPECT_TRUE(Popups()[1].fontBold);
    EXPECT_EQ(ReminderSection(path),
              std::vector<std::string>{At(kToday, '0', "11013,0,9999,00000000,Water the plants")});
}

TEST_F(StartupPassTest, AnOldLineOfNoFormDoesNotFillTheDayOfARescheduledSeries) {
    // A daily series missed yesterday moves onto today, where an old line of
    // no record form holds "Z": the day is not full, the series goes on, and
    // the old line stays as it was.
    WriteSettings({"IgnoreMissed=1"},
                  {At(kToday, 'Z', "10000,Call,Bob"), At(kToday - 1, '0', "11013,0,0800,00000000,Daily")});
    fixture.prompt.QueuePopupAnswer({true, 0});
    Run();
    // No prompt text mentions "too many", so today was not treated as full because of the Z line.
    EXPECT_TRUE(
        std::none_of(fixture.prompt.Texts().begin(), fixture.prompt.Texts().end(),
                     [](const std::string& text) { return text.find("too many") != std::string::npos; }));
    const std::vector<std::string> section = ReminderSection(path);
    // The Z line survives exactly as written, and only one Daily line remains.
    EXPECT_NE(std::find(section.begin(), section.end(), At(kToday, 'Z', "10000,Call,Bob")), section.end());
    EXPECT_EQ(std::count_if(section.begin(), section.end(),
                            [](const std::string& line) { return line.find(",Daily") != std::string::npos; }),
              1);
}

// With IgnoreMissed=1 the missed records get no popup: Gone is erased and Weekly moves from kToday
// - 2 to kToday + 5 (seven days on), while Due today is still shown; all three consumptions reach
// the history.
TEST_F(StartupPassTest, IgnoreMissedConsumesSilentlyButLogs) {
    WriteSettings({"IgnoreMissed=1"}, {At(kToday - 3, '0', "10000,0,9999,00000000,Gone"),
                                       At(kToday - 2, '0', "11012,0,0800,00000000,Weekly"),
                                       At(kToday, '0', "10000,0,9999,00000000,Due today")});
    Run();
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0].memoText, "\nDue today  ");
    EXPECT_EQ(ReminderSection(path),
              std::vector<std::string>{At(kToday + 5, '0', "11012,0,0800,00000000,Weekly")});
    EXPECT_EQ(HistoryLines(), 3);
}

// ExpireAfter=3 leaves a popup for the record three days back but not the one four days back; both
// are consumed, so the section ends empty.
TEST_F(StartupPassTest, ExpireAfterShowsOnlyRecentMissedReminders) {
    WriteSettings({"ExpireAfter=3"}, {At(kToday - 4, '0', "10000,0,9999,00000000,Four days"),
                                      At(kToday - 3, '0', "10000,0,9999,00000000,Three days")});
    Run();
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_NE(Popups()[0].memoText.find("Three days"), std::string::npos);
    EXPECT_TRUE(ReminderSection(path).empty());
}

// A record timed 14:30 with the clock at noon, a zero-dated line and one nine days ahead need no
// change, so the file stays byte for byte, zero-dated line included;
// WriteBackDropsZeroDatesAndKeepsLinesOfNoForm shows that line dropped once the file is rewritten.
TEST_F(StartupPassTest, TimedLaterTodayIsLeftAndTheFileUntouched) {
    WriteSettings({}, {At(kToday, '0', "10000,0,1430,00000000,Later"), "0/0=10000,0,9999,00000000,zero",
                       At(kToday + 9, '0', "10000,0,9999,00000000,Far ahead")});
    const std::string before = ReadText(path);
    Run();
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(ReadText(path), before);
}

TEST_F(StartupPassTest, TimedTodayWithItsTimePassedIsMissed) {
    // Noon is past 09:30, so the record is missed and its time appears in the memo followed by
    // "hs.".
    WriteSettings({}, {At(kToday, '0', "10000,0,0930,00000000,Standup")});
    Run();
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0].memoText, "Missed reminder on 12/11/26, 09:30 hs.:\nStandup  ");
    // Forgets the first run's popups so the second run's are counted from zero.
    fixture.prompt.Clear();
    WriteSettings({}, {At(kToday, '0', "10000,0,1530,00000000,Standup")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 16, 0, 0));
    // At 16:00 with a 12-hour TimeStyle, 15:30 is shown as 03:30 PM.
    Run(TimeStyle{true, "AM", "PM"});
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0].memoText, "Missed reminder on 12/11/26, 03:30 PM:\nStandup  ");
}

// No popup appears: the Bookmark line from 30 days back and Holiday today stay, the one-time
// holiday is erased, and Christmas moves from 25 December 2025 to 25 December 2026; the erase and
// the move are the two history entries.
TEST_F(StartupPassTest, BookmarksStayPastHolidaysMove) {
    WriteSettings({}, {At(kToday - 30, '0', "30000,0,9999,00000000,Bookmark"),
                       At(kToday - 30, '1', "20000,0,9999,00000000,One-time holiday"),
                       At(DayNumber(2025, 12, 25), '0', "21010,0,9999,00000000,Christmas"),
                       At(kToday, '0', "20000,0,9999,00000000,Holiday today")});
    Run();
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(
        ReminderSection(path),
        (std::vector<std::string>{At(kToday - 30, '0', "30000,0,9999,00000000,Bookmark"),
                                  At(kToday, '0', "20000,0,9999,00000000,Holiday today"),
                                  At(DayNumber(2026, 12, 25), '0', "21010,0,9999,00000000,Christmas")}));
    EXPECT_EQ(HistoryLines(), 2);
}

// Three records on the next two days each get an advance popup, in line order: Tomorrow, Birthday,
// then Nothing changes.
TEST_F(StartupPassTest, AdvanceWarningOutcomes) {
    WriteSettings({}, {At(kToday + 2, '0', "11010,3,9999,4CDF0000,Birthday"),
                       At(kToday + 1, '0', "10000,2,9999,00000000,Tomorrow"),
                       At(kToday + 2, '1', "10000,5,9999,00000000,Nothing changes")});
    fixture.prompt.QueuePopupAnswer({true, 0});    // "&Reschedule now!"
    fixture.prompt.QueuePopupAnswer({false, 30});  // warn again in 30 minutes
    fixture.prompt.QueuePopupAnswer({false, 0});
    Run();
    ASSERT_EQ(Popups().size(), 3u);
    EXPECT_EQ(Popups()[0].memoText, "Just 1 day for\nTomorrow  ");
    EXPECT_EQ(Popups()[0].keepCaption, "&Erase now!");
    EXPECT_EQ(Popups()[1].memoText.substr(0, 25), "Just 2 days for\nBirthday ");
    EXPECT_EQ(Popups()[1].keepCaption, "&Reschedule now!");
    EXPECT_FALSE(Popups()[1].fontBold);
    // Tomorrow is erased by the checked answer. Birthday's 30-minute warn-again adds a copy on
    // today at 1230 (noon plus 30) whose text is the memo. The kToday + 2 lines come back
    // renumbered: Nothing changes on 0, Birthday on 1.
    const auto lines = ReminderSection(path);
    EXPECT_EQ(lines,
              (std::vector<std::string>{At(kToday, '0', "10000,0,1230,4CDF0000,Just 2 days for Birthday"),
                                        At(kToday + 2, '0', "10000,5,9999,00000000,Nothing changes"),
                                        At(kToday + 2, '1', "11010,3,9999,4CDF0000,Birthday")}));
}

TEST_F(StartupPassTest, MissedWithWarnAgainCopiesAndMoves) {
    // A weekly record missed yesterday answered with a 10-minute warn-again: a copy is added on
    // today at 1210, named "1 day from Weekly", and the series moves from kToday - 1 to kToday +
    // 6.
    WriteSettings({}, {At(kToday - 1, '0', "11012,0,0900,00000002,Weekly")});
    fixture.prompt.QueuePopupAnswer({false, 10});
    Run();
    EXPECT_EQ(ReminderSection(path),
              (std::vector<std::string>{At(kToday, '0', "10000,0,1210,00000002,1 day from Weekly"),
                                        At(kToday + 6, '0', "11012,0,0900,00000001,Weekly")}));
}

// A daily record holding 2575 as its time and a final weekly record are both shown with LAST TIME
// and both leave the section.
TEST_F(StartupPassTest, LastTimeAndInvalidTimeNotes) {
    WriteSettings({}, {At(kToday - 1, '0', "11013,0,2575,00000001,Odd"),
                       At(kToday, '0', "11012,0,9999,00000001,Final")});
    Run();
    // In order: the first popup, the invalid-time message, then the second popup.
    ASSERT_EQ(fixture.prompt.Log().size(), 3u);
    EXPECT_EQ(Popups()[0].memoText, "Missed reminder on 12/10/26:\nOdd  [Invalid time removed]  ");
    EXPECT_EQ(Popups()[0].captionLabel, "Reminder every 1 day - LAST TIME");
    // Rescheduling reports the invalid time of a repeating record even when
    // its count ends the series with this occurrence.
    EXPECT_EQ(fixture.prompt.Log()[1].text,
              "An invalid time has been found while rescheduling \"00000001,Odd\". The event time has been "
              "cleared.");
    EXPECT_EQ(Popups()[1].captionLabel, "Reminder every 1 week - LAST TIME");
    EXPECT_TRUE(ReminderSection(path).empty());
}

// On rewrite, lines keyed 0 and -7 are dropped and yesterday's valid record is consumed, while the
// key that is not a number and the record with an empty field stay as written, though the latter
// is dated yesterday.
TEST_F(StartupPassTest, WriteBackDropsZeroDatesAndKeepsLinesOfNoForm) {
    WriteSettings({}, {At(kToday - 1, '0', "10000,0,9999,00000000,Old"), "0/0=10000,0,9999,00000000,zero",
                       "-7/1=10000,0,9999,00000000,negative", "abc/0=10000,0,9999,00000000,not a date",
                       At(kToday - 1, '5', "10000,,9999,00000000,empty alert")});
    Run();
    EXPECT_EQ(ReminderSection(path),
              (std::vector<std::string>{At(kToday - 1, '5', "10000,,9999,00000000,empty alert"),
                                        "abc/0=10000,0,9999,00000000,not a date"}));
}

// WriteText is used directly, so this history path, in a folder that does not exist, is the only
// one; both popups still run and the daily record stays on today.
TEST_F(StartupPassTest, AHistoryFileThatCannotBeWrittenDoesNotStopThePass) {
    WriteText(path, SettingsText({"HistoryFile=" + folder.File("missing/history.txt")},
                                 {At(kToday - 1, '0', "11013,0,9999,00000000,Daily")}));
    fixture.prompt.QueuePopupAnswer({false, 0});
    fixture.prompt.QueuePopupAnswer({true, 0});
    Run();
    EXPECT_EQ(ReminderSection(path),
              std::vector<std::string>{At(kToday, '0', "11013,0,9999,00000000,Daily")});
}

// PlayFile fails on its first two calls, so the file is tried three times with a 500 ms wait
// between tries; the recorded wait keeps the test from sleeping.
TEST_F(StartupPassTest, PlaysTheSoundFileWithRetriesElseTheBeep) {
    const std::string wave = folder.File("alarm.wav");
    WriteText(wave, "RIFF");
    WriteSettings({"WaveFile=" + wave}, {At(kToday, '0', "10000,0,9999,00000000,Today")});
    fixture.sound.fileAttemptsFailing = 2;
    std::vector<int> waits;
    fixture.services.wait = [&](int ms) { waits.push_back(ms); };
    Run();
    EXPECT_EQ(fixture.sound.played, std::vector<std::string>(3, "file:" + wave));
    EXPECT_EQ(waits, (std::vector<int>{500, 500}));

    fixture.sound.played.clear();
    // With every try failing, twelve sound calls are recorded and the last is the beep.
    fixture.sound.fileAttemptsFailing = 100;
    WriteSettings({"WaveFile=" + wave}, {At(kToday, '0', "10000,0,9999,00000000,Today")});
    Run();
    EXPECT_EQ(fixture.sound.played.size(), 12u);
    EXPECT_EQ(fixture.sound.played.back(), "beep");
}

// ---------------------------------------------------------------- other writers during a popup

// What `orvanto-cli import` does: three records written by another process.
void ImportThreeRecords(const std::string& path) {
    // Writes through its own IniFile on the path, as another process would: three records on
    // kToday + 30, with sequences 0, 1 and 2.
    IniFile settings(path);
    for (char sequence : {'0', '1', '2'})
        settings.WriteString("Reminders", std::to_string(kToday + 30) + "/" + sequence,
                             std::string("10000,0,1000,00000000,Imported ") + sequence);
}

// What another window does: one change applied by identity.
void ApplyElsewhere(const std::string& path, std::optional<std::string> removed, ReminderLines added) {
    // One change that removes the given line, if any, and adds the given lines, applied through a
    // fresh IniFile.
    ReminderChange change;
    change.removed = std::move(removed);
    change.added = std::move(added);
    IniFile settings(path);
    ApplyReminderChanges(settings, {change});
}

// Others write four records while the first popup is open, and by the second popup Call mum must
// already be gone from disk. The end state keeps all four beside Water the plants, moved to
// tomorrow, with three history entries from the pass's own answers.
TEST_F(StartupPassTest, WhatOthersWriteWhileAPopupIsOpenIsKept) {
    WriteSettings({}, {At(kToday - 1, '0', "10000,0,9999,00000000,Call mum"),
                       At(kToday - 1, '1', "11013,0,9999,00000000,Water the plants")});
    fixture.prompt.whileOpen = [&](int number, const ReminderPopupRequest&) {
        if (number == 0) {
            ImportThreeRecords(path);
            ApplyElsewhere(path, std::nullopt, {At(kToday + 10, '0', "10000,0,1200,00000000,Dentist")});
        }
        if (number == 1) {
            EXPECT_EQ(test::CountRecords(path, "Call mum"), 0) << "each answer is on disk at once";
        }
    };
    Run();
    ASSERT_EQ(Popups().size(), 3u);  // missed "Call mum", missed and then due "Water the plants"
    EXPECT_EQ(ReminderSection(path),
              (std::vector<std::string>{At(kToday + 1, '0', "11013,0,9999,00000000,Water the plants"),
                                        At(kToday + 10, '0', "10000,0,1200,00000000,Dentist"),
                                        At(kToday + 30, '0', "10000,0,1000,00000000,Imported 0"),
                                        At(kToday + 30, '1', "10000,0,1000,00000000,Imported 1"),
                                        At(kToday + 30, '2', "10000,0,1000,00000000,Imported 2")}));
    EXPECT_EQ(HistoryLines(), 3);
}

// Another window consumes Weekly report during Call mum's popup, moving it to kToday + 6, so the
// pass never shows it: one popup, one history entry, and the moved line stays.
TEST_F(StartupPassTest, ARecordConsumedElsewhereWhileAPopupIsOpenIsNotShown) {
    WriteSettings({}, {At(kToday - 1, '0', "10000,0,9999,00000000,Call mum"),
                       At(kToday - 1, '1', "11012,0,9999,00000000,Weekly report")});
    fixture.prompt.whileOpen = [&](int number, const ReminderPopupRequest&) {
        if (number == 0)
            ApplyElsewhere(path, At(kToday - 1, '1', "11012,0,9999,00000000,Weekly report"),
                           {At(kToday + 6, '0', "11012,0,9999,00000000,Weekly report")});
    };
    Run();
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0].memoText, "Missed reminder on 12/10/26:\nCall mum  ");
    EXPECT_EQ(ReminderSection(path),
              std::vector<std::string>{At(kToday + 6, '0', "11012,0,9999,00000000,Weekly report")});
    EXPECT_EQ(HistoryLines(), 1);
}

// A missed record added during the first popup is still found and shown second, and both end up
// consumed.
TEST_F(StartupPassTest, ARecordAddedWhileAPopupIsOpenIsVisitedToo) {
    WriteSettings({}, {At(kToday - 1, '0', "10000,0,9999,00000000,Call mum")});
    fixture.prompt.whileOpen = [&](int number, const ReminderPopupRequest&) {
        if (number == 0)
            ApplyElsewhere(path, std::nullopt, {At(kToday - 2, '0', "10000,0,9999,00000000,Pay the rent")});
    };
    Run();
    ASSERT_EQ(Popups().size(), 2u);
    EXPECT_EQ(Popups()[1].memoText, "Missed reminder on 12/09/26:\nPay the rent  ");
    EXPECT_TRUE(ReminderSection(path).empty());
}

// Two identical lines on one day are two records: both are shown unless one is removed while the
// first popup is open, and either way the section ends empty.
TEST_F(StartupPassTest, TwoIdenticalRecordsAreBothShownUnlessOneGoesMeanwhile) {
    for (const bool removeOne : {false, true}) {
        SCOPED_TRACE(removeOne ? "one removed meanwhile" : "both stay");
        fixture.prompt.Clear();
        const std::string twin = At(kToday - 1, '0', "10000,0,9999,00000000,Twin");
        WriteSettings({}, {twin, At(kToday - 1, '1', "10000,0,9999,00000000,Twin")});
        fixture.prompt.whileOpen = [&](int number, const ReminderPopupRequest&) {
            if (number == 0 && removeOne) ApplyElsewhere(path, twin, {});
        };
        Run();
        EXPECT_EQ(Popups().size(), removeOne ? 1u : 2u);
        EXPECT_TRUE(ReminderSection(path).empty());
    }
}

TEST_F(StartupPassTest, ManySilentConsumptionsAreWrittenTogether) {
    // A calendar of several years imported as reminders, every one missed
    // long ago: each is consumed without a popup, and the file is written
    // once for all of them.
    std::vector<std::string> lines;
    // Days 1000 to 2999 back give 2000 records, all older than ExpireAfter=30, so none gets a
    // popup and each adds one history entry.
    for (int day = 1000; day < 3000; ++day)
        lines.push_back(At(kToday - day, '0', "10000,0,1000,00000000,Old"));
    lines.push_back(At(kToday + 5, '0', "10000,0,1000,00000000,Ahead"));
    WriteSettings({"ExpireAfter=30"}, lines);
    Run();
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(ReminderSection(path),
              std::vector<std::string>{At(kToday + 5, '0', "10000,0,1000,00000000,Ahead")});
    EXPECT_EQ(HistoryLines(), 2000);
}

// ---------------------------------------------------------------- the clock moves during the pass

TEST_F(StartupPassTest, AReminderWhoseTimeComesWhileAPopupWaitsIsLeftForTheCheck) {
    // However its line sorts, a reminder that was still ahead when the pass
    // began is neither called missed nor consumed by the pass.
    for (const char* before : {"09:00 sorts first", "09:00 sorts last"}) {
        SCOPED_TRACE(before);
        fixture.prompt.Clear();
        // In the first case Meeting precedes a Pack warning for tomorrow; in the second it
        // precedes a Pack missed yesterday. Either way Pack's popup is the only one.
        const bool meetingFirst = std::string(before) == "09:00 sorts first";
        const std::string meeting = At(kToday, '0', "10000,0,0900,00000000,Meeting");
        const std::string warning =
            At(meetingFirst ? kToday + 1 : kToday - 1, '0',
               meetingFirst ? "10000,1,9999,00000000,Pack" : "10000,0,9999,00000000,Pack");
        WriteSettings({}, {meeting, warning});
        // Thirty seconds before the meeting; the popup moves the clock thirty seconds past it, so
        // Meeting falls due only while the pass waits.
        fixture.clock.SetLocal(Serial(2026, 12, 11, 8, 59, 30));
        fixture.prompt.whileOpen = [&](int, const ReminderPopupRequest&) {
            fixture.clock.SetLocal(Serial(2026, 12, 11, 9, 0, 30));
        };
        Run();
        ASSERT_EQ(Popups().size(), 1u);
        EXPECT_NE(Popups()[0].memoText.find("Pack"), std::string::npos);
        // Meeting is still on disk exactly once.
        EXPECT_EQ(test::CountRecords(path, "Meeting"), 1);
    }
}

// A prompt that takes the settings file's folder away while a popup is open.
class FolderRemovingPrompt : public ScriptedPrompt {
public:
    explicit FolderRemovingPrompt(std::string folder) : folder_(std::move(folder)) {}
    // Removing the folder before answering leaves the pass's write after the answer nowhere to go.
    ReminderPopupAnswer Popup(const ReminderPopupRequest& request) override {
        std::filesystem::remove_all(folder_);
        return ScriptedPrompt::Popup(request);
    }

private:
    std::string folder_;
};

// The prompt deletes the folder holding the settings file at the first popup; the pass then logs
// an Error message starting "Unable to write to " as the second entry.
TEST(StartupPassFailureTest, ASettingsFileThatCannotBeWrittenIsReported) {
    ReminderTempFolder folder;
    const std::string inner = folder.File("settings");
    std::filesystem::create_directory(inner);
    const std::string path = inner + "/orvanto.ini";
    WriteText(path, SettingsText({}, {At(kToday - 1, '0', "10000,0,9999,00000000,Old")}));
    FolderRemovingPrompt prompt(inner);
    test::RecordingSound sound;
    FakeClock clock(Serial(2026, 12, 11, 12, 0, 0));
    ReminderServices services{prompt, sound, clock};
    StartupReminderPass(path, kToday, TimeStyle{}, services);
    ASSERT_EQ(prompt.Log().size(), 2u);
    EXPECT_EQ(prompt.Log()[1].messageKind, MessageKind::Error);
    EXPECT_EQ(prompt.Log()[1].text.rfind("Unable to write to ", 0), 0u) << prompt.Log()[1].text;
}

}  // namespace
}  // namespace orvanto
