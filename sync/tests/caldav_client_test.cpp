// The CalDAV client against real servers: every test runs against Radicale
// and against Xandikos, each started for the test on 127.0.0.1 with its
// storage in the test's folder; a second writer changes the calendar with
// plain HTTP requests behind the client's back.
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "sync/caldav_client.h"
#include "sync/tests/http_test_helpers.h"
#include "test_support/caldav_servers.h"
#include "test_support/temp_folder.h"

namespace orvanto {
namespace {

// The two servers a test can run against; the INSTANTIATE_TEST_SUITE_P at the end passes both, so
// every TEST_P below runs once per server.
enum class ServerKind { kRadicale, kXandikos };

// Any kind other than kRadicale gets Xandikos. Whether the server really started is left to the
// caller, which asks Running().
std::unique_ptr<test::CalDavTestServer> StartServer(ServerKind kind, const test::TempFolder& folder) {
    if (kind == ServerKind::kRadicale) return std::make_unique<test::RadicaleTestServer>(folder);
    return std::make_unique<test::XandikosTestServer>(folder);
}

// Turns a listing into a set so tests compare members regardless of their order; two members with
// one href would count once.
std::set<std::string> HrefsOf(const std::vector<RemoteMember>& members) {
    std::set<std::string> hrefs;
    for (const RemoteMember& member : members) hrefs.insert(member.href);
    return hrefs;
}

// Gives the etag of the first member with this href, or an empty string when no member has it.
// Tests rely on that empty string to notice a missing member.
std::string EtagOf(const std::vector<RemoteMember>& members, const std::string& href) {
    for (const RemoteMember& member : members)
        if (member.href == href) return member.etag;
    return {};
}

class CalDavClientTest : public ::testing::TestWithParam<ServerKind> {
protected:
    // The order is needed: the application object comes first for Qt networking, the server must
    // run before any request, and the collection must exist before the client is opened on its
    // URL. A server that cannot start skips the test instead of failing it.
    void SetUp() override {
        test::EnsureApplication();
        server_ = StartServer(GetParam(), folder_);
        if (!server_->Running()) GTEST_SKIP() << server_->WhyNotRunning();
        // raw_ is the second writer. It sends plain HTTP past client_, so its changes look like
        // another client's.
        raw_ = std::make_unique<test::RawDav>(server_->Origin(), server_->User(), server_->Password());
        // Radicale makes the user's principal collection on first sight.
        raw_->Send("PROPFIND", server_->CalendarHomePath(), "", {{"Depth", "0"}});
        // The collection path always ends in "work/", so CollectionUrl ends in a slash. Tests cut
        // off that last character to get the spelling without it.
        collectionPath_ = server_->CalendarHomePath() + "work/";
        // MKCALENDAR must answer 201 Created; any other status stops the test before a client is
        // opened.
        ASSERT_EQ(raw_->MakeCalendar(collectionPath_, "Work").status, 201);
        // Opened only after the collection exists, with the login built by Login().
        client_ = OpenCalDavServer(CollectionUrl(), Login());
    }

    // Only user and password are set; trustedCertificate keeps its default, which is enough for
    // these plain-HTTP servers.
    ServerLogin Login() const {
        ServerLogin login;
        login.user = server_->User();
        login.password = server_->Password();
        return login;
    }
    // The server's origin followed by collectionPath_, so the URL is absolute and ends in a slash.
    std::string CollectionUrl() const { return server_->Origin() + collectionPath_; }

    // Creates an event through the client and gives its href.
    std::string CreateEvent(const std::string& uid, const std::string& summary = "Dentist") {
        // The href comes from the client's own uid-to-href mapping, so the test writes wherever
        // the client would. EXPECT rather than ASSERT lets the helper still return the href, and
        // the uid is streamed to tell failing events apart.
        const std::string href = client_->HrefFor(uid);
        const WriteOutcome outcome = client_->Create(href, test::EventText(uid, summary));
        EXPECT_EQ(outcome.result, WriteResult::kDone) << uid;
        return href;
    }

