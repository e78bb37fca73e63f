/*
 * Checks the reminder store: how a new reminder picks its sequence character, how the section is
 * written back, and how a list of changes is applied to the section as it is on disk. Line keys
 * have the form day/character. The AppendReminder and InsertReminder cases use an in-memory line
 * list or an IniFile and must refuse when a day has no free character. The ApplyReminderChanges
 * cases check which records match, what counts as gone and which days are reported full, with the
 * prompt shown later by ReportFullDays.
 */
#include "reminders/reminder_store.h"

#include <gtest/gtest.h>

#include "reminders/tests/reminder_test_support.h"

namespace orvanto {
namespace {

using test::ReminderSection;
using test::ReminderTempFolder;
using test::ServicesFixture;
using test::SettingsText;
using test::WriteText;

// Builds one day's record lines with keys 730563/<c> and text "r"+c, so that each case can choose
// exactly which sequence characters are already taken.
ReminderLines DayWith(const std::vector<char>& sequences) {
    ReminderLines lines;
    for (char c : sequences) lines.push_back(std::string("730563/") + c + "=10000,0,9999,00000000,r" + c);
    return lines;
}

// The highest taken character is 5, so the new line gets 6, even though 2, 3 and 4 are free.
TEST(AppendReminderTest, TakesTheCharacterAfterTheHighest) {
    ServicesFixture fixture;
    ReminderLines lines = DayWith({'0', '1', '5'});
    ASSERT_TRUE(AppendReminder(730563, "10000", 0, "9999", "00000000", "new", lines, fixture.services));
    EXPECT_EQ(lines.back(), "730563/6=10000,0,9999,00000000,new");
}

// The $DEL$ line holds C, yet the new line gets A, so deleted lines do not count as taken. The
// expected text "Call" shows the "--:--," prefix of the given text is dropped.
TEST(AppendReminderTest, SkipsDeletedLinesAndFollowsNineWithA) {
    ServicesFixture fixture;
    ReminderLines lines = DayWith({'0', '9'});
    lines.push_back("$DEL$730563/C=10000,0,9999,00000000,gone");
    ASSERT_TRUE(
        AppendReminder(730563, "10000", 2, "1430", "00000000", "--:--,Call", lines, fixture.services));
    EXPECT_EQ(lines.back(), "730563/A=10000,2,1430,00000000,Call");
}

TEST(AppendReminderTest, AFullDayRefusesWithTheMessageAndSound) {
    ServicesFixture fixture;
    // Uses every sequence character, so no character is left for the new line.
    std::vector<char> all(kSequenceCharacters.begin(), kSequenceCharacters.end());
    ReminderLines lines = DayWith(all);
    EXPECT_FALSE(AppendReminder(730563, "10000", 0, "9999", "00000000", "new", lines, fixture.services));
    // The refused append leaves the list at the 36 lines DayWith built, one per character.
    EXPECT_EQ(lines.size(), 36u);
    // The refusal shows one error prompt with a cancel button and plays the exclamation sound.
    ASSERT_EQ(fixture.prompt.Log().size(), 1u);
    EXPECT_EQ(fixture.prompt.Log()[0].text, "There are too many reminders for this day.");
    EXPECT_EQ(fixture.prompt.Log()[0].messageKind, MessageKind::Error);
    EXPECT_TRUE(fixture.prompt.Log()[0].cancelButton);
    EXPECT_EQ(fixture.sound.played, std::vector<std::string>{"event:SystemExclamation"});
}

TEST(AppendReminderTest, ALineOfNoFormHoldingZLeavesTheLowerCharactersFree) {
    // A rescheduled daily series landing on a day whose only line (of no
    // record form) holds "Z": the day is not full.
    ServicesFixture fixture;
    ReminderLines lines = {"732669/Z=10000,Call,Bob"};
    // The day's only line holds Z, so there is no character after the highest, and the lowest free
    // character, 0, is taken instead of refusing.
    ASSERT_TRUE(AppendReminder(732669, "11013", 0, "9999", "00000000", "Daily", lines, fixture.services));
    EXPECT_EQ(lines.back(), "732669/0=11013,0,9999,00000000,Daily");
    // No prompt appears, because the day still had free characters.
    EXPECT_TRUE(fixture.prompt.Log().empty());
}

TEST(AppendReminderTest, WithZTakenTheLowestFreeCharacterIsUsed) {
    ServicesFixture fixture;
    std::vector<char> most(kSequenceCharacters.begin(), kSequenceCharacters.end());
    most.erase(most.begin() + 7);  // "7" is free
    ReminderLines lines = DayWith(most);
    // Z is taken, so the search falls back to the lowest free character, which is 7.
    ASSERT_TRUE(AppendReminder(730563, "10000", 0, "9999", "00000000", "new", lines, fixture.services));
    EXPECT_EQ(lines.back(), "730563/7=10000,0,9999,00000000,new");
}

TEST(InsertReminderTest, TakesTheFirstFreeKey) {
    ReminderTempFolder folder;
    const std::string path = folder.File("orvanto.ini");
    // The day already holds 0, 1 and 5.
    WriteText(path, SettingsText({}, DayWith({'0', '1', '5'})));
    ServicesFixture fixture;
    IniFile settings(path);
    // The value is padded with spaces. The read-back below shows it stored trimmed under 730563/2,
    // the first free character, unlike AppendReminder, which would pick 6.
    ASSERT_TRUE(InsertReminder(settings, 730563, "  10000,0,9999,00000000,new  ", fixture.services));
    EXPECT_EQ(settings.ReadString("Reminders", "730563/2", ""), "10000,0,9999,00000000,new");
}

TEST(InsertReminderTest, AFullDayWritesNothing) {
    ReminderTempFolder folder;
    const std::string path = folder.File("orvanto.ini");
    std::vector<char> all(kSequenceCharacters.begin(), kSequenceCharacters.end());
    WriteText(path, SettingsText({}, DayWith(all)));
    // The file is captured before the call so the check can show the refusal left every byte
    // unchanged.
    const std::string before = test::ReadText(path);
    ServicesFixture fixture;
    IniFile settings(path);
    EXPECT_FALSE(InsertReminder(settings, 730563, "10000,0,9999,00000000,new", fixture.services));
    EXPECT_EQ(test::ReadText(path), before);
    EXPECT_EQ(fixture.prompt.Texts(), std::vector<std::string>{"There are too many reminders for this day."});
}

TEST(WriteBackRemindersTest, RenumbersAMixedDayAndKeepsLinesOfNoForm) {
    ReminderTempFolder folder;
    const std::string path = folder.File("orvanto.ini");
    // The Settings and Colors entries are checked after the write-back to show that other sections
    // survive it.
    WriteText(path, SettingsText({"DateFormat=1"}, {}) + "\n[Colors]\nTheme=0\n");
    ServicesFixture fixture;
    IniFile settings(path);
    ReminderLines lines = {
        "730563/0=10000,0,0900,00000000,Nine",
        "730563/1=10000,0,0815,00000000,Quarter past eight",
        "730563/2=10000,0,9999,00000000,All day",
        "730563/3=10000,0,1200,00000000,Noon",
        "garbage/x=kept as it is",
    };
    // Marks the Noon record (index 3) as deleted, so the write-back drops it.
    DeleteMark(lines, 3);
    WriteBackReminders(lines, settings);
    // The remaining records are renumbered from 0 in time order, with the 9999 time field ahead of
    // 0815 and 0900. The line of no record form is kept as it was, after the records.
    const std::vector<std::string> expected = {
        "730563/0=10000,0,9999,00000000,All day",
        "730563/1=10000,0,0815,00000000,Quarter past eight",
        "730563/2=10000,0,0900,00000000,Nine",
        "garbage/x=kept as it is",
    };
    EXPECT_EQ(ReminderSection(path), expected);
    EXPECT_EQ(settings.ReadInteger("Settings", "DateFormat", 0), 1);
    EXPECT_EQ(settings.ReadInteger("Colors", "Theme", 7), 0);
}

TEST(WriteBackRemindersTest, LinesOfTheFileThatDidNotChangeKeepTheirBytes) {
    // A stray carriage return in front of a line, notes among the records,
    // CRLF ends and a 1,500-character text: a write-back that consumes one
    // record changes nothing else.
    ReminderTempFolder folder;
    const std::string path = folder.File("orvanto.ini");
    const std::string longText(1500, 'x');
    // The "\r[Settings]x=1" line stays inside [Reminders] rather than opening a section. The CRLF
    // ends, the "; birthdays below" note and the long text must all come back byte for byte.
    const std::string kept =
        "[Settings]\r\nDateFormat=1\r\n\r\n[Reminders]\r\n\r[Settings]x=1\r\n"
        "; birthdays below\r\n732669/0=10000,0,9999,00000000," +
        longText + "\r\n";
    WriteText(path, kept + "732670/0=10000,0,9999,00000000,Gone\r\n# last note\r\n");
    IniFile settings(path);
    // Three lines come back: the stray-CR line and the two records. The notes are not among them.
    ReminderLines lines = ReadReminderLines(settings);
    ASSERT_EQ(lines.size(), 3u);
    // Index 2 is the Gone record of day 732670.
    DeleteMark(lines, 2);
    WriteBackReminders(lines, settings);
    // Only the Gone line disappears. The "# last note" line after it stays, and so does everything
    // before it.
    EXPECT_EQ(test::ReadText(path), kept + "# last note\r\n");
    EXPECT_EQ(settings.ReadInteger("Settings", "DateFormat", -1), 1);
    EXPECT_EQ(ReminderSection(path).size(), 2u);
}

}  // namespace
}  // namespace orvanto

