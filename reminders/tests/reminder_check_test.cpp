/*
 * Drives ReminderCheck, the once-a-second check, against a real settings file in a temporary
 * folder, with a fake clock and a scripted prompt and sound. Each case writes the file, builds the
 * check (which builds its table at once), moves the clock and calls Tick. It then looks at the
 * popups requested, the sound played, the Reminders section left on disk and the history file.
 * Several cases change the file from inside a popup through the prompt's whileOpen hook. These
 * show that each answer is on disk before the next popup, and that lines changed meanwhile are
 * left as the other writer made them.
 */
#include "reminders/reminder_check.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "reminders/date_steps.h"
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

const int kToday = DayNumber(2026, 12, 11);

// Each case writes its own settings file; WriteSettings always puts date format 1 and a history
// file in the folder before the given settings.
class ReminderCheckTest : public ::testing::Test {
protected:
    void WriteSettings(const std::vector<std::string>& settings, const std::vector<std::string>& reminders) {
        std::vector<std::string> all = {"DateFormat=1", "HistoryFile=" + folder.File("history.txt")};
        all.insert(all.end(), settings.begin(), settings.end());
        WriteText(path, SettingsText(all, reminders));
    }

    ReminderTempFolder folder;
    // Initialised after folder, which is declared first, so the folder already exists when the
    // file is named.
    std::string path = folder.File("orvanto.ini");
    ServicesFixture fixture;
};

TEST_F(ReminderCheckTest, FiresAtTheTickThatReachesItsTimeNeverBefore) {
    WriteSettings({}, {At(kToday, '0', "10000,0,1430,00000000,Dentist")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 58));
    int pendingChanges = 0;
    ReminderCheckHooks hooks;
    hooks.pendingChanged = [&](const PendingTable&) { ++pendingChanges; };
    // Constructing the check builds the table, which already holds one pending entry.
    ReminderCheck check(path, fixture.services, TimeStyle{}, hooks);
    EXPECT_EQ(check.Table().pendingCount, 1);

    // 14:29:58 and 14:29:59 are before 14:30, so neither of these ticks fires.
    check.Tick();
    fixture.clock.AdvanceSeconds(1);  // 14:29:59
    check.Tick();
    EXPECT_TRUE(fixture.prompt.Popups().empty());

    fixture.clock.AdvanceSeconds(1);  // 14:30:00
    check.Tick();
    // The popup comes at the first tick whose time reaches 14:30:00.
    ASSERT_EQ(fixture.prompt.Popups().size(), 1u);
    const ReminderPopupRequest& popup = fixture.prompt.Popups()[0];
    EXPECT_EQ(popup.captionLabel, "Unique Reminder");
    // The memo is a newline, the text and two spaces; for a missed record the first line holds the
    // date instead.
    EXPECT_EQ(popup.memoText, "\nDentist  ");
    EXPECT_EQ(popup.keepCaption, "&Keep reminder");
    EXPECT_FALSE(popup.keepChecked);
    EXPECT_EQ(popup.fontSize, 10);
    EXPECT_TRUE(popup.fontBold);
    EXPECT_EQ(fixture.sound.played, std::vector<std::string>{"beep"});

    // Consumed: gone from the file, logged, and the table rebuilt.
    EXPECT_TRUE(ReminderSection(path).empty());
    EXPECT_NE(ReadText(folder.File("history.txt")).find("Dentist"), std::string::npos);
    EXPECT_EQ(check.Table().EntryCount(), 0);
    // One pendingChanged call over construction and all the ticks so far.
    EXPECT_EQ(pendingChanges, 1);

    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    // The consumed record is not shown again a second later.
    EXPECT_EQ(fixture.prompt.Popups().size(), 1u);
}

