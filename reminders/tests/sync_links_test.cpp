/*
 * Tests the SyncLinks section, whose entries are keyed by LinkKey of a reminder record and hold a
 * value read by ParseSyncLink and written by FormatSyncLink. The fixture writes three records, two
 * of them linked. Each test applies ReminderChange lists through ApplyReminderChanges and reads
 * the links back from disk. Together they check that an edit moves a link as edited, a consumption
 * moves it to the next occurrence or drops it, a deletion leaves it, and records and links are
 * rewritten together or not at all.
 */
#include "reminders/sync_links.h"

#include <gtest/gtest.h>

#include "reminders/recurrence.h"
#include "reminders/reminder_store.h"
#include "reminders/tests/reminder_test_support.h"

namespace orvanto {
namespace {

using test::ReminderTempFolder;
using test::ServicesFixture;
using test::SettingsText;
using test::WriteText;

constexpr int kDay = 740400;  // 7 December 2026
// kWeekly and kWeeklyNext are one series a week apart; kOther is never linked.
const std::string kWeekly = std::to_string(kDay) + "/0=11012,0,0900,00000000,Yoga";
const std::string kWeeklyNext = std::to_string(kDay + 7) + "/0=11012,0,0900,00000000,Yoga";
const std::string kOnce = std::to_string(kDay) + "/1=10000,0,1000,00000000,Dentist";
const std::string kOther = std::to_string(kDay + 1) + "/0=10000,0,9999,00000000,Unlinked";

class SyncLinksTest : public ::testing::Test {
protected:
    SyncLinksTest() {
        // Writes the Reminders section, then a SyncLinks section linking kWeekly and kOnce, the
        // latter with a uid holding commas.
        WriteText(path_, SettingsText({}, {kWeekly, kOnce, kOther}) + "\n[SyncLinks]\n" +
                             LinkLine(kWeekly, "1,s,yoga@x") + LinkLine(kOnce, "1,s,dentist,with,commas@x"));
    }

    static std::string LinkLine(const std::string& record, const std::string& value) {
        return LinkKey(record) + "=" + value + "\n";
    }

    // Reads the links from disk on each call, so checks see what ApplyReminderChanges wrote.
    SyncLinks Links() const { return ReadSyncLinks(IniFile(path_)); }
    std::optional<SyncLink> LinkOf(const std::string& record) const {
        const SyncLinks links = Links();
        const auto found = links.find(LinkKey(record));
        if (found == links.end()) return std::nullopt;
        return found->second;
    }

