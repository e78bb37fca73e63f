/*
 * Runs single sync passes between test Devices and an in-memory CalDAV collection and checks both
 * sides afterwards. Each Device keeps reminder lines and links, and its Sync runs a pass that
 * returns a CalendarSyncOutcome with counts, a request total, conflict notes and an error. The
 * tests steer the collection through flags and hooks (refuseWrites, refuseTokens,
 * omitShortLivedMembers, beforeNextWrite) and read its counters (fetches, creates, updates).
 * Together they cover uploads, downloads, edits, deletions, conflicts, refused writes and tokens,
 * foreign and past events, full days, a taken href and a second calendar.
 */
#include "sync/sync_pass.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sync/tests/sync_test_support.h"

namespace orvanto {
namespace {

using sync_test::At;
using sync_test::Device;
using sync_test::kToday;
using sync_test::ServerSummaries;

// Devices made in a test body are destroyed before these members, so they never outlive server_ or
// the zone.
class SyncPassTest : public ::testing::Test {
protected:
    sync_test::ZoneScope zone_{"Europe/Madrid"};
    test::MemoryCalDavCollection server_;
};

// The laptop builds from the server the same records and the same link table as the phone that
// uploaded.
TEST_F(SyncPassTest, ANewRecordGoesUpAndComesDownOnAnotherDevice) {
    Device phone(server_, "phone");
    Device laptop(server_, "laptop");
    phone.Add(At(kToday + 3, "10000,0,0930,00000000,Dentist"));
    const CalendarSyncOutcome up = phone.Sync();
    ASSERT_TRUE(up.ok) << up.error;
    EXPECT_EQ(up.counts.uploaded, 1);
    EXPECT_EQ(server_.members.size(), 1u);
    EXPECT_EQ(phone.Links().begin()->second.state, LinkState::kSynced);

    const CalendarSyncOutcome down = laptop.Sync();
    ASSERT_TRUE(down.ok) << down.error;
    EXPECT_EQ(down.counts.downloaded, 1);
    EXPECT_EQ(laptop.Records(), phone.Records());
    EXPECT_EQ(laptop.Links(), phone.Links());
}

TEST_F(SyncPassTest, APassThatFindsNothingNewIsOneRequestAndWritesNothing) {
    Device phone(server_);
    phone.Add(At(kToday + 3, "10000,0,0930,00000000,Dentist"));
    ASSERT_TRUE(phone.Sync().ok);
    // The token of the first pass was asked before its upload: the second
    // pass sees the upload as a change (its ETag known, nothing fetched).
    const CalendarSyncOutcome second = phone.Sync();
    EXPECT_EQ(second.requests, 1);
    EXPECT_EQ(server_.fetches, 0);
    // Both the bytes and the modification times are kept, so even a rewrite with identical content
    // would fail the checks below.
    const auto settingsTime = std::filesystem::last_write_time(phone.Settings().FileName());
    const auto stateTime = std::filesystem::last_write_time(phone.StatePath());
    const std::string settingsBytes = test::ReadFileBytes(phone.Settings().FileName());
    const std::string stateBytes = test::ReadFileBytes(phone.StatePath());

    const CalendarSyncOutcome again = phone.Sync();
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.requests, 1);
    EXPECT_TRUE(test::ReadFileBytes(phone.Settings().FileName()) == settingsBytes);
    EXPECT_TRUE(test::ReadFileBytes(phone.StatePath()) == stateBytes);
    EXPECT_EQ(std::filesystem::last_write_time(phone.Settings().FileName()), settingsTime);
    EXPECT_EQ(std::filesystem::last_write_time(phone.StatePath()), stateTime);
}

// An edit must reuse the member's href and UID: one update, and never a delete followed by a
// create.
TEST_F(SyncPassTest, AnEditReachesTheServerAsAnUpdateOfTheSameEvent) {
    Device phone(server_);
    const std::string dentist = At(kToday + 3, "10000,0,0930,00000000,Dentist");
    phone.Add(dentist);
    ASSERT_TRUE(phone.Sync().ok);
    const std::string href = server_.members.begin()->first;
    const std::string uid = phone.Links().begin()->second.uid;

    phone.Edit(dentist, At(kToday + 4, "10000,0,1000,00000000,Dentist moved"));
    // The local edit marks the link kEdited, and the pass brings it back to kSynced.
    EXPECT_EQ(phone.Links().begin()->second.state, LinkState::kEdited);
    const CalendarSyncOutcome outcome = phone.Sync();
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.counts.uploaded, 1);
    ASSERT_EQ(server_.members.size(), 1u);
    EXPECT_EQ(server_.members.begin()->first, href);
    EXPECT_EQ(server_.updates, 1);
    EXPECT_NE(server_.members.begin()->second.text.find("UID:" + uid), std::string::npos);
    EXPECT_EQ(ServerSummaries(server_), std::vector<std::string>{"Dentist moved"});
    EXPECT_EQ(phone.Links().begin()->second.state, LinkState::kSynced);
}