TEST_F(ReminderCheckTest, KeptReminderDoesNotFireAgainBeforeTheNextRebuild) {
    WriteSettings({}, {At(kToday, '0', "10000,0,2359,00000000,Late")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 23, 58, 59));
    // The queued answer keeps the record and asks for no warn-again copy.
    fixture.prompt.QueuePopupAnswer({true, 0});
    ReminderCheck check(path, fixture.services, TimeStyle{});
    // Forty ticks from 23:58:59 pass 23:59:00 once and reach 23:59:39; the kept record rings only
    // once.
    for (int second = 0; second < 40; ++second) {
        fixture.clock.AdvanceSeconds(1);
        check.Tick();
    }
    EXPECT_EQ(fixture.prompt.Popups().size(), 1u);
    EXPECT_EQ(ReminderSection(path).size(), 1u);
}

TEST_F(ReminderCheckTest, WarnAgainMakesACopyAndMovesARepeatingRecord) {
    WriteSettings({}, {At(kToday, '0', "11012,0,1430,00000000,Standup")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    // Not kept, and warn again in 5 minutes.
    fixture.prompt.QueuePopupAnswer({false, 5});
    // The clock jumps 41 seconds before the first tick; 14:30 has passed, so the record still
    // rings.
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 30, 40));
    check.Tick();
    // The weekly record moves 7 days, and the copy due at 14:35 is expected under today/0.
    const std::vector<std::string> expected = {At(kToday, '0', "10000,0,1435,00000000,Standup"),
                                               At(kToday + 7, '0', "11012,0,1430,00000000,Standup")};
    EXPECT_EQ(ReminderSection(path), expected);
    // The copy is today's one pending alarm.
    EXPECT_EQ(check.Table().pendingCount, 1);
}

