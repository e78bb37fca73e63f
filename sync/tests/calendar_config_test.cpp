/*
 * Tests the calendar settings helpers. URLs are normalised so that differently written ones
 * compare equal, and loopback addresses are told apart from names that only look like them. A list
 * of calendars is kept in an ini file, where entries are added, found by id or URL, replaced,
 * removed, and tracked as the default.
 */
#include "sync/calendar_config.h"

#include <gtest/gtest.h>

#include "test_support/temp_folder.h"

namespace orvanto {
namespace {

// One URL as typed and its normalised form.
struct UrlCase {
    const char* given;
    const char* normalised;
};

TEST(CalendarConfigTest, UrlsWrittenDifferentlyCompareEqual) {
    // The cases show the rules: webcal becomes https, scheme and host are lower-cased, surrounding
    // spaces are trimmed, an empty path becomes "/", and the path keeps its case.
    const UrlCase cases[] = {
        {"webcal://Example.org/holidays.ics", "https://example.org/holidays.ics"},
        {"HTTPS://Dav.Example.org", "https://dav.example.org/"},
        {"  http://127.0.0.1:5232/user/cal/ ", "http://127.0.0.1:5232/user/cal/"},
        {"http://host/Path/Keeps/Case", "http://host/Path/Keeps/Case"},
    };
    for (const UrlCase& c : cases) EXPECT_EQ(NormalizeCalendarUrl(c.given), c.normalised) << c.given;
}

TEST(CalendarConfigTest, OnlyLoopbackHostsAreLoopback) {
    EXPECT_TRUE(IsLoopbackUrl("http://127.0.0.1:5232/"));
    EXPECT_TRUE(IsLoopbackUrl("http://127.8.9.10/cal"));
    EXPECT_TRUE(IsLoopbackUrl("http://localhost:8080/x"));
    EXPECT_TRUE(IsLoopbackUrl("http://[::1]:5232/"));
    // User information before the host does not change the answer.
    EXPECT_TRUE(IsLoopbackUrl("http://user@127.0.0.1/"));
    // The whole host is compared: a name merely beginning with "127" or "localhost" is not
    // loopback.
    EXPECT_FALSE(IsLoopbackUrl("http://127.example.org/"));
    EXPECT_FALSE(IsLoopbackUrl("http://dav.example.org/"));
    EXPECT_FALSE(IsLoopbackUrl("http://localhost.example.org/"));
}

TEST(CalendarConfigTest, CalendarsAreAddedFoundReplacedAndRemoved) {
    test::TempFolder folder;
    // Each test gets a fresh folder, so the settings file starts empty.
    IniFile settings(folder.File("ORVANTO.INI"));
    CalendarEntry work;
    work.url = "http://127.0.0.1:5232/anna/work/";
    work.user = "anna";
    CalendarEntry holidays;
    holidays.url = "webcal://example.org/holidays.ics";
    holidays.kind = CalendarKind::kSubscription;
    holidays.showAs = SubscriptionShow::kBookmarks;

    // Ids are given as "1", "2", ... in the order calendars are added.
    EXPECT_EQ(AddCalendar(settings, work).id, "1");
    EXPECT_EQ(AddCalendar(settings, holidays).id, "2");
    EXPECT_EQ(DefaultCalendarId(settings), "1") << "the first CalDAV calendar until one is chosen";

    work.user = "anna.b";
    // Adding a URL that is already listed keeps its id and replaces the stored fields.
    EXPECT_EQ(AddCalendar(settings, work).id, "1") << "the same URL replaces its calendar";
    const auto found = FindCalendar(settings, "https://example.org/holidays.ics");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "2");
    EXPECT_EQ(found->kind, CalendarKind::kSubscription);
    EXPECT_EQ(found->showAs, SubscriptionShow::kBookmarks);
    EXPECT_EQ(FindCalendar(settings, "1")->user, "anna.b");

    SetDefaultCalendar(settings, "1");
    EXPECT_TRUE(RemoveCalendar(settings, "1"));
    EXPECT_FALSE(RemoveCalendar(settings, "1"));
    // Removing the default calendar clears the default, and the subscription that is left is not
    // chosen in its place.
    EXPECT_EQ(DefaultCalendarId(settings), "") << "a subscription never receives new reminders";
    ASSERT_EQ(ReadCalendars(settings).size(), 1u);
    // The lowest freed id is given out again.
    EXPECT_EQ(AddCalendar(settings, work).id, "1") << "a freed id is used again";
    // Without a stored setting, the sync interval is 15 minutes.
    EXPECT_EQ(SyncEveryMinutes(settings), 15);
}

}  // namespace
}  // namespace orvanto
