// Subscriptions read into records, calendars forgotten, and every calendar
// synced in turn.
#include <gtest/gtest.h>

#include <algorithm>

#include "sync/sync_pass.h"
#include "sync/tests/sync_test_support.h"

namespace orvanto {
namespace {

using sync_test::At;
using sync_test::Device;
using sync_test::kToday;

// Feed wraps each (uid, lines) pair in a VEVENT with that UID and a fixed DTSTAMP; the second
// string must bring its own DTSTART, SUMMARY and any RRULE, each line ending in CRLF. An empty
// list gives a calendar with no events, which the tests use to stand for a feed that dropped
// everything.
std::string Feed(const std::vector<std::pair<std::string, std::string>>& events) {
    std::string feed = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Holidays//EN\r\n";
    for (const auto& [uid, summaryAndDate] : events)
        feed += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + summaryAndDate +
                "END:VEVENT\r\n";
    return feed + "END:VCALENDAR\r\n";
}

// Event bodies for Feed. kSchoolMoved differs from kSchool only in its start date, so a feed that
// swaps one for the other changes exactly one event, and kOldFair has a timed start in 2025, which
// the first test expects to come in as a bookmark.
const std::string kNewYear = "DTSTART;VALUE=DATE:20270101\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:New Year\r\n";
const std::string kSchool = "DTSTART;VALUE=DATE:20270108\r\nSUMMARY:School starts\r\n";
const std::string kSchoolMoved = "DTSTART;VALUE=DATE:20270111\r\nSUMMARY:School starts\r\n";
const std::string kOldFair = "DTSTART:20250301T100000Z\r\nSUMMARY:Old fair\r\n";

class SubscriptionTest : public ::testing::Test {
protected:
    // Each test starts with one subscription registered; holidays_ keeps the entry AddCalendar
    // hands back, whose id the refresh, forget and link checks later rely on.
    SubscriptionTest() {
        CalendarEntry entry;
        entry.url = "webcal://127.0.0.1:8080/holidays.ics";
        entry.kind = CalendarKind::kSubscription;
        holidays_ = AddCalendar(device_.Settings(), entry);
    }

    // The fetch given to RefreshSubscription is a changed feed (notModified false) with this body,
    // this ETag and a fixed Last-Modified, so a test picks the validators the first test expects
    // to find kept.
    CalendarSyncOutcome Refresh(const std::string& body, const std::string& etag = "\"1\"") {
        return RefreshSubscription(device_.Settings(), holidays_,
                                   FeedFetch{false, body, etag, "Mon, 07 Dec 2026"}, kToday);
    }

    // Nullopt when no device line has this text, so EXPECT_FALSE(Record(...)) checks that a record
    // is gone.
    std::optional<ReminderRecord> Record(const std::string& text) const {
        const auto line = device_.Find(text);
        if (!line) return std::nullopt;
        return ParseReminder(*line);
    }

    // Members are built in declaration order: the zone is set before anything else, and server_
    // exists before device_ is built on it.
    sync_test::ZoneScope zone_{"Europe/Madrid"};
    test::MemoryCalDavCollection server_;
    Device device_{server_};
    CalendarEntry holidays_;
};

// Three events in the feed give three downloads; the yearly one stays repeating, and only the one
// dated in the past becomes a bookmark.
TEST_F(SubscriptionTest, AFeedComesInAsHolidaysOrBookmarksAndItsValidatorsAreKept) {
    const CalendarSyncOutcome outcome =
        Refresh(Feed({{"ny", kNewYear}, {"school", kSchool}, {"fair", kOldFair}}));
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.counts.downloaded, 3);
    EXPECT_EQ(Record("New Year")->type, kHolidayType);
    EXPECT_TRUE(Record("New Year")->Repeats());
    EXPECT_EQ(Record("School starts")->type, kHolidayType);
    EXPECT_EQ(Record("Old fair")->type, kBookmarkType);  // the past is history
    EXPECT_EQ(FeedValidators(device_.Settings(), holidays_),
              (std::pair<std::string, std::string>{"\"1\"", "Mon, 07 Dec 2026"}));