TEST_F(ReminderCheckTest, DelayResKeepsTheRecord) {
    // DelayRes=1 ticks the keep box beforehand; with no answer queued, the record stays untouched.
    WriteSettings({"DelayRes=1"}, {At(kToday, '0', "11013,0,1430,00000000,Pills")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    ASSERT_EQ(fixture.prompt.Popups().size(), 1u);
    EXPECT_TRUE(fixture.prompt.Popups()[0].keepChecked);
    EXPECT_EQ(ReminderSection(path),
              std::vector<std::string>{At(kToday, '0', "11013,0,1430,00000000,Pills")});
}

TEST_F(ReminderCheckTest, AtMidnightTheNewDaysRemindersAndWarningsPopUp) {
    WriteSettings({}, {At(kToday + 1, '0', "10000,0,9999,00000000,New day"),
                       At(kToday + 3, '0', "11010,3,9999,4CDF0000,Birthday"),
                       At(kToday + 1, '1', "10000,0,0900,00000000,Morning")});
    // The second tick crosses midnight into kToday + 1.
    fixture.clock.SetLocal(Serial(2026, 12, 11, 23, 59, 59));
    std::vector<int> dates;
    ReminderCheckHooks hooks;
    hooks.dateChanged = [&](int today) { dates.push_back(today); };
    ReminderCheck check(path, fixture.services, TimeStyle{}, hooks);
    check.Tick();
    // At 23:59:59 nothing is due, since every line is for a later day.
    EXPECT_TRUE(fixture.prompt.Popups().empty());
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    EXPECT_EQ(dates, std::vector<int>{kToday + 1});
    // The new day's untimed record pops up, then the birthday's warning, 2 days before its date
    // and within its alert of 3. Morning at 09:00 is not yet due.
    ASSERT_EQ(fixture.prompt.Popups().size(), 2u);
    EXPECT_EQ(fixture.prompt.Popups()[0].memoText, "\nNew day  ");
    const ReminderPopupRequest& warning = fixture.prompt.Popups()[1];
    EXPECT_EQ(warning.memoText.substr(0, 16), "Just 2 days for\n");
    EXPECT_EQ(warning.memoText.substr(16, 10), "Birthday  ");
    EXPECT_EQ(warning.keepCaption, "&Reschedule now!");
    EXPECT_EQ(warning.fontSize, 10);
    EXPECT_EQ(warning.captionLabel, "Reminder every 1 year");
    // The new day's untimed reminder was consumed; the warning left as it is.
    EXPECT_EQ(ReminderSection(path),
              (std::vector<std::string>{At(kToday + 1, '0', "10000,0,0900,00000000,Morning"),
                                        At(kToday + 3, '0', "11010,3,9999,4CDF0000,Birthday")}));
}

TEST_F(ReminderCheckTest, MissedReminderAtDateChangeAndItsOutcomes) {
    WriteSettings({}, {At(kToday - 2, '0', "10000,0,9999,00000000,Old"),
                       At(kToday - 2, '1', "10000,0,9999,00000000,Older kept")});
    // The date changes from 12/10 to kToday, when both records are two days old.
    fixture.clock.SetLocal(Serial(2026, 12, 10, 23, 59, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    // The first answer consumes Old; the second keeps Older kept.
    fixture.prompt.QueuePopupAnswer({false, 0});
    fixture.prompt.QueuePopupAnswer({true, 0});
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    ASSERT_EQ(fixture.prompt.Popups().size(), 2u);
    EXPECT_EQ(fixture.prompt.Popups()[0].memoText, "Missed reminder on 12/09/26:\nOld  ");
    // Missed-record popups use font size 8, not 10.
    EXPECT_EQ(fixture.prompt.Popups()[0].fontSize, 8);
    // Only the kept record is left, and it is expected under sequence 0.
    EXPECT_EQ(ReminderSection(path),
              std::vector<std::string>{At(kToday - 2, '0', "10000,0,9999,00000000,Older kept")});
}

TEST_F(ReminderCheckTest, SimilarTextsOfOneDayAreNotMistaken) {
    WriteSettings({}, {At(kToday, '0', "10000,0,1500,00000000,Call Bob"),
                       At(kToday, '1', "10000,0,1430,00000000,Call")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    fixture.clock.AdvanceSeconds(1);
    // Only the 14:30 line Call is removed; Call Bob, whose text starts the same, stays as it is.
    check.Tick();
    EXPECT_EQ(ReminderSection(path),
              std::vector<std::string>{At(kToday, '0', "10000,0,1500,00000000,Call Bob")});
}

TEST_F(ReminderCheckTest, AHistoryFileThatCannotBeWrittenNeverBlocksTheReminders) {
    // Written without WriteSettings, so the file has no DateFormat and a history path in a folder
    // that does not exist.
    WriteText(path, SettingsText({"HistoryFile=" + folder.File("no/such/folder/history.txt")},
                                 {At(kToday, '0', "11013,0,1430,00000000,Daily")}));
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    // The daily record still moves to tomorrow.
    EXPECT_EQ(ReminderSection(path),
              std::vector<std::string>{At(kToday + 1, '0', "11013,0,1430,00000000,Daily")});
}

TEST_F(ReminderCheckTest, RebuildsAtSecondFiftyAndOnRequest) {
    WriteSettings({}, {});
    // Two seconds before second 50.
    fixture.clock.SetLocal(Serial(2026, 12, 11, 10, 0, 48));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    EXPECT_EQ(check.Table().EntryCount(), 0);
    // Written to the file after the check built its table.
    IniFile(path).WriteString("Reminders", std::to_string(kToday) + "/0", "10000,0,1100,00000000,Added");
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    // At second 49 the table has not been rebuilt yet.
    EXPECT_EQ(check.Table().EntryCount(), 0);
    fixture.clock.AdvanceSeconds(1);  // second 50
    check.Tick();
    // At second 50 the table is built again and picks up the new line.
    EXPECT_EQ(check.Table().pendingCount, 1);

    IniFile(path).WriteString("Reminders", std::to_string(kToday) + "/1", "10000,0,1200,00000000,More");
    // A requested rebuild is done at the next tick, here second 51.
    check.RequestRebuild();
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    EXPECT_EQ(check.Table().pendingCount, 2);
}

TEST_F(ReminderCheckTest, ALineChangedBeforeItsTimeRingsAsItIsNow) {
    WriteSettings({}, {At(kToday, '0', "10000,0,1430,00000000,Dentist")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    // The text changes under the same key after the table was built.
    WriteSettings({}, {At(kToday, '0', "10000,0,1430,00000000,Dentist moved to Friday")});
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    ASSERT_EQ(fixture.prompt.Popups().size(), 1u);
    // The popup shows the text read from the file when it fires, and that line is consumed.
    EXPECT_EQ(fixture.prompt.Popups()[0].memoText, "\nDentist moved to Friday  ");
    EXPECT_TRUE(ReminderSection(path).empty());
}

TEST_F(ReminderCheckTest, ALineChangedWhileItsPopupIsOpenIsLeftAsTheOtherWriterMadeIt) {
    WriteSettings({}, {At(kToday, '0', "10000,0,1430,00000000,Dentist")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    std::string changed;
    fixture.prompt.whileOpen = [&](int, const ReminderPopupRequest&) {
        // Runs while popup 0 is open: another writer changes the same key.
        WriteSettings({}, {At(kToday, '0', "10000,0,1430,00000000,Dentist moved to Friday")});
        changed = ReadText(path);
    };
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    EXPECT_EQ(fixture.prompt.Popups().size(), 1u);
    // After the answer, the file is exactly what the other writer left, and nothing was logged.
    EXPECT_EQ(ReadText(path), changed);
    EXPECT_EQ(ReadText(folder.File("history.txt")), "") << "nothing was consumed";
}

// ---------------------------------------------------------------- other writers during a popup

// What `orvanto-cli import` does: three records written by another process.
void ImportThreeRecords(const std::string& path) {
    IniFile settings(path);
    for (char sequence : {'0', '1', '2'})
        settings.WriteString("Reminders", std::to_string(kToday + 20) + "/" + sequence,
                             std::string("10000,0,1000,00000000,Imported ") + sequence);
}

TEST_F(ReminderCheckTest, AnImportWhileTheSecondPopupIsOpenIsKept) {
    WriteSettings({}, {At(kToday, '0', "10000,0,1430,00000000,Dentist"),
                       At(kToday, '1', "11013,0,1430,00000000,Pills")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    // number counts popups from 0, so this runs only while the second popup, Pills, is open.
    fixture.prompt.whileOpen = [&](int number, const ReminderPopupRequest&) {
        if (number != 1) return;
        EXPECT_EQ(test::CountRecords(path, "Dentist"), 0) << "the first answer is on disk already";
        ImportThreeRecords(path);
    };
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    ASSERT_EQ(fixture.prompt.Popups().size(), 2u);
    // Pills has moved to tomorrow, and the three imports survive the write of the second answer.
    EXPECT_EQ(ReminderSection(path),
              (std::vector<std::string>{At(kToday + 1, '0', "11013,0,1430,00000000,Pills"),
                                        At(kToday + 20, '0', "10000,0,1000,00000000,Imported 0"),
                                        At(kToday + 20, '1', "10000,0,1000,00000000,Imported 1"),
                                        At(kToday + 20, '2', "10000,0,1000,00000000,Imported 2")}));
    const std::string history = ReadText(folder.File("history.txt"));
    EXPECT_NE(history.find("Dentist"), std::string::npos);
    EXPECT_NE(history.find("Pills"), std::string::npos);
}

TEST_F(ReminderCheckTest, ARecordAnsweredInAnotherWindowMeanwhileIsNotShown) {
    WriteSettings({}, {At(kToday, '0', "10000,0,1430,00000000,Dentist"),
                       At(kToday, '1', "11013,0,1430,00000000,Pills")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    fixture.prompt.whileOpen = [&](int number, const ReminderPopupRequest&) {
        // While Dentist's popup is open, Pills is consumed elsewhere through ApplyReminderChanges.
        if (number != 0) return;
        // The other window consumes the daily record: next occurrence tomorrow.
        ReminderChange change;
        change.removed = At(kToday, '1', "11013,0,1430,00000000,Pills");
        change.added = {At(kToday + 1, '0', "11013,0,1430,00000000,Pills")};
        change.addOnlyIfRemoved = true;
        IniFile settings(path);
        ApplyReminderChanges(settings, {change});
    };
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    // Pills, due at the same minute, is never shown, because its line is gone from the file.
    ASSERT_EQ(fixture.prompt.Popups().size(), 1u);
    EXPECT_EQ(fixture.prompt.Popups()[0].memoText, "\nDentist  ");
    EXPECT_EQ(ReminderSection(path),
              std::vector<std::string>{At(kToday + 1, '0', "11013,0,1430,00000000,Pills")});
}

TEST_F(ReminderCheckTest, AnAnswerToARecordDeletedMeanwhileBringsNothingBack) {
    WriteSettings({}, {At(kToday, '0', "11013,0,1430,00000000,Pills")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    // The answer would consume the daily record and add a copy 10 minutes ahead.
    fixture.prompt.QueuePopupAnswer({false, 10});
    fixture.prompt.whileOpen = [&](int, const ReminderPopupRequest&) {
        // The key is deleted while the popup is open.
        IniFile(path).DeleteKey("Reminders", std::to_string(kToday) + "/0");
    };
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    EXPECT_TRUE(ReminderSection(path).empty()) << "no next occurrence, no warn-again copy";
    EXPECT_EQ(ReadText(folder.File("history.txt")), "") << "nothing was consumed here";
}

// ---------------------------------------------------------------- the clock moves far

struct WakeCase {
    const char* name;
    int second;  // the second of the minute the wake lands on
};

TEST_F(ReminderCheckTest, EverythingDueWhileAsleepRingsAtTheWakeWhateverItsSecond) {
    // Each wake second is tried: at 13:50 nothing is due, then the clock jumps to 18:00 at the
    // given second.
    for (const WakeCase& c : {WakeCase{"on the minute", 0}, WakeCase{"at second 20", 20},
                              WakeCase{"at the rebuild second", 50}, WakeCase{"at second 59", 59}}) {
        SCOPED_TRACE(c.name);
        fixture.prompt.Clear();
        WriteSettings({}, {At(kToday, '0', "10000,0,1400,00000000,Call Bob"),
                           At(kToday, '1', "10000,0,1430,00000000,Pay the rent"),
                           At(kToday, '2', "10000,0,1900,00000000,Dinner")});
        fixture.clock.SetLocal(Serial(2026, 12, 11, 13, 50, 0));
        ReminderCheck check(path, fixture.services, TimeStyle{});
        check.Tick();
        fixture.clock.SetLocal(Serial(2026, 12, 11, 18, 0, c.second));
        // Both alarms that passed while asleep ring in time order at the one tick; Dinner at 19:00
        // waits and stays pending.
        check.Tick();
        ASSERT_EQ(fixture.prompt.Popups().size(), 2u);
        EXPECT_EQ(fixture.prompt.Popups()[0].memoText, "\nCall Bob  ");
        EXPECT_EQ(fixture.prompt.Popups()[1].memoText, "\nPay the rent  ");
        EXPECT_EQ(ReminderSection(path),
                  std::vector<std::string>{At(kToday, '0', "10000,0,1900,00000000,Dinner")});
        EXPECT_EQ(check.Table().pendingCount, 1);
    }
}

TEST_F(ReminderCheckTest, AWakeAfterMidnightRingsTheNewDaysAlarmsAndTheMissedOnes) {
    WriteSettings({}, {At(kToday, '0', "10000,0,2355,00000000,Late call"),
                       At(kToday + 1, '0', "10000,0,0005,00000000,Early call"),
                       At(kToday + 1, '1', "10000,0,0800,00000000,Breakfast")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 23, 50, 0));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    check.Tick();
    // The jump crosses midnight and lands on second 50 of 00:10.
    fixture.clock.SetLocal(Serial(2026, 12, 12, 0, 10, 50));
    check.Tick();
    // The old day's Late call comes as missed, then the new day's Early call; Breakfast waits.
    ASSERT_EQ(fixture.prompt.Popups().size(), 2u);
    EXPECT_EQ(fixture.prompt.Popups()[0].memoText, "Missed reminder on 12/11/26:\nLate call  ");
    EXPECT_EQ(fixture.prompt.Popups()[1].memoText, "\nEarly call  ");
    EXPECT_EQ(ReminderSection(path),
              std::vector<std::string>{At(kToday + 1, '0', "10000,0,0800,00000000,Breakfast")});
}

// A record whose key sorts before the open one, and one whose key sorts
// after it, both fall due while the popup of 14:30 is open.
struct OpenPopupCase {
    const char* name;
    std::vector<std::string> lines;
};

TEST_F(ReminderCheckTest, WhatFallsDueWhileAPopupIsOpenRingsRightAfterItWhereverItsLineSorts) {
    const OpenPopupCase cases[] = {
        {"the later one sorts first",
         {At(kToday, '0', "10000,0,1435,00000000,Later"), At(kToday, '1', "10000,0,1430,00000000,Open")}},
        {"the later one sorts last",
         {At(kToday, '0', "10000,0,1430,00000000,Open"), At(kToday, '1', "10000,0,1435,00000000,Later")}},
    };
    for (const OpenPopupCase& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.prompt.Clear();
        WriteSettings({}, c.lines);
        fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 59));
        ReminderCheck check(path, fixture.services, TimeStyle{});
        // While the first popup is open, the clock moves past 14:35.
        fixture.prompt.whileOpen = [&](int number, const ReminderPopupRequest&) {
            if (number == 0) fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 36, 10));
        };
        fixture.clock.AdvanceSeconds(1);
        check.Tick();
        // Later rings right after Open in both key orders, and both records are consumed.
        ASSERT_EQ(fixture.prompt.Popups().size(), 2u);
        EXPECT_EQ(fixture.prompt.Popups()[0].memoText, "\nOpen  ");
        EXPECT_EQ(fixture.prompt.Popups()[1].memoText, "\nLater  ");
        EXPECT_TRUE(ReminderSection(path).empty());
        fixture.prompt.whileOpen = nullptr;
    }
}

TEST_F(ReminderCheckTest, AReminderAddedByAnotherProcessJustBeforeItsTimeStillRings) {
    WriteSettings({}, {});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 50));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    // 14:29:50 is a second-50 tick, so the table is rebuilt before the line is added.
    check.Tick();
    // Written by another process between two rebuilds of the table.
    IniFile(path).WriteString("Reminders", std::to_string(kToday) + "/0", "10000,0,1430,00000000,Imported");
    // Ticks one second at a time, stopping at the first popup or after 60 ticks.
    for (int second = 0; second < 60 && fixture.prompt.Popups().empty(); ++second) {
        fixture.clock.AdvanceSeconds(1);
        check.Tick();
    }
    ASSERT_EQ(fixture.prompt.Popups().size(), 1u);
    EXPECT_EQ(fixture.prompt.Popups()[0].memoText, "\nImported  ");
    // It rings at 14:30:50, at the next second-50 rebuild, not at 14:30:00.
    EXPECT_EQ(LocalNow(fixture.clock).Second(), 50) << "at the next rebuild of the table";
}

TEST_F(ReminderCheckTest, ImportedPastRecordsNeverCrowdOutTodaysAlarm) {
    std::vector<std::string> lines;
    // Forty one-time records missed on earlier days, more than the 36 the table holds.
    for (int day = 1; day <= 40; ++day) lines.push_back(At(kToday - day, '0', "10000,0,1200,00000000,Old"));
    lines.push_back(At(kToday, '0', "10000,0,0905,00000000,Standup"));
    WriteSettings({}, lines);
    fixture.clock.SetLocal(Serial(2026, 12, 11, 9, 4, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    // The table is full, yet today's 09:05 alarm is in it.
    EXPECT_EQ(check.Table().EntryCount(), 36);
    EXPECT_EQ(check.Table().pendingCount, 1);
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    ASSERT_EQ(fixture.prompt.Popups().size(), 1u);
    EXPECT_EQ(fixture.prompt.Popups()[0].memoText, "\nStandup  ");
}

TEST_F(ReminderCheckTest, MissedRecordsBeyondTheTableRingAtTheDateChangeAsRoomIsMade) {
    std::vector<std::string> lines;
    for (int day = 1; day <= 40; ++day) lines.push_back(At(kToday - day, '0', "10000,0,1200,00000000,Old"));
    WriteSettings({}, lines);
    // Midnight into kToday with 40 missed records.
    fixture.clock.SetLocal(Serial(2026, 12, 10, 23, 59, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    // All 40 pop up at that one date change and are consumed, though the table holds at most 36.
    EXPECT_EQ(fixture.prompt.Popups().size(), 40u);
    EXPECT_TRUE(ReminderSection(path).empty());
}

TEST_F(ReminderCheckTest, AKeptReminderWaitsForTheNextDateEvenWhenTheClockStepsBack) {
    WriteSettings({"DelayRes=1"}, {At(kToday, '0', "11013,0,1400,00000000,Tea"),
                                   At(kToday, '1', "11013,0,1430,00000000,Walk")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 13, 59, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    // Advances one second and ticks until the clock reaches the serial, at most 4000 times.
    auto tickUntil = [&](double serial) {
        for (int i = 0; i < 4000 && fixture.clock.LocalNow() < serial; ++i) {
            fixture.clock.AdvanceSeconds(1);
            check.Tick();
        }
    };
    tickUntil(Serial(2026, 12, 11, 14, 31, 0));
    // Both daily records rang and, with DelayRes=1, were kept.
    ASSERT_EQ(fixture.prompt.Popups().size(), 2u);
    // The clock is set back an hour.
    fixture.clock.SetLocal(Serial(2026, 12, 11, 13, 31, 0));
    // A step back of an hour replays 13:31 to 14:40, and the kept records must not become pending
    // again.
    check.Tick();
    EXPECT_EQ(check.Table().pendingCount, 0) << "kept reminders are not pending again";
    tickUntil(Serial(2026, 12, 11, 14, 40, 0));
    EXPECT_EQ(fixture.prompt.Popups().size(), 2u) << "neither rings again that day";
    EXPECT_EQ(ReminderSection(path).size(), 2u);

    // At the next date both come as missed.
    fixture.clock.SetLocal(Serial(2026, 12, 11, 23, 59, 59));
    // 23:59:59, then 00:00:00 of the next day.
    check.Tick();
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    ASSERT_EQ(fixture.prompt.Popups().size(), 4u);
    // Both come as missed at the date change, in their line order.
    EXPECT_EQ(fixture.prompt.Popups()[2].memoText, "Missed reminder on 12/11/26:\nTea  ");
    EXPECT_EQ(fixture.prompt.Popups()[3].memoText, "Missed reminder on 12/11/26:\nWalk  ");
}

TEST_F(ReminderCheckTest, WarnAgainOnTheNightTheClocksGoBackCountsRealMinutes) {
    const int day = DayNumber(2026, 10, 25);
    WriteSettings({}, {At(day, '0', "10000,0,0250,00000000,Pills")});
    // Central European offsets, with summer time at a bias of -120 minutes.
    fixture.services.utcOffsetMinutesAt = test::CentralEuropeOffsetMinutes2026;
    fixture.clock.SetBiasMinutes(-120);
    fixture.clock.SetLocal(Serial(2026, 10, 25, 2, 49, 59));
    ReminderCheck check(path, fixture.services, TimeStyle{});
    // Warn again in 15 minutes.
    fixture.prompt.QueuePopupAnswer({false, 15});
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    // The one-time record is replaced by its copy at 02:05 winter time, which is 02:50 summer time
    // plus 15 minutes.
    EXPECT_EQ(ReminderSection(path), std::vector<std::string>{At(day, '0', "10000,0,0205,00000000,Pills")});

    // 03:00 summer time is 02:00 winter time.
    fixture.clock.SetLocal(Serial(2026, 10, 25, 2, 59, 59));
    check.Tick();
    // The clocks go back: the bias changes and local time repeats 02:00.
    fixture.clock.SetBiasMinutes(-60);
    fixture.clock.SetLocal(Serial(2026, 10, 25, 2, 0, 0));
    check.Tick();
    // 299 ticks reach 02:04:59 winter time.
    for (int i = 0; i < 299; ++i) {
        fixture.clock.AdvanceSeconds(1);
        check.Tick();
    }
    EXPECT_EQ(fixture.prompt.Popups().size(), 1u) << "not before 02:05 winter time";
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    // The copy rings at 02:05 winter time, 15 real minutes after 02:50 summer time.
    ASSERT_EQ(fixture.prompt.Popups().size(), 2u) << "15 real minutes after the answer";
    EXPECT_EQ(fixture.prompt.Popups()[1].memoText, "\nPills  ");
}

// A prompt whose popup runs the check again, as a timer firing while the
// popup waits for the user would.
class ReenteringPrompt : public ScriptedPrompt {
public:
    // While check is null, no inner tick is run.
    ReminderPopupAnswer Popup(const ReminderPopupRequest& request) override {
        if (check != nullptr) check->Tick();
        return ScriptedPrompt::Popup(request);
    }
    // Not owned; it must outlive every popup.
    ReminderCheck* check = nullptr;
};

TEST_F(ReminderCheckTest, ATickWhileAPopupIsOpenDoesNothing) {
    WriteSettings({}, {At(kToday, '0', "10000,0,1430,00000000,First"),
                       At(kToday, '1', "10000,0,1430,00000000,Second")});
    fixture.clock.SetLocal(Serial(2026, 12, 11, 14, 29, 59));
    ReenteringPrompt prompt;
    // Services built from the re-entering prompt and the fixture's sound and clock.
    ReminderServices services{prompt, fixture.sound, fixture.clock};
    ReminderCheck check(path, services, TimeStyle{});
    // Linked only after construction, because the check needs the services first.
    prompt.check = &check;
    fixture.clock.AdvanceSeconds(1);
    check.Tick();
    // The inner ticks add no popup: two in all, one per record, and both records consumed.
    EXPECT_EQ(prompt.Popups().size(), 2u);
    EXPECT_TRUE(ReminderSection(path).empty());
}

// The number of read system calls this process has made so far.
long ReadCalls() {
    // Reads per-process counters from the Linux /proc filesystem; if the stream fails or has no
    // syscr entry, -1 is returned.
    std::ifstream io("/proc/self/io");
    std::string name;
    long value = 0;
    // Reads name and value pairs; the syscr: entry is the count of read calls.
    while (io >> name >> value) {
        if (name == "syscr:") return value;
    }
    return -1;
}

TEST_F(ReminderCheckTest, AQuietTickReadsNoFile) {
    std::vector<std::string> lines;
    // Thirty records far ahead plus one tonight, so nothing is due in the half minute ticked.
    for (int i = 0; i < 30; ++i) lines.push_back(At(kToday + 40 + i, '0', "10000,0,1200,00000000,Later"));
    lines.push_back(At(kToday, '0', "10000,0,2300,00000000,Tonight"));
    WriteSettings({}, lines);
    fixture.clock.SetLocal(Serial(2026, 12, 11, 10, 0, 10));
    int ticksSeen = 0;
    ReminderCheckHooks hooks;
    hooks.clockLabel = [&] { ++ticksSeen; };
    ReminderCheck check(path, fixture.services, TimeStyle{}, hooks);
    // Each ReadCalls itself reads from /proc, so one call's cost is measured and expected as the
    // whole difference.
    const long baseline = ReadCalls();
    const long overhead = ReadCalls() - baseline;
    const long before = ReadCalls();
    // From 10:00:10 the ticks reach 10:00:40, before second 50, so no rebuild reads the file.
    for (int i = 0; i < 30; ++i) {
        fixture.clock.AdvanceSeconds(1);
        check.Tick();
    }
    const long after = ReadCalls();
    // Checked after the loop; before is -1 when /proc/self/io could not be read.
    if (before < 0) GTEST_SKIP() << "/proc/self/io is not readable here";
    EXPECT_EQ(after - before, overhead);
    // The clockLabel hook runs once per tick.
    EXPECT_EQ(ticksSeen, 30);
    EXPECT_TRUE(fixture.prompt.Popups().empty());
}

}  // namespace
}  // namespace orvanto
