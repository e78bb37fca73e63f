// Two devices (two settings files) synced through a real server, Radicale and
// Xandikos each started for the test on 127.0.0.1, with a third client
// writing behind their backs in plain HTTP: the whole path from the records
// through the pass and the CalDAV client to the server and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calendar/day_number.h"
#include "core/ini_file.h"
#include "reminders/reminder_store.h"
#include "sync/caldav_client.h"
#include "sync/calendar_config.h"
#include "sync/sync_pass.h"
#include "sync/tests/http_test_helpers.h"
#include "test_support/caldav_servers.h"
#include "test_support/temp_folder.h"

namespace orvanto {
namespace {

// Each test runs once against each server kind.
enum class ServerKind { kRadicale, kXandikos };

// kToday is the day handed to every pass; kNextSpring is the day on which the tests add their
// records.
const int kToday = DayNumber(2026, 12, 13);
const int kNextSpring = DayNumber(2027, 3, 1);

// An event of another program: a weekly rule on three weekdays with an
// exception, a description, an attendee and an alarm of its own; lines
// that the records cannot hold.
const char* const kForeignEvent =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//Another Program//EN\r\n"
    "BEGIN:VEVENT\r\n"
    "UID:standup-42@example.org\r\n"
    "DTSTAMP:20261201T090000Z\r\n"
    "DTSTART;VALUE=DATE:20270104\r\n"
    "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=30\r\n"
    "EXDATE;VALUE=DATE:20270106\r\n"
    "SUMMARY:Stand-up\r\n"
    "DESCRIPTION:Bring the figures of the week.\r\n"
    "ATTENDEE;CN=Bea:mailto:bea@example.org\r\n"
    "BEGIN:VALARM\r\n"
    "ACTION:DISPLAY\r\n"
    "DESCRIPTION:Stand-up soon\r\n"
    "TRIGGER:-PT10M\r\n"
    "END:VALARM\r\n"
    "END:VEVENT\r\n"
    "END:VCALENDAR\r\n";

class SyncServersTest : public ::testing::TestWithParam<ServerKind> {
protected:
    void SetUp() override {
        test::EnsureApplication();
        std::filesystem::create_directories(folder_.Path() / "laptop");
        std::filesystem::create_directories(folder_.Path() / "phone");
        if (GetParam() == ServerKind::kRadicale)
            server_ = std::make_unique<test::RadicaleTestServer>(folder_);
        else
            server_ = std::make_unique<test::XandikosTestServer>(folder_);
        // Without a running server the test is skipped with the reason given, not failed.
        if (!server_->Running()) GTEST_SKIP() << server_->WhyNotRunning();
        raw_ = std::make_unique<test::RawDav>(server_->Origin(), server_->User(), server_->Password());
        raw_->Send("PROPFIND", server_->CalendarHomePath(), "", {{"Depth", "0"}});
        collectionPath_ = server_->CalendarHomePath() + "family/";
        // Every test puts its events under collectionPath_, so the new collection must be created,
        // with status 201.
        ASSERT_EQ(raw_->MakeCalendar(collectionPath_, "Family").status, 201);
        for (IniFile* device : {&laptop_, &phone_}) {
            CalendarEntry calendar;
            calendar.url = server_->Origin() + collectionPath_;
            calendar.collection = calendar.url;
            calendar.user = server_->User();
            // Both devices get the same entry. calendar_ keeps the one returned last, and Sync
            // uses it for either device.
            calendar_ = AddCalendar(*device, calendar);
        }
    }

    // A new client is opened for each pass. EXPECT rather than ASSERT lets the outcome be returned
    // even when the pass fails.
    CalendarSyncOutcome Sync(IniFile& device) {
        ServerLogin login;
        login.user = server_->User();
        login.password = server_->Password();
        const std::unique_ptr<SyncServer> client = OpenCalDavServer(calendar_.collection, login);
        CalendarSyncOutcome outcome = SyncCalendar(device, calendar_, *client, kToday);
        EXPECT_TRUE(outcome.ok) << outcome.error;
        return outcome;
    }