    // Declared before server_, so it is built first and destroyed last: the server's storage
    // folder outlives the server object.
    test::TempFolder folder_{"orvanto-caldav"};
    std::unique_ptr<test::CalDavTestServer> server_;
    std::unique_ptr<test::RawDav> raw_;
    std::string collectionPath_;
    std::unique_ptr<SyncServer> client_;
};

TEST_P(CalDavClientTest, DiscoversTheCollectionFromItsOwnUrl) {
    // Cuts off the final slash, giving the same collection spelled without it.
    const std::string withoutSlash = CollectionUrl().substr(0, CollectionUrl().size() - 1);
    for (const std::string& url : {CollectionUrl(), withoutSlash}) {
        const std::vector<DiscoveredCalendar> found = DiscoverCalendars(url, Login());
        ASSERT_EQ(found.size(), 1u) << url;
        // Both spellings must come back as the one slash-ending URL.
        EXPECT_EQ(found[0].url, CollectionUrl());
        EXPECT_EQ(found[0].displayName, "Work");
        EXPECT_TRUE(found[0].supportsEvents);
    }
}

TEST_P(CalDavClientTest, ACollectionUrlWithoutItsTrailingSlashNamesTheSameCollection) {
    const std::string href = CreateEvent("slash");
    const std::string withoutSlash = CollectionUrl().substr(0, CollectionUrl().size() - 1);
    const std::unique_ptr<SyncServer> client = OpenCalDavServer(withoutSlash, Login());
    EXPECT_EQ(client->HrefFor("slash"), href);
    // An empty token asks for everything. The one member must appear under the same href the
    // slash-ending client would use.
    const RemoteChanges changes = client->ChangesSince("");
    EXPECT_EQ(HrefsOf(changes.changed), std::set<std::string>{href});
    EXPECT_EQ(client->Fetch({href}).size(), 1u);
}

TEST_P(CalDavClientTest, DiscoversTheCalendarsFromTheServerRootAndThePrincipal) {
    // Three starting points: the bare origin, the origin with a slash, and the well-known CalDAV
    // path. The client must walk from each of them to the calendar home.
    for (const std::string& start :
         {server_->Origin(), server_->Origin() + "/", server_->Origin() + "/.well-known/caldav"}) {
        const std::vector<DiscoveredCalendar> found = DiscoverCalendars(start, Login());
        const auto work = std::find_if(found.begin(), found.end(), [&](const DiscoveredCalendar& calendar) {
            // Discovered URLs may be absolute, so each is reduced by NormalizeHref to a path
            // before comparing it with collectionPath_.
            return NormalizeHref(calendar.url) == collectionPath_;
        });
        ASSERT_NE(work, found.end()) << start;
        EXPECT_EQ(work->displayName, "Work") << start;
        // rfind(origin, 0) == 0 is a prefix test: the URL must be absolute and begin with this
        // server's origin.
        EXPECT_EQ(work->url.rfind(server_->Origin(), 0), 0u) << work->url;
        EXPECT_TRUE(work->supportsEvents);
    }
}

TEST_P(CalDavClientTest, CreatesListsFetchesUpdatesAndDeletes) {
    const std::string href = client_->HrefFor("dentist-1@orvanto.test");
    const WriteOutcome created = client_->Create(href, test::EventText("dentist-1@orvanto.test", "Dentist"));
    ASSERT_EQ(created.result, WriteResult::kDone);
    // A Create on an href that already exists must fail its precondition rather than overwrite the
    // member.
    EXPECT_EQ(client_->Create(href, test::EventText("dentist-1@orvanto.test", "Again")).result,
              WriteResult::kPreconditionFailed);

    const RemoteChanges listing = client_->ChangesSince("");
    EXPECT_TRUE(listing.fullListing);
    EXPECT_EQ(HrefsOf(listing.changed), std::set<std::string>{href});
    const std::string etag = EtagOf(listing.changed, href);
    ASSERT_FALSE(etag.empty());
    // A server need not return an etag for a PUT, so the two are compared only when one came back.
    if (!created.etag.empty()) {
        EXPECT_EQ(created.etag, etag);
    }

    const std::vector<RemoteBody> bodies = client_->Fetch({href});
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].href, href);
    EXPECT_EQ(bodies[0].etag, etag);
    EXPECT_NE(bodies[0].icalendar.find("SUMMARY:Dentist\r\n"), std::string::npos);
    // Removes every CRLF pair. Any CR or LF still left was a bare line end, so the fetched text
    // must use CRLF throughout.
    const std::string withoutCrlf = std::regex_replace(bodies[0].icalendar, std::regex("\r\n"), "");
    EXPECT_EQ(withoutCrlf.find_first_of("\r\n"), std::string::npos) << "a line end that is not CRLF";

    // The update is made with the etag from the listing; a successful write must give a new etag.
    const WriteOutcome updated =
        client_->Update(href, etag, test::EventText("dentist-1@orvanto.test", "Dentist 10:00"));
    ASSERT_EQ(updated.result, WriteResult::kDone);
    EXPECT_NE(updated.etag, etag);
    // The etag from before the update is now stale, so both an Update and a Remove made with it
    // must fail their precondition.
    EXPECT_EQ(client_->Update(href, etag, test::EventText("dentist-1@orvanto.test", "Stale")).result,
              WriteResult::kPreconditionFailed);
    EXPECT_EQ(client_->Remove(href, etag).result, WriteResult::kPreconditionFailed);

