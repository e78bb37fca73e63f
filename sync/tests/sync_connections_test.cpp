/*
 * Checks how sync connections find a password, choose and remember a discovered collection, open a
 * known one, and fetch subscription feeds, and how feed fetches are throttled. ScriptedNetwork
 * replaces the network: its callbacks record each URL and login and answer with scripted
 * discoveries, an IdleServer or an empty feed. IdleServer answers every call with nothing, so a
 * test checks an opened server only by the collection it was built with. OpenerOf lets a
 * PasswordSource own a store object while the test keeps the real in-memory store and its
 * contents.
 */
#include "sync/sync_connections.h"

#include <gtest/gtest.h>

#include "test_support/memory_secret_store.h"
#include "test_support/temp_folder.h"

namespace orvanto {
namespace {

// A server that answers nothing: the connections only hand it over.
class IdleServer : public SyncServer {
public:
    // Only collection is read by the tests, through a static_cast of what openServer returns.
    explicit IdleServer(std::string collection) : collection(std::move(collection)) {}
    RemoteChanges ChangesSince(const std::string&) override { return {}; }
    std::vector<RemoteBody> Fetch(const std::vector<std::string>&) override { return {}; }
    WriteOutcome Create(const std::string&, const std::string&) override { return {}; }
    WriteOutcome Update(const std::string&, const std::string&, const std::string&) override { return {}; }
    WriteOutcome Remove(const std::string&, const std::string&) override { return {}; }
    // The href is the UID with ".ics" appended.
    std::string HrefFor(const std::string& uid) const override { return uid + ".ics"; }
    int RequestCount() const override { return 0; }
    std::string collection;
};

// The network as the tests script it: what discovery finds, and the logins
// and URLs every call was given.
struct ScriptedNetwork {
    // Returned by every discover call; tests set it before opening, and clearing it makes
    // discovery find nothing.
    std::vector<DiscoveredCalendar> found;
    std::vector<std::string> discovered;
    std::vector<std::string> opened;
    std::vector<ServerLogin> logins;
    std::vector<std::string> fetched;