    // A record added here, as the add dialog adds it.
    static void Add(IniFile& device, const std::string& value) {
        ReminderChange add;
        // The key is the day number followed by "/0", the form ApplyReminderChanges takes for a
        // new record.
        add.added = {std::to_string(kNextSpring) + "/0=" + value};
        ASSERT_TRUE(ApplyReminderChanges(device, {add}).written);
    }

    // The members of the collection, as the third client sees them.
    std::vector<RemoteMember> Members() {
        ServerLogin login;
        login.user = server_->User();
        login.password = server_->Password();
        // An empty token asks for every member of the collection; only the changed list is kept.
        return OpenCalDavServer(calendar_.collection, login)->ChangesSince("").changed;
    }

    std::string Body(const std::string& href) { return raw_->Send("GET", href, "", {}).body; }

    // Lines are compared by day and value only.
    static ReminderLines Values(const IniFile& device) {
        ReminderLines values;
        for (const std::string& line : ReadReminderLines(device)) {
            // Keeps the key only up to its '/'. Together with the sort, this lets two devices
            // compare equal whatever that suffix or the order of their lines.
            values.push_back(std::string(KeyOf(line)).substr(0, KeyOf(line).find('/')) + "=" +
                             std::string(ValueOf(line)));
        }
        std::sort(values.begin(), values.end());
        return values;
    }

