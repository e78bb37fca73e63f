/*
 * Tests the setup helpers that run before any network traffic. They check a new entry's URL, kind
 * and user, warn when a login would cross the network over plain HTTP, and format fingerprints.
 * They also pick the first collection with events and word the result of a discovery or a feed
 * fetch for display.
 */
#include "sync/calendar_setup.h"

#include <gtest/gtest.h>

namespace orvanto {
namespace {

// Sets only URL, kind and user; every other field keeps its default.
CalendarEntry Entry(const char* url, CalendarKind kind, const char* user) {
    CalendarEntry entry;
    entry.url = url;
    entry.kind = kind;
    entry.user = user;
    return entry;
}

TEST(CalendarSetupTest, ANewCalendarNeedsAUsableUrlAndACalDavOneAUser) {
    struct Case {
        const char* url;
        CalendarKind kind;
        const char* user;
        const char* refusal;  // nullptr: accepted
    };
    constexpr auto kCalDav = CalendarKind::kCalDav;
    constexpr auto kFeed = CalendarKind::kSubscription;
    // The cases cover: surrounding spaces and an upper-case scheme are accepted; a subscription
    // needs no user but may have one; a blank URL counts as empty; a missing or unknown scheme, or
    // an empty host, all get one message; webcal with the CalDAV kind is refused; a blank user
    // counts as missing.
    const Case cases[] = {
        {"https://dav.example.org/", kCalDav, "anna", nullptr},
        {"  http://127.0.0.1:5232/anna/ ", kCalDav, "anna", nullptr},
        {"webcal://example.org/holidays.ics", kFeed, "", nullptr},
        {"https://example.org/school.ics", kFeed, "", nullptr},
        {"HTTP://example.org/team.ics", kFeed, "fan", nullptr},
        {"", kCalDav, "anna", "Please enter the URL of the calendar."},
        {"   ", kFeed, "", "Please enter the URL of the calendar."},
        {"dav.example.org", kCalDav, "anna",
         "The URL must begin with https://, http:// or webcal:// and a server name."},
        {"ftp://example.org/x.ics", kFeed, "",
         "The URL must begin with https://, http:// or webcal:// and a server name."},
        {"https:///path", kCalDav, "anna",
         "The URL must begin with https://, http:// or webcal:// and a server name."},
        {"webcal://example.org/x.ics", kCalDav, "anna",
         "A webcal:// URL is a subscription: choose a subscription as its kind."},
        {"https://dav.example.org/", kCalDav, "  ", "Please enter the user name of the calendar's account."},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> refusal = CheckNewCalendar(Entry(c.url, c.kind, c.user));
        if (c.refusal) {
            // Compares the optional with the expected text, so nullopt (acceptance) fails a case
            // that expects a refusal.
            EXPECT_EQ(refusal, std::string(c.refusal)) << c.url;
        } else {
            EXPECT_EQ(refusal, std::nullopt) << c.url;
        }
    }
}

TEST(CalendarSetupTest, OnlyALoginOverPlainHttpBeyondLoopbackTravelsUnencrypted) {
    // Only plain http to a host other than loopback gives true; the same URL with the second
    // argument false gives false.
    EXPECT_TRUE(LoginTravelsUnencrypted("http://dav.example.org/", true));
    EXPECT_TRUE(LoginTravelsUnencrypted("HTTP://192.168.1.5:5232/", true));
    EXPECT_FALSE(LoginTravelsUnencrypted("http://dav.example.org/", false));
    EXPECT_FALSE(LoginTravelsUnencrypted("https://dav.example.org/", true));
    EXPECT_FALSE(LoginTravelsUnencrypted("webcal://example.org/x.ics", true));
    EXPECT_FALSE(LoginTravelsUnencrypted("http://127.0.0.1:5232/", true));
    EXPECT_FALSE(LoginTravelsUnencrypted("http://localhost/", true));
}

TEST(CalendarSetupTest, FingerprintsAreWrittenInColonSeparatedPairs) {
    // Upper-cased and split into colon-separated pairs; an empty fingerprint stays empty.
    EXPECT_EQ(FingerprintText("ab01ff"), "AB:01:FF");
    EXPECT_EQ(FingerprintText(""), "");
}

TEST(CalendarSetupTest, TheFirstCollectionWithEventsIsTaken) {
    const std::vector<DiscoveredCalendar> found = {
        {"https://h/tasks/", "Tasks", false},
        {"https://h/home/", "Home", true},
        {"https://h/work/", "Work", true},
    };
    // Takes the first collection in list order that supports events, skipping the earlier
    // tasks-only one. Gives nullopt when no collection has events or the list is empty.
    EXPECT_EQ(ChooseCollection(found)->url, "https://h/home/");
    EXPECT_EQ(ChooseCollection({{"https://h/tasks/", "Tasks", false}}), std::nullopt);
    EXPECT_EQ(ChooseCollection({}), std::nullopt);
}

TEST(CalendarSetupTest, DiscoveryIsToldOneLinePerCalendar) {
    // One line per calendar after a count with the right plural. A missing name is shown as "(no
    // name)", and a collection without events is marked.
    EXPECT_EQ(DiscoveryText({}), "The server answered, but there is no calendar at this URL.");
    EXPECT_EQ(DiscoveryText({{"https://h/home/", "Home", true}}),
              "The server has 1 calendar here:\nHome  https://h/home/");
    EXPECT_EQ(DiscoveryText({{"https://h/a/", "", true}, {"https://h/t/", "Tasks", false}}),
              "The server has 2 calendars here:\n(no name)  https://h/a/\n"
              "Tasks  https://h/t/  (no events: tasks or notes only)");
}

TEST(CalendarSetupTest, AFeedIsToldByItsEvents) {
    const std::string two =
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    EXPECT_EQ(CountEvents(two), 2);
    EXPECT_EQ(FeedText({false, two, "", ""}), "The server answered: the calendar file holds 2 events.");
    EXPECT_EQ(FeedText({false, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", "", ""}),
              "The server answered: the calendar file holds 0 events.");
    // Body text that is not a calendar is refused and reported as not a calendar file.
    EXPECT_FALSE(FeedIsCalendar({false, "<html>Not found</html>", "", ""}));
    EXPECT_EQ(FeedText({false, "<html>Not found</html>", "", ""}),
              "The server answered, but what it sent is not a calendar file.");
    // A not-modified fetch with an empty body still counts as a calendar.
    EXPECT_TRUE(FeedIsCalendar({true, "", "", ""}));
}

}  // namespace
}  // namespace orvanto