    // The three callbacks capture this, so the network must outlive the connections built from it.
    // Each of them appends to logins in call order, which makes logins[0] the login of the first
    // call of any kind.
    CalDavAccess Access() {
        CalDavAccess access;
        access.discover = [this](const std::string& url, const ServerLogin& login) {
            discovered.push_back(url);
            logins.push_back(login);
            return found;
        };
        access.open = [this](const std::string& collection, const ServerLogin& login) {
            opened.push_back(collection);
            logins.push_back(login);
            return std::make_unique<IdleServer>(collection);
        };
        access.fetch = [this](const std::string& url, const std::string& etag,
                              const std::string& lastModified, const ServerLogin& login) {
            fetched.push_back(url + " " + etag + " " + lastModified);
            logins.push_back(login);
            // An empty default FeedFetch: the feed test checks only the URL, validators and login
            // the call was given.
            return FeedFetch{};
        };
        return access;
    }
};

// Only URL and user are set; kind stays at its default, unlike the feed entries, which set
// kSubscription.
CalendarEntry CalDav(const std::string& url, const std::string& user) {
    CalendarEntry entry;
    entry.url = url;
    entry.user = user;
    return entry;
}

// Each opener call makes a new Forward passing every read, write and removal to the test's store,
// so the PasswordSource can own and delete what it gets while the store keeps its passwords; the
// store must outlive the opener.
PasswordSource::StoreOpener OpenerOf(test::MemorySecretStore& store) {
    return [&store] {
        // The source owns what the opener gives: a forwarding store.
        struct Forward : SecretStore {
            explicit Forward(SecretStore& to) : to(to) {}
            std::optional<std::string> ReadPassword(const std::string& a) override {
                return to.ReadPassword(a);
            }
            void WritePassword(const std::string& a, const std::string& p) override {
                to.WritePassword(a, p);
            }
            void RemovePassword(const std::string& a) override { to.RemovePassword(a); }
            SecretStore& to;
        };
        return std::unique_ptr<SecretStore>(new Forward(store));
    };
}

// The store holds a password only for the first user: the given password serves the second, an
// entry with no user gets none even when one is given, and with no given password a missing one is
// nullopt without a store problem.
TEST(SyncConnectionsTest, ThePasswordComesFromTheStoreElseFromTheRun) {
    test::MemorySecretStore store;
    const CalendarEntry kept = CalDav("https://dav.example.org/anna/", "anna");
    const CalendarEntry notKept = CalDav("https://dav.example.org/ben/", "ben");
    const CalendarEntry anonymous = CalDav("http://127.0.0.1:5232/public/", "");
    store.WritePassword(SecretKeyFor(kept), "from the store");

    PasswordSource withGiven(OpenerOf(store), std::string("given"));
    EXPECT_EQ(withGiven.PasswordFor(kept), "from the store");
    EXPECT_EQ(withGiven.PasswordFor(notKept), "given");
    EXPECT_EQ(withGiven.PasswordFor(anonymous), std::nullopt) << "no user name, no password";

    PasswordSource storeOnly(OpenerOf(store));
    EXPECT_EQ(storeOnly.PasswordFor(notKept), std::nullopt);
    EXPECT_FALSE(storeOnly.StoreProblem());
}

// The opener throws on its first use; two lookups still open it just once, both fall back to the
// given password, and the problem text is the exception's message. A store that opens but is
// unreachable gives nullopt when nothing is given, and is reported as well.
TEST(SyncConnectionsTest, AStoreOutOfReachIsToldAndTheGivenPasswordServes) {
    int opened = 0;
    PasswordSource source(
        [&opened]() -> std::unique_ptr<SecretStore> {
            ++opened;
            throw ESecretStoreError("no keyring");
        },
        std::string("given"));
    const CalendarEntry calendar = CalDav("https://dav.example.org/anna/", "anna");
    EXPECT_EQ(source.PasswordFor(calendar), "given");
    EXPECT_EQ(source.PasswordFor(calendar), "given");
    EXPECT_EQ(opened, 1) << "the store is tried once a run";
    ASSERT_TRUE(source.StoreProblem());
    EXPECT_EQ(*source.StoreProblem(), "no keyring");

    test::MemorySecretStore failing;
    failing.SetUnreachable(true);
    PasswordSource answersWithFaults(OpenerOf(failing), std::nullopt);
    EXPECT_EQ(answersWithFaults.PasswordFor(calendar), std::nullopt);
    EXPECT_TRUE(answersWithFaults.StoreProblem());
}

// The third field marks a calendar of events. The base URL picks the first with events (personal);
// the work URL is matched despite an upper-case scheme and host; the tasks URL, which has no
// events, also falls back to personal; a list with no event calendar, or an empty one, gives
// nothing.
TEST(SyncConnectionsTest, DiscoveryKeepsTheUrlItselfElseTheFirstCalendarOfEvents) {
    const std::vector<DiscoveredCalendar> found = {
        {"https://dav.example.org/anna/tasks/", "Tasks", false},
        {"https://dav.example.org/anna/personal/", "Personal", true},
        {"https://dav.example.org/anna/work/", "Work", true},
    };
    EXPECT_EQ(ChooseDiscoveredCalendar(found, "https://dav.example.org/")->url,
              "https://dav.example.org/anna/personal/");
    EXPECT_EQ(ChooseDiscoveredCalendar(found, "HTTPS://DAV.example.org/anna/work/")->url,
              "https://dav.example.org/anna/work/");
    EXPECT_EQ(ChooseDiscoveredCalendar(found, "https://dav.example.org/anna/tasks/")->url,
              "https://dav.example.org/anna/personal/")
        << "a calendar without events is never kept";
    EXPECT_FALSE(ChooseDiscoveredCalendar({found[0]}, "https://dav.example.org/"));
    EXPECT_FALSE(ChooseDiscoveredCalendar({}, "https://dav.example.org/"));
}

// A collection already set is opened straight away: no discovery is made, and the one login seen
// carries the entry's user, the store's password and the entry's trusted certificate.
TEST(SyncConnectionsTest, AKnownCollectionIsOpenedWithTheCalendarsLogin) {
    test::TempFolder folder;
    IniFile settings(folder.File("ORVANTO.INI"));
    CalendarEntry calendar = CalDav("https://dav.example.org/", "anna");
    calendar.collection = "https://dav.example.org/anna/personal/";
    calendar.trustedCertificate = "ab12";
    calendar = AddCalendar(settings, calendar);
    test::MemorySecretStore store;
    store.WritePassword(SecretKeyFor(calendar), "secret");
    PasswordSource passwords(OpenerOf(store));
    ScriptedNetwork network;
    const SyncConnections connections = MakeSyncConnections(settings.FileName(), passwords, network.Access());

    const std::unique_ptr<SyncServer> server = connections.openServer(calendar);
    EXPECT_EQ(static_cast<IdleServer&>(*server).collection, "https://dav.example.org/anna/personal/");
    EXPECT_TRUE(network.discovered.empty());
    ASSERT_EQ(network.logins.size(), 1u);
    EXPECT_EQ(network.logins[0].user, "anna");
    EXPECT_EQ(network.logins[0].password, "secret");
    EXPECT_EQ(network.logins[0].trustedCertificate, "ab12");
}

// With no opener, the given password is used. The first open discovers from the entry's URL, opens
// the found collection and writes its URL and display name into the settings; when discovery finds
// nothing, opening throws and the entry keeps an empty collection.
TEST(SyncConnectionsTest, ACollectionNotKnownYetIsDiscoveredAndKept) {
    test::TempFolder folder;
    IniFile settings(folder.File("ORVANTO.INI"));
    const CalendarEntry calendar = AddCalendar(settings, CalDav("https://dav.example.org/", "anna"));
    PasswordSource passwords(nullptr, std::string("given"));
    ScriptedNetwork network;
    network.found = {{"https://dav.example.org/anna/personal/", "Personal", true}};
    const SyncConnections connections = MakeSyncConnections(settings.FileName(), passwords, network.Access());

    connections.openServer(calendar);
    EXPECT_EQ(network.discovered, std::vector<std::string>{"https://dav.example.org/"});
    EXPECT_EQ(network.opened, std::vector<std::string>{"https://dav.example.org/anna/personal/"});
    const auto stored = FindCalendar(settings, calendar.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->collection, "https://dav.example.org/anna/personal/");
    EXPECT_EQ(stored->displayName, "Personal");

    network.found.clear();
    CalendarEntry other = AddCalendar(settings, CalDav("https://other.example.org/", ""));
    EXPECT_THROW(connections.openServer(other), ESyncError) << "nothing of events found";
    EXPECT_EQ(FindCalendar(settings, other.id)->collection, "");
}

// The calendar is removed before its collection is sought; storing the discovered collection must
// not add it back.
TEST(SyncConnectionsTest, ACalendarRemovedWhileItsCollectionWasSoughtStaysRemoved) {
    test::TempFolder folder;
    IniFile settings(folder.File("ORVANTO.INI"));
    const CalendarEntry calendar = AddCalendar(settings, CalDav("https://dav.example.org/", ""));
    RemoveCalendar(settings, calendar.id);
    PasswordSource passwords(nullptr);
    ScriptedNetwork network;
    network.found = {{"https://dav.example.org/anna/personal/", "Personal", true}};
    MakeSyncConnections(settings.FileName(), passwords, network.Access()).openServer(calendar);
    EXPECT_TRUE(ReadCalendars(settings).empty());
}

// The webcal scheme becomes https and the host is lower-cased, while both validators are passed
// unchanged; with no user and no store, the login's password is empty.
TEST(SyncConnectionsTest, AFeedIsFetchedOverHttpsWithItsValidators) {
    CalendarEntry feed;
    feed.url = "webcal://Example.org/holidays.ics";
    feed.kind = CalendarKind::kSubscription;
    PasswordSource passwords(nullptr);
    ScriptedNetwork network;
    MakeSyncConnections("unused.ini", passwords, network.Access())
        .fetchFeed(feed, "\"etag-1\"", "Sat, 12 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(network.fetched,
              std::vector<std::string>{
                  "https://example.org/holidays.ics \"etag-1\" Sat, 12 Dec 2026 10:00:00 GMT"});
    EXPECT_EQ(network.logins[0].password, "");
}

}  // namespace
}  // namespace orvanto