    // folder_ is declared before laptop_ and phone_, so it is constructed first and its paths
    // exist for their initializers. It is destroyed last, after server_.
    test::TempFolder folder_{"orvanto-sync-servers"};
    std::unique_ptr<test::CalDavTestServer> server_;
    std::unique_ptr<test::RawDav> raw_;
    std::string collectionPath_;
    CalendarEntry calendar_;
    IniFile laptop_{folder_.File("laptop/ORVANTO.INI")};
    IniFile phone_{folder_.File("phone/ORVANTO.INI")};
};

// The laptop uploads one event and the phone downloads it. The phone's edit must then update that
// same member: same href, new etag.
TEST_P(SyncServersTest, AReminderAddedOnOneDeviceAndEditedOnTheOtherStaysOneEvent) {
    Add(laptop_, "10000,0,1030,00000000,Dentist");
    EXPECT_EQ(Sync(laptop_).counts.uploaded, 1);
    EXPECT_EQ(Sync(phone_).counts.downloaded, 1);
    EXPECT_EQ(Values(phone_), Values(laptop_));
    const std::vector<RemoteMember> before = Members();
    ASSERT_EQ(before.size(), 1u);

    // The phone moves the appointment: the same event changes on the server.
    ReminderChange edit;
    // The phone's only record is replaced by one a day later, with a new time and text.
    edit.removed = ReadReminderLines(phone_).at(0);
    edit.added = {std::to_string(kNextSpring + 1) + "/0=10000,0,1100,00000000,Dentist (moved)"};
    ApplyReminderChanges(phone_, {edit});
    EXPECT_EQ(Sync(phone_).counts.uploaded, 1);
    const std::vector<RemoteMember> after = Members();
    ASSERT_EQ(after.size(), 1u) << "an edit is no new event";
    EXPECT_EQ(after[0].href, before[0].href);
    EXPECT_NE(after[0].etag, before[0].etag);

    EXPECT_EQ(Sync(laptop_).counts.downloaded, 1);
    EXPECT_EQ(Values(laptop_), Values(phone_));
    EXPECT_NE(Values(laptop_).at(0).find("Dentist (moved)"), std::string::npos);
}

// A foreign event is synced six times without being rewritten byte for byte. A later rename must
// change only its summary and keep the rule, the exception, the description, the attendee, the
// alarm and the UID.
TEST_P(SyncServersTest, AnotherProgramsEventStaysAsItIsUntilEditedAndThenKeepsWhatTheRecordsCannotHold) {
    const std::string href = collectionPath_ + "standup-42.ics";
    ASSERT_EQ(raw_->Put(href, kForeignEvent).status, 201);
    const std::string served = Body(href);
    for (int round = 0; round < 3; ++round) {
        Sync(laptop_);
        Sync(phone_);
    }
    // served is the body as the server first returned it, so any rewrite by either device would
    // show here.
    EXPECT_EQ(Body(href), served) << "synced three times by two devices, never rewritten";
    ASSERT_FALSE(ReadReminderLines(laptop_).empty());

    // The laptop renames it: only the summary changes on the server.
    const std::string line = ReadReminderLines(laptop_).at(0);
    std::string renamed = line;
    // rfind targets the last "Stand-up" in the line, the record's text, not any earlier match.
    renamed.replace(renamed.rfind("Stand-up"), std::string("Stand-up").size(), "Daily stand-up");
    ReminderChange edit;
    edit.removed = line;
    edit.added = {renamed};
    ApplyReminderChanges(laptop_, {edit});
    EXPECT_EQ(Sync(laptop_).counts.uploaded, 1);
    const std::string edited = Body(href);
    EXPECT_NE(edited.find("SUMMARY:Daily stand-up"), std::string::npos) << edited;
    // A server may write the parts of the rule in another order.
    for (const char* kept :
         {"FREQ=WEEKLY", "BYDAY=MO,WE,FR", "COUNT=30", "EXDATE;VALUE=DATE:20270106",
          "DESCRIPTION:Bring the figures of the week.", "ATTENDEE;CN=Bea:mailto:bea@example.org",
          "TRIGGER:-PT10M", "UID:standup-42@example.org"}) {
        // Each kept part is looked for on its own, so a server may reorder lines or rule parts.
        EXPECT_NE(edited.find(kept), std::string::npos) << kept << " lost:\n" << edited;
    }
    EXPECT_EQ(Members().size(), 1u);
}

// Both devices edit the same record before either syncs again. The laptop uploads first, so the
// phone finds both sides changed and counts one conflict. The laptop's third pass then fetches the
// conflict copy.
TEST_P(SyncServersTest, AnEventChangedOnBothDevicesKeepsBothVersions) {
    Add(laptop_, "10000,0,1030,00000000,Piano lesson");
    Sync(laptop_);
    Sync(phone_);
    for (auto [device, text] :
         {std::pair{&laptop_, "Piano lesson (laptop)"}, std::pair{&phone_, "Piano lesson (phone)"}}) {
        ReminderChange edit;
        edit.removed = ReadReminderLines(*device).at(0);
        edit.added = {std::to_string(kNextSpring) + "/0=10000,0,1030,00000000," + text};
        ApplyReminderChanges(*device, {edit});
    }
    Sync(laptop_);
    EXPECT_EQ(Sync(phone_).counts.conflicts, 1);
    Sync(laptop_);
    // Two members remain on the server, and each device ends with the same two records.
    EXPECT_EQ(Members().size(), 2u) << "the server's version and the conflict copy";
    EXPECT_EQ(Values(laptop_), Values(phone_));
    ASSERT_EQ(Values(phone_).size(), 2u);
}

// The third pass finds nothing new. It must send exactly one request and leave the settings file
// and the state file byte-identical.
TEST_P(SyncServersTest, ASyncThatFindsNothingNewAsksOnceAndWritesNothing) {
    Add(laptop_, "10000,0,9999,00000000,Recycling day");
    Sync(laptop_);
    Sync(laptop_);
    const std::string settings = test::ReadFileBytes(laptop_.FileName());
    const std::string state = test::ReadFileBytes(SyncStatePath(laptop_.FileName()));
    EXPECT_EQ(Sync(laptop_).requests, 1);
    EXPECT_EQ(test::ReadFileBytes(laptop_.FileName()), settings);
    EXPECT_EQ(test::ReadFileBytes(SyncStatePath(laptop_.FileName())), state);
}

// Names each instantiation after its server, so the test names show which server failed.
std::string ServerName(const ::testing::TestParamInfo<ServerKind>& info) {
    return info.param == ServerKind::kRadicale ? "Radicale" : "Xandikos";
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncServersTest,
                         ::testing::Values(ServerKind::kRadicale, ServerKind::kXandikos), ServerName);

}  // namespace
}  // namespace orvanto