// An event of another program: several weekdays, an exception, an attendee,
// a long folded description and an alarm of its own.
const std::string kForeignEvent =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//Another//Team Calendar 3.1//EN\r\n"
    "BEGIN:VEVENT\r\n"
    "UID:standup-42@example.org\r\n"
    "DTSTAMP:20261101T080000Z\r\n"
    "DTSTART:20261102T080000Z\r\n"
    "DTEND:20261102T081500Z\r\n"
    "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR\r\n"
    "EXDATE:20261216T080000Z\r\n"
    "SUMMARY:Standup\r\n"
    "ATTENDEE;CN=Anna;ROLE=REQ-PARTICIPANT:mailto:anna@example.org\r\n"
    "DESCRIPTION:What we did yesterday\\, what we do today\\, and what stands in \r\n"
    " the way. Keep it short.\r\n"
    "BEGIN:VALARM\r\n"
    "ACTION:DISPLAY\r\n"
    "TRIGGER:-PT10M\r\n"
    "DESCRIPTION:Standup in ten minutes\r\n"
    "END:VALARM\r\n"
    "END:VEVENT\r\n"
    "END:VCALENDAR\r\n";
const std::string kForeignHref = "/cal/standup-42.ics";

// Replaces only the first occurrence, and returns the text unchanged when `from` is absent. For
// example, Replaced("a b a", "a", "c") gives "c b a".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(SyncPassTest, AForeignEventStaysByteForByteAndAnEditChangesOnlyItsSummary) {
    server_.Put(kForeignHref, kForeignEvent);
    Device phone(server_);
    const CalendarSyncOutcome first = phone.Sync();
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.counts.downloaded, 1);
    // One weekly record per weekday, from their next dates on.
    EXPECT_EQ(phone.Texts(), (std::vector<std::string>{"Standup", "Standup", "Standup"}));

    // Other changes come and go; the event is never written.
    phone.Add(At(kToday + 1, "10000,0,9999,00000000,Dentist"));
    // Three passes with another record going up; updates staying at 0 shows the foreign member was
    // never rewritten.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(phone.Sync().ok);
    EXPECT_EQ(server_.updates, 0);
    EXPECT_TRUE(server_.members.at(kForeignHref).text == kForeignEvent);

    const std::string monday = *phone.Find("Standup");
    // Keeps the line up to and including its last comma and swaps the text after it, so
    // "…,Standup" becomes "…,Standup, moved to the big room".
    phone.Edit(monday, monday.substr(0, monday.rfind(',') + 1) + "Standup, moved to the big room");
    const CalendarSyncOutcome edited = phone.Sync();
    ASSERT_TRUE(edited.ok) << edited.error;
    EXPECT_EQ(edited.counts.uploaded, 1);
    EXPECT_EQ(server_.updates, 1);
    // Only the SUMMARY line may differ from the original, with the new comma escaped as "\," as
    // iCalendar text requires.
    EXPECT_EQ(server_.members.at(kForeignHref).text,
              Replaced(kForeignEvent, "SUMMARY:Standup\r\n", "SUMMARY:Standup\\, moved to the big room\r\n"));
}