namespace orvanto {
namespace {

using test::ReminderSection;
using test::ReminderTempFolder;
using test::SettingsText;
using test::WriteText;

// A window read the section, then another writer changed it: the change
// applied afterwards touches only its own record and keeps the other
// writer's lines.
TEST(ApplyReminderChangesTest, AppliesTheDeltaToTheSectionAsItIsNow) {
    ReminderTempFolder folder;
    const std::string path = folder.File("ORVANTO.INI");
    WriteText(path, SettingsText({}, {"730563/0=10000,0,0900,00000000,Dentist",
                                      "730563/1=10000,0,1000,00000000,Call Bob"}));
    // The lines taken here stand for what a window read before the other writer's change.
    const ReminderLines readEarlier = ReminderSection(path);
    // Another writer adds a record of the same day and removes "Call Bob".
    WriteText(path, SettingsText({}, {"730563/0=10000,0,0800,00000000,Imported",
                                      "730563/1=10000,0,0900,00000000,Dentist"}));
    IniFile settings(path);
    // The removal names 730563/0, but the Dentist record now sits under 730563/1 on disk. It still
    // matches, because matching ignores the sequence character.
    const ReminderChangeOutcome outcome = ApplyReminderChanges(
        settings, {ReminderChange{readEarlier[0], {"730563/0=10000,0,0930,00000000,Dentist moved"}, false}});
    EXPECT_TRUE(outcome.written);
    // The Dentist record was found, so no removal went unmatched, and the other writer's Imported
    // line survives.
    EXPECT_EQ(outcome.recordsGone, 0);
    EXPECT_EQ(ReminderSection(path), (ReminderLines{"730563/0=10000,0,0800,00000000,Imported",
                                                    "730563/1=10000,0,0930,00000000,Dentist moved"}));
}

TEST(ApplyReminderChangesTest, AConsumptionOfARecordAlreadyGoneAddsNothing) {
    ReminderTempFolder folder;
    const std::string path = folder.File("ORVANTO.INI");
    WriteText(path, SettingsText({}, {"730563/0=10000,0,0800,00000000,Other"}));
    IniFile settings(path);
    // The removed line is not on disk and addOnlyIfRemoved is true, so its next occurrence is not
    // added.
    const ReminderChange consumed{
        "730563/1=11013,0,0900,00000000,Daily", {"730564/0=11013,0,0900,00000000,Daily"}, true};
    const ReminderChange edited{
        "730563/5=10000,0,1000,00000000,Gone", {"730565/0=10000,0,1000,00000000,Kept"}, false};
    const ReminderChangeOutcome outcome = ApplyReminderChanges(settings, {consumed, edited});
    // Both removals miss, so recordsGone is 2. The edit is still added because its
    // addOnlyIfRemoved flag is false.
    EXPECT_EQ(outcome.recordsGone, 2);
    EXPECT_EQ(ReminderSection(path),
              (ReminderLines{"730563/0=10000,0,0800,00000000,Other", "730565/0=10000,0,1000,00000000,Kept"}));
}

TEST(ApplyReminderChangesTest, AFullDayIsReportedAfterTheWriteAndTheRestApplied) {
    ReminderTempFolder folder;
    const std::string path = folder.File("ORVANTO.INI");
    ReminderLines full;
    for (char c : kSequenceCharacters)
        full.push_back(std::string("730563/") + c + "=10000,0,9999,00000000,r" + c);
    WriteText(path, SettingsText({}, full));
    IniFile settings(path);
    // With no removal, both lines are plain additions. The first one targets a day already holding
    // all 36 characters.
    const ReminderChangeOutcome outcome = ApplyReminderChanges(
        settings, {ReminderChange{
                      std::nullopt,
                      {"730563/0=10000,0,9999,00000000,one more", "730564/0=10000,0,9999,00000000,next day"},
                      false}});
    EXPECT_EQ(outcome.fullDays, std::vector<int>{730563});
    // The section holds 37 lines: the 36 existing ones plus the next-day line. The full day is
    // listed in fullDays instead of blocking the write.
    EXPECT_EQ(ReminderSection(path).size(), 37u);
    test::ServicesFixture fixture;
    // ApplyReminderChanges itself shows no prompt. The message appears only when the outcome is
    // passed to ReportFullDays.
    ReportFullDays(outcome, fixture.services);
    ASSERT_EQ(fixture.prompt.Log().size(), 1u);
    EXPECT_EQ(fixture.prompt.Log()[0].text, "There are too many reminders for this day.");
}

TEST(ApplyReminderChangesTest, NothingToChangeWritesNothing) {
    ReminderTempFolder folder;
    const std::string path = folder.File("ORVANTO.INI");
    const std::string text = SettingsText({}, {"730563/0=10000,0,0800,00000000,Other"});
    WriteText(path, text);
    IniFile settings(path);
    // The only removal misses and nothing is added, so written is false and the file stays
    // untouched.
    EXPECT_FALSE(
        ApplyReminderChanges(settings, {ReminderChange{"730563/0=10000,0,0900,00000000,x", {}, true}})
            .written);
    EXPECT_EQ(test::ReadText(path), text);
}

TEST(ApplyReminderChangesTest, TellsWhichChangesTookEffect) {
    ReminderTempFolder folder;
    const std::string path = folder.File("orvanto.ini");
    WriteText(path, SettingsText({}, {"740404/0=10000,0,1430,00000000,Dentist"}));
    ReminderChange gone;
    gone.removed = "740404/3=10000,0,1500,00000000,Not there";
    gone.added = {"740405/0=10000,0,1500,00000000,Next"};
    gone.addOnlyIfRemoved = true;
    ReminderChange found;
    // The sequence character and the spaces around the value differ from the stored Dentist line,
    // yet it matches and is removed.
    found.removed = "740404/7= 10000,0,1430,00000000,Dentist ";
    ReminderChange addOnly;
    addOnly.added = {"740406/0=10000,0,1500,00000000,New"};
    IniFile settings(path);
    const ReminderChangeOutcome outcome = ApplyReminderChanges(settings, {gone, found, addOnly});
    // Each change gets one flag, in order. Gone took no effect because its removal missed and its
    // addition depended on it. Found removed its record, and addOnly added its line.
    EXPECT_EQ(outcome.applied, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(outcome.recordsGone, 1);
    EXPECT_EQ(ReminderSection(path), std::vector<std::string>{"740406/0=10000,0,1500,00000000,New"});
}

TEST(RecordIdentityTest, EqualExactlyWhenSameRecordHolds) {
    const std::vector<std::string> lines = {
        "740404/0=10000,0,1430,00000000,Dentist", "740404/5=  10000,0,1430,00000000,Dentist ",
        "740405/0=10000,0,1430,00000000,Dentist", "740404/0=10000,0,1431,00000000,Dentist",
        "abc/0=10000,0,1430,00000000,Dentist",    "abc/1=10000,0,1430,00000000,Dentist",
        "740404=10000,0,1430,00000000,Dentist",
    };
    for (const std::string& a : lines) {
        for (const std::string& b : lines) {
            // For every pair of the lines, comparing RecordIdentity values gives the same answer
            // as SameRecord.
            EXPECT_EQ(RecordIdentity(a) == RecordIdentity(b), SameRecord(a, b)) << a << " / " << b;
        }
    }
    EXPECT_TRUE(SameRecord(lines[0], lines[1]));
    // The line whose key has no "/character" part is not the same record as the one that has it.
    EXPECT_FALSE(SameRecord(lines[0], lines[6]));
}

}  // namespace
}  // namespace orvanto

namespace orvanto {
namespace {

// An edit that moves a record to a day that filled up meanwhile keeps the
// old record; a consumption whose next occurrence finds no room still goes.
TEST(ApplyReminderChangesTest, AnEditToAFullDayKeepsTheRecordItWasToReplace) {
    test::ReminderTempFolder folder;
    const std::string path = folder.File("ORVANTO.INI");
    // The edit and the consumption both target day 730563, which the loop below fills with every
    // sequence character.
    ReminderLines lines{"730560/0=10000,0,0900,00000000,Mine", "730561/0=11013,0,0900,00000000,Daily"};
    for (char c : kSequenceCharacters)
        lines.push_back(std::string("730563/") + c + "=10000,0,9999,00000000,r" + c);
    test::WriteText(path, test::SettingsText({}, lines));
    IniFile settings(path);
    const ReminderChange edit{
        "730560/0=10000,0,0900,00000000,Mine", {"730563/0=10000,0,0900,00000000,Mine"}, false};
    const ReminderChange consumed{
        "730561/0=11013,0,0900,00000000,Daily", {"730563/0=11013,0,0900,00000000,Daily"}, true};
    const ReminderChangeOutcome outcome = ApplyReminderChanges(settings, {edit, consumed});
    // Each change that found no room reports the day once, so 730563 appears twice.
    EXPECT_EQ(outcome.fullDays, (std::vector<int>{730563, 730563}));
    const ReminderLines after = test::ReminderSection(path);
    EXPECT_EQ(after.front(), "730560/0=10000,0,0900,00000000,Mine");
    // Starting from 38 lines, Mine stays because its edit could not be placed, and Daily is
    // removed although its next occurrence found no room, leaving 37.
    EXPECT_EQ(after.size(), 37u);
}

}  // namespace
}  // namespace orvanto