    ReminderTempFolder folder_;
    std::string path_ = folder_.File("ORVANTO.INI");
    IniFile settings_{path_};
};

TEST_F(SyncLinksTest, TheKeyIsTheRecordsIdentityWhateverItsSequenceCharacter) {
    // Another sequence character and trailing spaces keep the key, another date changes it, and
    // every key is 16 characters long.
    EXPECT_EQ(LinkKey(kWeekly), LinkKey(std::to_string(kDay) + "/7=11012,0,0900,00000000,Yoga  "));
    EXPECT_NE(LinkKey(kWeekly), LinkKey(kWeeklyNext));
    EXPECT_EQ(LinkKey(kWeekly).size(), 16u);
    EXPECT_EQ(LinkOf(kOnce)->uid, "dentist,with,commas@x");
}

// Formatting and parsing give back the same link, commas in the uid included; each listed value
// with a missing part, an unknown state letter or a two-letter state parses to nothing.
TEST_F(SyncLinksTest, LinkValuesReadBackAndOddOnesAreLeftOut) {
    const SyncLink link{"12", LinkState::kEdited, "a,b@c"};
    EXPECT_EQ(FormatSyncLink(link), "12,e,a,b@c");
    EXPECT_EQ(ParseSyncLink("12,e,a,b@c"), link);
    EXPECT_EQ(ParseSyncLink("3,n,new@x"), (SyncLink{"3", LinkState::kNew, "new@x"}));
    for (const char* odd : {"", "1", "1,s", "1,x,uid", ",s,uid", "1,s,", "1,ss,uid"})
        EXPECT_FALSE(ParseSyncLink(odd)) << odd;
}

TEST_F(SyncLinksTest, AnEditMovesTheLinkToTheNewRecordAsEdited) {
    const std::string moved = std::to_string(kDay) + "/0=11012,0,0930,00000000,Yoga moved";
    // Replacing kWeekly moves its link under the new record's key with state edited.
    ApplyReminderChanges(settings_, {ReminderChange{kWeekly, {moved}}});
    EXPECT_FALSE(LinkOf(kWeekly));
    EXPECT_EQ(LinkOf(moved), (SyncLink{"1", LinkState::kEdited, "yoga@x"}));
    // The command line's edit refuses to bring back a record another writer
    // removed (addOnlyIfRemoved), and is still an edit.
    const std::string again = std::to_string(kDay) + "/0=11012,0,0930,00000000,Yoga again";
    // The third field is addOnlyIfRemoved, per the comment above; the link still follows to the
    // new record as edited.
    ApplyReminderChanges(settings_, {ReminderChange{moved, {again}, true}});
    EXPECT_EQ(LinkOf(again), (SyncLink{"1", LinkState::kEdited, "yoga@x"}));
}

TEST_F(SyncLinksTest, AConsumedAlarmMovesTheLinkWithItsState) {
    ServicesFixture fixture;
    fixture.clock.SetLocal(test::Serial(2026, 12, 7, 9, 0, 5));
    const RescheduleSettings reschedule{"", 1, false};
    // Consumed with a warn-again copy: the link goes to the next occurrence,
    // not to the copy.
    const AnswerChange answer = ChangeForAnswer(kWeekly, true, 5, kDay, reschedule, fixture.services,
                                                RescheduleRules::kReminderCheck);
    EXPECT_TRUE(answer.change.consumption);
    ApplyReminderChanges(settings_, {answer.change});
    EXPECT_FALSE(LinkOf(kWeekly));
    // The link sits on kWeeklyNext still synced, and the warn-again copy gets none, so there are
    // still two links.
    EXPECT_EQ(LinkOf(kWeeklyNext), (SyncLink{"1", LinkState::kSynced, "yoga@x"}));
    EXPECT_EQ(Links().size(), 2u);
}

TEST_F(SyncLinksTest, AWarnAgainCopyAloneLeavesTheLinkWhereItIs) {
    ServicesFixture fixture;
    fixture.clock.SetLocal(test::Serial(2026, 12, 7, 9, 0, 5));
    const RescheduleSettings reschedule{"", 1, false};
    // The same alarm answered without consuming adds only the copy; kWeekly and its link stay.
    const AnswerChange answer = ChangeForAnswer(kWeekly, false, 5, kDay, reschedule, fixture.services,
                                                RescheduleRules::kReminderCheck);
    ApplyReminderChanges(settings_, {answer.change});
    EXPECT_EQ(LinkOf(kWeekly), (SyncLink{"1", LinkState::kSynced, "yoga@x"}));
    EXPECT_EQ(Links().size(), 2u);
}

TEST_F(SyncLinksTest, AConsumedAlarmWithoutNextOccurrenceDropsTheLink) {
    // Consuming kOnce with nothing added leaves no next occurrence, so its link goes and one
    // remains.
    ApplyReminderChanges(settings_, {ReminderChange{kOnce, {}, true, true}});
    EXPECT_FALSE(LinkOf(kOnce));
    EXPECT_EQ(Links().size(), 1u);
}

TEST_F(SyncLinksTest, ADeletionLeavesTheLinkBehindForTheNextSync) {
    // A plain deletion removes kOnce but keeps its link synced, leaving two records.
    ApplyReminderChanges(settings_, {ReminderChange{kOnce, {}}});
    EXPECT_EQ(LinkOf(kOnce), (SyncLink{"1", LinkState::kSynced, "dentist,with,commas@x"}));
    const ReminderLines left = ReadReminderLines(settings_);
    EXPECT_EQ(left.size(), 2u);
}

TEST_F(SyncLinksTest, AnEditThatFindsNoRoomKeepsRecordAndLink) {
    ReminderLines full;
    // Fills day kDay + 30 with kMaxRecordsPerDay records, one for each sequence character.
    for (int i = 0; i < kMaxRecordsPerDay; ++i)
        full.push_back(std::to_string(kDay + 30) + "/" + kSequenceCharacters[static_cast<std::size_t>(i)] +
                       "=10000,0,9999,00000000,n" + std::to_string(i));
    ApplyReminderChanges(settings_, {ReminderChange{std::nullopt, full}});
    // Moving kWeekly onto the full day does not happen, so the link stays synced on kWeekly.
    ApplyReminderChanges(
        settings_, {ReminderChange{kWeekly, {std::to_string(kDay + 30) + "/0=11012,0,0900,00000000,Yoga"}}});
    EXPECT_EQ(LinkOf(kWeekly), (SyncLink{"1", LinkState::kSynced, "yoga@x"}));
}

TEST_F(SyncLinksTest, RecordsAndLinksAreWrittenInOneRewrite) {
    const std::string before = test::ReadText(path_);
    const std::string moved = std::to_string(kDay) + "/0=11012,0,0930,00000000,Yoga moved";
    // One call both edits kWeekly and deletes kOnce; the new record and its edited link both reach
    // the file.
    ApplyReminderChanges(settings_, {ReminderChange{kWeekly, {moved}}, ReminderChange{kOnce, {}}});
    const std::string after = test::ReadText(path_);
    EXPECT_NE(before, after);
    EXPECT_NE(after.find(LinkKey(moved) + "=1,e,yoga@x"), std::string::npos);
    EXPECT_NE(after.find(moved.substr(moved.find('='))), std::string::npos);

    // A writer that cannot replace the file changes neither section: the
    // records and their links never disagree on disk.
    std::filesystem::permissions(folder_.File(""),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root can still write to a read-only folder, so the failing half runs only when access
    // reports no write permission.
    const bool canStillWrite = ::access(folder_.File("").c_str(), W_OK) == 0;  // root
    if (!canStillWrite) {
        EXPECT_THROW(ApplyReminderChanges(settings_, {ReminderChange{moved, {kWeekly}}}), EIniFileError);
        // After the throw the file is still exactly as the first rewrite left it.
        EXPECT_EQ(test::ReadText(path_), after);
    }
    // Restores write permission for the tests and the folder's removal.
    std::filesystem::permissions(folder_.File(""), std::filesystem::perms::owner_all);
}

TEST_F(SyncLinksTest, AFileWithoutLinksGetsNoLinkSection) {
    // Overwrites the fixture's file with a single unlinked record, so no SyncLinks section exists;
    // editing that record must not create one.
    WriteText(path_, SettingsText({}, {kOther}));
    ApplyReminderChanges(settings_,
                         {ReminderChange{kOther, {std::to_string(kDay + 2) + "/0=10000,0,9999,00000000,x"}}});
    EXPECT_FALSE(settings_.SectionExists(kSyncLinksSection));
}

}  // namespace
}  // namespace orvanto