// Consuming a weekly alarm moves the record from kToday + 1 to kToday + 8 but leaves the link
// kSynced. The pass is then only the listing request, and the server text stays as uploaded.
TEST_F(SyncPassTest, AConsumedAlarmUploadsNothing) {
    Device phone(server_);
    const std::string weekly = At(kToday + 1, "11012,0,0900,00000000,Yoga");
    phone.Add(weekly);
    ASSERT_TRUE(phone.Sync().ok);
    ASSERT_TRUE(phone.Sync().ok);
    const std::string uploaded = server_.members.begin()->second.text;

    phone.Consume(weekly, At(kToday + 8, "11012,0,0900,00000000,Yoga"));
    EXPECT_EQ(phone.Links().begin()->second.state, LinkState::kSynced);
    const CalendarSyncOutcome outcome = phone.Sync();
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.requests, 1);
    EXPECT_EQ(outcome.counts.uploaded, 0);
    EXPECT_TRUE(server_.members.begin()->second.text == uploaded);
    // An edit made afterwards is measured from where the record now stands:
    // only its text goes up, not the consumed occurrence.
    const std::string later = At(kToday + 8, "11012,0,0900,00000000,Yoga with Anna");
    // The expected text is the uploaded one with only SUMMARY and DESCRIPTION changed, so the date
    // moved by consuming is not written.
    phone.Edit(At(kToday + 8, "11012,0,0900,00000000,Yoga"), later);
    ASSERT_TRUE(phone.Sync().ok);
    EXPECT_TRUE(server_.members.begin()->second.text ==
                Replaced(Replaced(uploaded, "SUMMARY:Yoga\r\n", "SUMMARY:Yoga with Anna\r\n"),
                         "DESCRIPTION:Yoga\r\n", "DESCRIPTION:Yoga with Anna\r\n"));
}

// A one-off record consumed with no next occurrence leaves the device, but the pass deletes
// nothing on the server.
TEST_F(SyncPassTest, AConsumedAlarmWithoutNextOccurrenceLeavesTheEventOnTheServer) {
    Device phone(server_);
    const std::string once = At(kToday + 1, "10000,0,0900,00000000,Call Ben");
    phone.Add(once);
    ASSERT_TRUE(phone.Sync().ok);
    phone.Consume(once, std::nullopt);
    const CalendarSyncOutcome outcome = phone.Sync();
    EXPECT_EQ(outcome.counts.deleted, 0);
    EXPECT_EQ(server_.members.size(), 1u);
    EXPECT_TRUE(phone.Records().empty());
}

// The laptop's edit reaches the server first. The phone's edit of the same record then keeps the
// server's version and goes up as a "(conflict copy)", which the outcome reports. After the laptop
// syncs again, both devices match the server.
TEST_F(SyncPassTest, ChangedOnBothSidesKeepsTheServersVersionAndACopy) {
    Device phone(server_, "phone");
    Device laptop(server_, "laptop");
    const std::string dentist = At(kToday + 3, "10000,0,0930,00000000,Dentist");
    phone.Add(dentist);
    ASSERT_TRUE(phone.Sync().ok);
    ASSERT_TRUE(laptop.Sync().ok);
    laptop.Edit(dentist, At(kToday + 3, "10000,0,0930,00000000,Dentist with Ben"));
    ASSERT_TRUE(laptop.Sync().ok);
    phone.Edit(dentist, At(kToday + 3, "10000,0,1000,00000000,Dentist at ten"));

    const CalendarSyncOutcome outcome = phone.Sync();
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.counts.conflicts, 1);
    ASSERT_EQ(outcome.conflicts.size(), 1u);
    EXPECT_NE(outcome.conflicts[0].find("Dentist at ten"), std::string::npos);
    EXPECT_EQ(ServerSummaries(server_),
              (std::vector<std::string>{"Dentist at ten (conflict copy)", "Dentist with Ben"}));
    ASSERT_TRUE(laptop.Sync().ok);
    std::vector<std::string> phoneTexts = phone.Texts(), laptopTexts = laptop.Texts();
    std::sort(phoneTexts.begin(), phoneTexts.end());
    std::sort(laptopTexts.begin(), laptopTexts.end());
    EXPECT_EQ(phoneTexts, ServerSummaries(server_));
    EXPECT_EQ(laptopTexts, ServerSummaries(server_));
}