namespace orvanto {
namespace {

// The schedule reads time only from the injected clock, which starts at the steady clock's zero.
// The first fetch goes through; 15 minutes later the wrapper answers not-modified with the
// caller's ETag without calling the fetcher; once the interval has passed it fetches and the throw
// reaches the caller. The failure is not counted as a fetch done, so 15 minutes later it fetches
// again, three calls in all.
TEST(FeedRefreshScheduleTest, AFeedIsFetchedAgainOnlyAfterTheIntervalAndAFailureIsTriedAgainAtOnce) {
    std::chrono::steady_clock::time_point now{};
    FeedRefreshSchedule schedule([&now] { return now; });
    int fetches = 0;
    bool failing = false;
    const FeedFetcher fetch =
        schedule.Throttled([&](const CalendarEntry&, const std::string&, const std::string&) {
            ++fetches;
            if (failing) throw ESyncError("The feed's server does not answer.");
            return FeedFetch{false, "BEGIN:VCALENDAR", "\"v2\"", ""};
        });
    CalendarEntry holidays;
    holidays.url = "webcal://example.org/holidays.ics";
    holidays.kind = CalendarKind::kSubscription;

    EXPECT_FALSE(fetch(holidays, "", "").notModified);
    now += std::chrono::minutes(15);
    const FeedFetch early = fetch(holidays, "\"v2\"", "");
    EXPECT_TRUE(early.notModified);
    EXPECT_EQ(early.etag, "\"v2\"");
    EXPECT_EQ(fetches, 1) << "not asked again a quarter of an hour later";

    now += kFeedRefreshEvery;
    failing = true;
    EXPECT_THROW(fetch(holidays, "\"v2\"", ""), ESyncError);
    failing = false;
    now += std::chrono::minutes(15);
    EXPECT_FALSE(fetch(holidays, "\"v2\"", "").notModified) << "a failed fetch is tried at the next pass";
    EXPECT_EQ(fetches, 3);
}

}  // namespace
}  // namespace orvanto