    // The current etag is read from a fresh full listing, not taken from updated.etag, which a
    // server may leave empty.
    const std::string current = EtagOf(client_->ChangesSince("").changed, href);
    // Checks that the refused update left no trace in the stored event.
    EXPECT_EQ(client_->Fetch({href}).at(0).icalendar.find("SUMMARY:Stale"), std::string::npos);
    EXPECT_EQ(client_->Remove(href, current).result, WriteResult::kDone);
    // The member is already gone, so a second Remove must not report kDone; any other result
    // passes.
    EXPECT_NE(client_->Remove(href, current).result, WriteResult::kDone);
    EXPECT_TRUE(client_->ChangesSince("").changed.empty());
}

TEST_P(CalDavClientTest, ChangesSinceATokenShowWhatAnotherClientDid) {
    const std::string kept = CreateEvent("kept");
    const std::string edited = CreateEvent("edited");
    const std::string deleted = CreateEvent("deleted");
    const RemoteChanges first = client_->ChangesSince("");
    ASSERT_FALSE(first.newToken.empty());
    ASSERT_EQ(first.changed.size(), 3u);

    const std::string added = collectionPath_ + "added-elsewhere.ics";
    // status / 100 == 2 accepts any 2xx answer, such as 201 or 204.
    ASSERT_EQ(raw_->Put(added, test::EventText("added-elsewhere", "Phone")).status / 100, 2);
    ASSERT_EQ(raw_->Put(edited, test::EventText("edited", "Edited elsewhere")).status / 100, 2);
    // These three writes go around client_, so only the sync token can tell the client about them.
    ASSERT_EQ(raw_->Send("DELETE", deleted).status / 100, 2);

    const RemoteChanges next = client_->ChangesSince(first.newToken);
    EXPECT_FALSE(next.fullListing);
    // The "kept" event is absent: an incremental listing holds only what changed since the token.
    EXPECT_EQ(HrefsOf(next.changed), (std::set<std::string>{added, edited}));
    EXPECT_NE(EtagOf(next.changed, edited), EtagOf(first.changed, edited));
    // The deletion shows up only in removed, as the exact href that was deleted.
    EXPECT_EQ(next.removed, std::vector<std::string>{deleted});
    EXPECT_NE(next.newToken, first.newToken);
}

TEST_P(CalDavClientTest, ATokenTheServerDoesNotKnowGivesAFullListing) {
    const std::string href = CreateEvent("one");
    const std::string realToken = client_->ChangesSince("").newToken;
    // Three tokens the server cannot match: an unrelated URI, a real token with an extra
    // character, and a string that is not a URI. Each must fall back to a full listing with a
    // fresh token.
    const std::string unknownTokens[] = {"http://orvanto.test/ns/sync/0", realToken + "0", "garbage"};
    for (const std::string& token : unknownTokens) {
        const RemoteChanges changes = client_->ChangesSince(token);
        EXPECT_TRUE(changes.fullListing) << token;
        EXPECT_EQ(HrefsOf(changes.changed), std::set<std::string>{href}) << token;
        EXPECT_FALSE(changes.newToken.empty()) << token;
    }
}

TEST_P(CalDavClientTest, NothingNewCostsOneRequest) {
    CreateEvent("one");
    const RemoteChanges first = client_->ChangesSince("");
    // The count is taken after the first listing, so only the incremental call is measured.
    const int before = client_->RequestCount();
    const RemoteChanges again = client_->ChangesSince(first.newToken);
    EXPECT_EQ(client_->RequestCount(), before + 1);
    EXPECT_TRUE(again.changed.empty());
    EXPECT_TRUE(again.removed.empty());
    EXPECT_FALSE(again.fullListing);
}

// 250 members plus one missing href make 251 hrefs. Fetching them in three requests means Fetch
// splits the list into batches.
TEST_P(CalDavClientTest, FetchesTwoHundredFiftyMembersInThreeRequestsAndLeavesOutTheMissing) {
    std::vector<std::string> hrefs;
    for (int i = 0; i < 250; ++i) {
        const std::string path = collectionPath_ + "bulk-" + std::to_string(i) + ".ics";
        ASSERT_EQ(raw_->Put(path, test::EventText("bulk-" + std::to_string(i), "Bulk " + std::to_string(i)))
                          .status /
                      100,
                  2);
        hrefs.push_back(path);
    }
    // The missing href is put at position 120, inside the list, so it falls in a middle batch and
    // not at either end.
    hrefs.insert(hrefs.begin() + 120, collectionPath_ + "never-there.ics");
    const int before = client_->RequestCount();
    const std::vector<RemoteBody> bodies = client_->Fetch(hrefs);
    EXPECT_EQ(client_->RequestCount(), before + 3);
    // The missing member is left out of the result, not returned with an empty body.
    ASSERT_EQ(bodies.size(), 250u);
    std::set<std::string> fetched;
    for (const RemoteBody& body : bodies) {
        fetched.insert(body.href);
        EXPECT_FALSE(body.etag.empty());
        EXPECT_NE(body.icalendar.find("BEGIN:VEVENT"), std::string::npos);
    }
    EXPECT_EQ(fetched.size(), 250u);
    EXPECT_EQ(fetched.count(collectionPath_ + "never-there.ics"), 0u);
}