// Each case uses its own server and devices. Only which device deletes changes, and in both orders
// the edited record survives everywhere.
TEST_F(SyncPassTest, ADeletionOnOneSideAndAnEditOnTheOtherKeepTheEdit) {
    struct Case {
        const char* name;
        bool phoneDeletes;  // else the laptop deletes, and the phone edits
    };
    for (const Case& c :
         {Case{"deleted here, edited there", true}, Case{"deleted there, edited here", false}}) {
        SCOPED_TRACE(c.name);
        test::MemoryCalDavCollection server;
        Device phone(server, "phone");
        Device laptop(server, "laptop");
        const std::string dentist = At(kToday + 3, "10000,0,0930,00000000,Dentist");
        const std::string edited = At(kToday + 3, "10000,0,0930,00000000,Dentist, bring the card");
        phone.Add(dentist);
        ASSERT_TRUE(phone.Sync().ok);
        ASSERT_TRUE(laptop.Sync().ok);
        Device& deleter = c.phoneDeletes ? phone : laptop;
        Device& editor = c.phoneDeletes ? laptop : phone;
        editor.Edit(dentist, edited);
        deleter.Delete(dentist);
        // The edit reaches the server first in one case, last in the other.
        ASSERT_TRUE(laptop.Sync().ok);
        ASSERT_TRUE(phone.Sync().ok);
        ASSERT_TRUE(laptop.Sync().ok);
        EXPECT_EQ(ServerSummaries(server), std::vector<std::string>{"Dentist, bring the card"});
        EXPECT_EQ(phone.Texts(), std::vector<std::string>{"Dentist, bring the card"});
        EXPECT_EQ(laptop.Texts(), std::vector<std::string>{"Dentist, bring the card"});
    }
}

// Deleting the record removes both the server member and the device's link.
TEST_F(SyncPassTest, ADeletionHereDeletesTheEventOnTheServer) {
    Device phone(server_);
    const std::string dentist = At(kToday + 3, "10000,0,0930,00000000,Dentist");
    phone.Add(dentist);
    ASSERT_TRUE(phone.Sync().ok);
    phone.Delete(dentist);
    const CalendarSyncOutcome outcome = phone.Sync();
    EXPECT_EQ(outcome.counts.deleted, 1);
    EXPECT_TRUE(server_.members.empty());
    EXPECT_TRUE(phone.Links().empty());
}

// A server may leave out of its changes since a token an event created and
// deleted after it: an event this device wrote after its token and that the
// next listing does not show is gone.
TEST_F(SyncPassTest, AnEventWrittenHereAfterTheTokenAndDeletedByAnotherClientGoesHereToo) {
    // The first pass on an empty calendar only takes a token. The upload comes after that token,
    // so once the other client deletes the member the listing never shows it. The phone must still
    // drop its record and must not upload it again.
    server_.omitShortLivedMembers = true;
    Device phone(server_);
    ASSERT_TRUE(phone.Sync().ok);
    phone.Add(At(kToday + 3, "10000,0,0930,00000000,Dentist"));
    ASSERT_EQ(phone.Sync().counts.uploaded, 1);
    ASSERT_EQ(server_.members.size(), 1u);
    server_.Delete(server_.members.begin()->first);

    const CalendarSyncOutcome outcome = phone.Sync();
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.counts.deleted, 1);
    EXPECT_TRUE(phone.Records().empty());
    EXPECT_TRUE(server_.members.empty()) << "not uploaded again";
}