    // After the calendar is set to show bookmarks and forgotten, a refresh of the same feed brings
    // New Year back as a bookmark on its feed date, 2027-01-01.
    holidays_.showAs = SubscriptionShow::kBookmarks;
    UpdateCalendar(device_.Settings(), holidays_);
    ForgetCalendar(device_.Settings(), holidays_);
    Refresh(Feed({{"ny", kNewYear}}));
    EXPECT_EQ(Record("New Year")->type, kBookmarkType);
    EXPECT_EQ(Record("New Year")->date, DayNumber(2027, 1, 1));
}

// A not-modified answer with empty body and validators must leave both the settings file and the
// sync state file byte for byte as they were.
TEST_F(SubscriptionTest, ANotModifiedFeedChangesNothing) {
    Refresh(Feed({{"ny", kNewYear}}));
    const std::string before = test::ReadFileBytes(device_.Settings().FileName());
    const std::string state = test::ReadFileBytes(device_.StatePath());
    const CalendarSyncOutcome outcome =
        RefreshSubscription(device_.Settings(), holidays_, FeedFetch{true, "", "", ""}, kToday);
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(test::ReadFileBytes(device_.Settings().FileName()) == before);
    EXPECT_TRUE(test::ReadFileBytes(device_.StatePath()) == state);
}

TEST_F(SubscriptionTest, ANewFeedReplacesWhatTheLastBroughtAndKeepsWhatWasChangedHere) {
    Refresh(Feed({{"ny", kNewYear}, {"school", kSchool}, {"fair", kOldFair}}));
    // Changed here: kept as the user's own, whatever the feed does.
    const std::string newYear = *device_.Find("New Year");
    // Everything up to the last comma of the line is kept and only the text after it is replaced,
    // so "...,00000000,New Year" becomes "...,00000000,New Year, fireworks" with its date and
    // fields unchanged.
    device_.Edit(newYear, newYear.substr(0, newYear.rfind(',') + 1) + "New Year, fireworks");
    // Deleted here: hidden until the feed changes it.
    device_.Delete(*device_.Find("Old fair"));

    // Only the school event differs from the last feed, so one download is counted; the deleted
    // Old fair stays away because its body did not change.
    const CalendarSyncOutcome outcome =
        Refresh(Feed({{"ny", kNewYear}, {"school", kSchoolMoved}, {"fair", kOldFair}}), "\"2\"");
    EXPECT_EQ(outcome.counts.downloaded, 1);
    EXPECT_EQ(Record("School starts")->date, DayNumber(2027, 1, 11));
    EXPECT_TRUE(Record("New Year, fireworks"));
    EXPECT_FALSE(Record("New Year"));
    EXPECT_FALSE(Record("Old fair"));

    // Gone from the feed: its records go, except those changed here.
    Refresh(Feed({}), "\"3\"");
    EXPECT_FALSE(Record("School starts"));
    EXPECT_TRUE(Record("New Year, fireworks"));
    EXPECT_EQ(device_.Records().size(), 1u);
    // Nothing of a subscription is ever uploaded.
    EXPECT_TRUE(server_.members.empty());
    // A subscription has no server to upload to, so syncing it as a CalDAV calendar must fail.
    EXPECT_FALSE(SyncCalendar(device_.Settings(), holidays_, server_, kToday).ok);
}

// Dentist is synced and untouched, Market is edited after the sync, and New Year comes from the
// feed; forgetting the device's own calendar must drop Dentist, keep Market as edited, and leave
// the subscription alone.
TEST_F(SubscriptionTest, AForgottenCalendarTakesItsCleanRecordsAndLeavesTheEditedOnes) {
    device_.Add(At(kToday + 3, "10000,0,0930,00000000,Dentist"));
    device_.Add(At(kToday + 4, "10000,0,0930,00000000,Market"));
    ASSERT_TRUE(device_.Sync().ok);
    device_.Edit(*device_.Find("Market"), At(kToday + 4, "10000,0,0930,00000000,Market, buy apples"));
    Refresh(Feed({{"ny", kNewYear}}));

    ForgetCalendar(device_.Settings(), device_.Calendar());
    std::vector<std::string> texts = device_.Texts();
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Market, buy apples", "New Year"}));
    // Every link left belongs to the subscription, so none points at the forgotten calendar.
    for (const auto& [key, link] : device_.Links()) EXPECT_EQ(link.calendarId, holidays_.id);
    EXPECT_FALSE(ReadSyncState(device_.StatePath()).calendars.contains(device_.Calendar().id));
    EXPECT_TRUE(ReadSyncState(device_.StatePath()).calendars.contains(holidays_.id));
}

// Three calendars are synced in the order checked below: the device's own, the subscription, then
// the one whose opening throws; its outcome carries the exception's text and its id.
TEST_F(SubscriptionTest, EveryCalendarIsSyncedAndAFailureGoesOnWithTheNext) {
    CalendarEntry unreachable;
    unreachable.url = "http://127.0.0.1:1/nobody/";
    unreachable = AddCalendar(device_.Settings(), unreachable);
    device_.Add(At(kToday + 3, "10000,0,0930,00000000,Dentist"));
    std::vector<std::string> validatorsAsked;
    SyncConnections connections;
    connections.openServer = [&](const CalendarEntry& calendar) -> std::unique_ptr<SyncServer> {
        if (calendar.id == unreachable.id) throw ESyncError("Connection refused");
        return std::make_unique<sync_test::BorrowedServer>(server_);
    };
    // Without an ETag the feed is served with ETag "\"7\""; with any ETag the answer is
    // not-modified, so the second pass shows whether the first pass's validator was kept.
    connections.fetchFeed = [&](const CalendarEntry&, const std::string& etag, const std::string&) {
        validatorsAsked.push_back(etag);
        if (!etag.empty()) return FeedFetch{true, "", "", ""};
        return FeedFetch{false, Feed({{"ny", kNewYear}}), "\"7\"", ""};
    };
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<CalendarSyncOutcome> outcomes =
            SyncAllCalendars(device_.Settings(), connections, kToday);
        ASSERT_EQ(outcomes.size(), 3u);
        EXPECT_TRUE(outcomes[0].ok) << outcomes[0].error;
        EXPECT_TRUE(outcomes[1].ok) << outcomes[1].error;
        EXPECT_FALSE(outcomes[2].ok);
        EXPECT_EQ(outcomes[2].error, "Connection refused");
        EXPECT_EQ(outcomes[2].calendarId, unreachable.id);
    }
    // The first pass asked with no ETag and the second with the one the first brought; the single
    // server member shows Dentist was uploaded once over two passes.
    EXPECT_EQ(validatorsAsked, (std::vector<std::string>{"", "\"7\""}));
    EXPECT_EQ(server_.members.size(), 1u);
    EXPECT_TRUE(device_.Find("New Year"));

    // With no way to open a server, the first (CalDAV) calendar must fail.
    connections.openServer = nullptr;
    const std::vector<CalendarSyncOutcome> outcomes =
        SyncAllCalendars(device_.Settings(), connections, kToday);
    EXPECT_FALSE(outcomes[0].ok);
}

}  // namespace
}  // namespace orvanto