TEST_P(CalDavClientTest, AnHrefEscapedAnyWayNamesOneMember) {
    // A uid with spaces, an @ and a +, to test how hrefs are escaped.
    const std::string uid = "lunch with anna@example.org+1";
    const std::string href = CreateEvent(uid);
    // Spaces become %20, while @ and + stay as they are, and ".ics" is added.
    EXPECT_EQ(href, collectionPath_ + "lunch%20with%20anna@example.org+1.ics");
    const RemoteChanges listing = client_->ChangesSince("");
    EXPECT_EQ(HrefsOf(listing.changed), std::set<std::string>{href});
    const std::string etag = EtagOf(listing.changed, href);
    // The same member spelled two more ways: with @ and + percent-escaped, and as an absolute URL
    // with the origin.
    const std::string otherSpellings[] = {
        collectionPath_ + "lunch%20with%20anna%40example.org%2B1.ics",
        server_->Origin() + collectionPath_ + "lunch%20with%20anna@example.org+1.ics"};
    for (const std::string& spelling : otherSpellings) {
        const std::vector<RemoteBody> bodies = client_->Fetch({spelling});
        ASSERT_EQ(bodies.size(), 1u) << spelling;
        // Whatever spelling is asked for, the body is reported under the client's own form of the
        // href.
        EXPECT_EQ(bodies[0].href, href);
    }
    // A Remove made with the escaped spelling and the listing's etag must still hit the member.
    EXPECT_EQ(client_->Remove(otherSpellings[0], etag).result, WriteResult::kDone);
}

TEST_P(CalDavClientTest, AWrongPasswordIsRefusedWithItsOwnMessage) {
    // A server that asks for no login cannot refuse a wrong password, so the test is skipped
    // there.
    if (server_->User().empty()) GTEST_SKIP() << server_->Name() << " asks for no login";
    ServerLogin wrong = Login();
    wrong.password = "not the password";
    try {
        // Opening and the first request are both inside the try, so a refusal from either one is
        // caught.
        OpenCalDavServer(CollectionUrl(), wrong)->ChangesSince("");
        ADD_FAILURE() << "no error";
    } catch (const ESyncError& error) {
        EXPECT_STREQ(error.what(), "The server refused the user name or password.");
    }
    try {
        // With no login at all the message is a different one: the server asks for credentials
        // rather than refusing them.
        DiscoverCalendars(server_->Origin() + "/", ServerLogin{});
        ADD_FAILURE() << "no error";
    } catch (const ESyncError& error) {
        EXPECT_STREQ(error.what(), "The server asks for a user name and password.");
    }
}

// The calendar syncs on a worker thread: the client made there waits in an
// event loop of that thread.
TEST_P(CalDavClientTest, WorksOnAWorkerThread) {
    // The event is created on the test thread; the worker only reads it.
    const std::string href = CreateEvent("on-a-worker");
    std::string error;
    std::vector<RemoteBody> bodies;
    // The lambda captures by reference and writes error and bodies. The test thread reads them
    // only after wait() returns.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            // The client is made inside the worker, so its requests run in that thread's event
            // loop.
            const std::unique_ptr<SyncServer> client = OpenCalDavServer(CollectionUrl(), Login());
            const RemoteChanges changes = client->ChangesSince("");
            // at(0) throws when the listing is empty; the catch turns that into a non-empty error.
            bodies = client->Fetch({changes.changed.at(0).href});
        } catch (const std::exception& e) {
            error = e.what();
        }
    }));
    worker->start();
    // Waits up to 30000 ms; if the worker has not finished by then, the test stops here.
    ASSERT_TRUE(worker->wait(30000));
    EXPECT_EQ(error, "");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].href, href);
}

// Gives readable suffixes, such as ".../Radicale", to the parameterised test names.
std::string ServerName(const ::testing::TestParamInfo<ServerKind>& info) {
    return info.param == ServerKind::kRadicale ? "Radicale" : "Xandikos";
}

INSTANTIATE_TEST_SUITE_P(Servers, CalDavClientTest,
                         ::testing::Values(ServerKind::kRadicale, ServerKind::kXandikos), ServerName);

}  // namespace
}  // namespace orvanto