// beforeNextWrite changes the server just before the phone's write, so that write is refused. The
// second pass settles both sides before they are compared. As the table shows, deleting and
// editing keeps the edit, and an edit on both sides keeps the server's version plus a conflict
// copy.
TEST_F(SyncPassTest, ARefusedWriteIsReadAgainAndNothingMadeHereIsLost) {
    enum class Here { kEdit, kDelete };
    enum class There { kNothing, kEdit, kDelete };  // just before the write of this pass
    struct Case {
        const char* name;
        Here here;
        There there;
        std::vector<std::string> expected;  // on the server and here, afterwards
        int conflicts;
    };
    const Case cases[] = {
        {"a 412 although nothing changed", Here::kEdit, There::kNothing, {"Dentist (phone)"}, 0},
        {"edited there meanwhile",
         Here::kEdit,
         There::kEdit,
         {"Dentist (phone) (conflict copy)", "Dentist (server)"},
         1},
        {"deleted there meanwhile", Here::kEdit, There::kDelete, {"Dentist (phone)"}, 1},
        {"deleted here, edited there meanwhile", Here::kDelete, There::kEdit, {"Dentist (server)"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MemoryCalDavCollection server;
        Device phone(server, "phone");
        const std::string dentist = At(kToday + 3, "10000,0,0930,00000000,Dentist");
        phone.Add(dentist);
        ASSERT_TRUE(phone.Sync().ok);
        const std::string href = server.members.begin()->first;
        if (c.here == Here::kEdit)
            phone.Edit(dentist, At(kToday + 3, "10000,0,0930,00000000,Dentist (phone)"));
        if (c.here == Here::kDelete) phone.Delete(dentist);
        // In the first case the write is refused although the member is unchanged, as the case
        // name says.
        if (c.there == There::kNothing) server.refuseWrites = 1;
        // The hook captures c and href by reference; both outlive this iteration's passes.
        server.beforeNextWrite = [&] {
            const std::string text = server.members.at(href).text;
            if (c.there == There::kEdit)
                server.Put(href, Replaced(text, "SUMMARY:Dentist\r\n", "SUMMARY:Dentist (server)\r\n"));
            if (c.there == There::kDelete) server.Delete(href);
        };
        const CalendarSyncOutcome outcome = phone.Sync();
        ASSERT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(outcome.counts.conflicts, c.conflicts);
        ASSERT_TRUE(phone.Sync().ok);
        EXPECT_EQ(ServerSummaries(server), c.expected);
        std::vector<std::string> texts = phone.Texts();
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, c.expected);
    }
}

// After two passes the device knows every ETag. A refused token then costs only one full listing,
// with no fetch.
TEST_F(SyncPassTest, ARefusedTokenGivesAFullListingThatFetchesOnlyWhatChanged) {
    Device phone(server_);
    phone.Add(At(kToday + 3, "10000,0,0930,00000000,Dentist"));
    phone.Add(At(kToday + 4, "10000,0,9999,00000000,Market"));
    ASSERT_TRUE(phone.Sync().ok);
    ASSERT_TRUE(phone.Sync().ok);
    server_.refuseTokens = true;
    const int fetchesBefore = server_.fetches;
    CalendarSyncOutcome outcome = phone.Sync();
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.requests, 1);
    EXPECT_EQ(server_.fetches, fetchesBefore);
    // A member missing from the full listing was deleted on the server.
    server_.Delete(server_.members.begin()->first);
    outcome = phone.Sync();
    EXPECT_EQ(outcome.counts.deleted, 1);
    EXPECT_EQ(phone.Records().size(), 1u);
    EXPECT_EQ(server_.members.size(), 1u);
}

// An event in the past comes in as a bookmark without a time. The yearly birthday from 1990 comes
// in at the date the test expects, 2027-02-20, and still repeats.
TEST_F(SyncPassTest, ThePastComesInAsBookmarksAndARunningSeriesAtItsNextDate) {
    server_.Put("/cal/past.ics",
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:past@x\r\n"
                "DTSTAMP:20240101T000000Z\r\nDTSTART:20240305T090000Z\r\nSUMMARY:Old meeting\r\n"
                "END:VEVENT\r\nEND:VCALENDAR\r\n");
    server_.Put("/cal/birthday.ics",
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:birthday@x\r\n"
                "DTSTAMP:20240101T000000Z\r\nDTSTART;VALUE=DATE:19900220\r\nRRULE:FREQ=YEARLY\r\n"
                "SUMMARY:Anna's birthday\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    Device phone(server_);
    ASSERT_TRUE(phone.Sync().ok);
    const auto past = ParseReminder(*phone.Find("Old meeting"));
    EXPECT_EQ(past->type, kBookmarkType);
    EXPECT_FALSE(past->HasTimeField());
    const auto birthday = ParseReminder(*phone.Find("Anna's birthday"));
    EXPECT_EQ(birthday->date, DayNumber(2027, 2, 20));
    EXPECT_TRUE(birthday->Repeats());
    // Nothing goes back up for them.
    ASSERT_TRUE(phone.Sync().ok);
    // Neither imported event causes a create or an update.
    EXPECT_EQ(server_.updates + server_.creates, 0);
}

// Fills one day with kMaxRecordsPerDay notes in a single change that has no old line. The party
// event is expected to land on that day and be reported with "no room on that day" instead of
// being added.
TEST_F(SyncPassTest, AnEventOnAFullDayIsToldAndLeftOnTheServer) {
    Device phone(server_);
    ReminderLines full;
    for (int i = 0; i < kMaxRecordsPerDay; ++i)
        full.push_back(At(kToday + 7, "30000,0,9999,00000000,Note " + std::to_string(i)));
    ApplyReminderChanges(phone.Settings(), {ReminderChange{std::nullopt, full}});
    ASSERT_TRUE(phone.Sync().ok);
    server_.Put("/cal/party.ics",
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:party@x\r\n"
                "DTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20261220\r\nSUMMARY:Party\r\n"
                "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const CalendarSyncOutcome outcome = phone.Sync();
    ASSERT_TRUE(outcome.ok) << outcome.error;
    ASSERT_EQ(outcome.conflicts.size(), 1u);
    EXPECT_NE(outcome.conflicts[0].find("no room on that day"), std::string::npos);
    EXPECT_FALSE(phone.Find("Party"));
    EXPECT_EQ(phone.Records().size(), static_cast<std::size_t>(kMaxRecordsPerDay));
    // The event is not taken for one deleted here.
    ASSERT_TRUE(phone.Sync().ok);
    EXPECT_TRUE(server_.members.contains("/cal/party.ics"));
}

// The laptop, on a separate collection, makes the same record and edits it, giving an event whose
// href the phone's new record also wants. The hook puts that event on server_ just before the
// phone's create, and the phone's record must then go up separately, with one create, leaving both
// events.
TEST_F(SyncPassTest, ANewRecordWhoseHrefIsTakenGoesUpUnderAUidOfItsOwn) {
    // Another device made the same record and changed it since; its event
    // reaches the server between the phone's listing and its creation.
    test::MemoryCalDavCollection elsewhere;
    Device laptop(elsewhere, "laptop");
    const std::string dentist = At(kToday + 3, "10000,0,0930,00000000,Dentist");
    laptop.Add(dentist);
    ASSERT_TRUE(laptop.Sync().ok);
    laptop.Edit(dentist, At(kToday + 3, "10000,0,0930,00000000,Dentist, changed"));
    ASSERT_TRUE(laptop.Sync().ok);
    const auto [href, member] = *elsewhere.members.begin();

    Device phone(server_, "phone");
    phone.Add(dentist);
    // href and text are copied into the hook, so it does not depend on the `elsewhere` collection.
    server_.beforeNextWrite = [&, href = href, text = member.text] { server_.Put(href, text); };
    const CalendarSyncOutcome outcome = phone.Sync();
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(server_.creates, 1);
    ASSERT_TRUE(phone.Sync().ok);
    EXPECT_EQ(ServerSummaries(server_), (std::vector<std::string>{"Dentist", "Dentist, changed"}));
    std::vector<std::string> texts = phone.Texts();
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, ServerSummaries(server_));
}

// The second calendar syncs against its own empty collection. A new record goes only to the
// default calendar's server, and later passes of the second calendar neither upload it nor delete
// it.
TEST_F(SyncPassTest, OnlyTheDefaultCalendarReceivesNewRecords) {
    Device phone(server_);
    CalendarEntry second;
    second.url = "http://127.0.0.1:5232/anna/work/";
    second = AddCalendar(phone.Settings(), second);
    test::MemoryCalDavCollection work;
    phone.Add(At(kToday + 3, "10000,0,0930,00000000,Dentist"));
    ASSERT_TRUE(SyncCalendar(phone.Settings(), second, work, kToday).ok);
    EXPECT_TRUE(work.members.empty());
    ASSERT_TRUE(phone.Sync().ok);
    EXPECT_EQ(server_.members.size(), 1u);
    // The record belongs to its calendar: the other one never deletes or takes it.
    ASSERT_TRUE(SyncCalendar(phone.Settings(), second, work, kToday).ok);
    EXPECT_TRUE(work.members.empty());
    EXPECT_EQ(phone.Records().size(), 1u);
}

}  // namespace
}  // namespace orvanto
