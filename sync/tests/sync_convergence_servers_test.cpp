// Two devices and another client change a calendar on a real server
// (Radicale and Xandikos, each started for the test on 127.0.0.1) at random,
// with passes stopped at random requests, and converge.
#include <memory>
#include <type_traits>

#include "sync/caldav_client.h"
#include "sync/tests/http_test_helpers.h"
#include "sync/tests/random_world.h"
#include "test_support/caldav_servers.h"

namespace orvanto {
namespace {

using sync_test::Fault;

// The CalDAV client with a fault on request: the request fails, or the
// process is "killed" before the request is sent or after the server has
// carried it out (its answer lost).
class FaultyServer : public SyncServer {
public:
    // The wrapper takes ownership of the client it forwards to, and it starts with no fault set.
    explicit FaultyServer(std::unique_ptr<SyncServer> server) : server_(std::move(server)) {}

    // Counts from the requests made so far. For example, with requests_ at 5, FailAfter(2, fault)
    // sets faultAt_ to 7: the next two calls reach the server, and the third call is faulty. Every
    // call after that is faulty too, until Heal.
    void FailAfter(int requests, Fault fault) {
        faultAt_ = requests_ + requests;
        fault_ = fault;
    }
    // Only turns faults off. requests_ keeps counting, so a later FailAfter is measured from the
    // current count.
    void Heal() { faultAt_ = -1; }

    // Each of the five server calls goes through Call, so each one counts and can be faulted.
    RemoteChanges ChangesSince(const std::string& token) override {
        return Call([&] { return server_->ChangesSince(token); });
    }
    std::vector<RemoteBody> Fetch(const std::vector<std::string>& hrefs) override {
        return Call([&] { return server_->Fetch(hrefs); });
    }
    WriteOutcome Create(const std::string& href, const std::string& text) override {
        return Call([&] { return server_->Create(href, text); });
    }
    WriteOutcome Update(const std::string& href, const std::string& etag, const std::string& text) override {
        return Call([&] { return server_->Update(href, etag, text); });
    }
    WriteOutcome Remove(const std::string& href, const std::string& etag) override {
        return Call([&] { return server_->Remove(href, etag); });
    }
    // This only works out an href from a UID; it does not go through Call, so it is never counted
    // or faulted.
    std::string HrefFor(const std::string& uid) const override { return server_->HrefFor(uid); }
    // Counts the requests that reached the wrapped client, including one whose answer a
    // kKillAfterAnswer fault threw away.
    int RequestCount() const override { return requests_; }

private:
    // The order of the checks decides what a fault means. kFail and kKillBefore throw before the
    // count rises and before the server is asked. kKillAfterAnswer lets the server carry out the
    // request and count it, then throws and drops the answer.
    template <typename Request>
    std::invoke_result_t<Request> Call(Request request) {
        // faultAt_ of -1 means no fault is set; any count at or past faultAt_ is faulty.
        const bool faulty = faultAt_ >= 0 && requests_ >= faultAt_;
        if (faulty && fault_ == Fault::kFail) throw ESyncError("The server did not answer.");
        if (faulty && fault_ == Fault::kKillBefore) throw test::SimulatedKill();
        ++requests_;
        auto answer = request();
        if (faulty && fault_ == Fault::kKillAfterAnswer) throw test::SimulatedKill();
        return answer;
    }

    std::unique_ptr<SyncServer> server_;
    int requests_ = 0;
    int faultAt_ = -1;
    Fault fault_ = Fault::kFail;
};

// Adapts a CalDAV server started for the test to a SharedCalendar. The devices reach it through
// one FaultyServer, the other client writes with raw PUT and DELETE, and Members reads the state
// through a fresh client.
class ServerCalendar : public sync_test::SharedCalendar {
public:
    ServerCalendar(const test::CalDavTestServer& server, const std::string& collectionPath)
        : origin_(server.Origin()),
          collectionPath_(collectionPath),
          other_(server.Origin(), server.User(), server.Password()) {
        login_.user = server.User();
        login_.password = server.Password();
        // The devices' client is opened on the full collection URL, origin plus path, with the
        // test server's login.
        devices_ = std::make_unique<FaultyServer>(OpenCalDavServer(origin_ + collectionPath_, login_));
    }

    SyncServer& Server() override { return *devices_; }
    // Opens a client of its own, outside the FaultyServer, so reading the state never counts
    // toward a fault and never trips one. It lists from an empty token and fetches every listed
    // href, giving href to iCalendar text.
    std::map<std::string, std::string> Members() override {
        const std::unique_ptr<SyncServer> client = OpenCalDavServer(origin_ + collectionPath_, login_);
        std::vector<std::string> hrefs;
        for (const RemoteMember& member : client->ChangesSince("").changed) hrefs.push_back(member.href);
        std::map<std::string, std::string> members;
        for (const RemoteBody& body : client->Fetch(hrefs)) members[body.href] = body.icalendar;
        return members;
    }
    // 201 means a new member was created and 204 an existing one replaced. EXPECT_TRUE records a
    // failure without ending the run.
    void Put(const std::string& href, const std::string& text) override {
        const int status = other_.Put(href, text).status;
        EXPECT_TRUE(status == 201 || status == 204) << "PUT " << href << ": " << status;
    }
    // Sends a DELETE with no body and no extra headers; a 200 or 204 answer is accepted.
    void Delete(const std::string& href) override {
        const int status = other_.Send("DELETE", href, "", {}).status;
        EXPECT_TRUE(status == 200 || status == 204) << "DELETE " << href << ": " << status;
    }
    // Gives a path without the origin, for example "a" becomes collectionPath_ + "a.ics".
    std::string HrefOfName(const std::string& name) const override { return collectionPath_ + name + ".ics"; }
    // Faults reach only the devices' client, never the other client's raw requests.
    void FailAfter(int requests, Fault fault) override { devices_->FailAfter(requests, fault); }
    void Heal() override { devices_->Heal(); }
    int RequestCount() const override { return devices_->RequestCount(); }

private:
    std::string origin_;
    std::string collectionPath_;
    ServerLogin login_;
    test::RawDav other_;
    std::unique_ptr<FaultyServer> devices_;
};

enum class ServerKind { kRadicale, kXandikos };

class SyncConvergenceOnServerTest : public ::testing::TestWithParam<ServerKind> {};

// Runs once for each server kind and skips when the server could not be started.
TEST_P(SyncConvergenceOnServerTest, TwoDevicesAndAnotherClientConvergeThroughRandomChangesAndKills) {
    test::EnsureApplication();
    test::TempFolder folder("orvanto-sync-convergence");
    std::unique_ptr<test::CalDavTestServer> server;
    if (GetParam() == ServerKind::kRadicale)
        server = std::make_unique<test::RadicaleTestServer>(folder);
    else
        server = std::make_unique<test::XandikosTestServer>(folder);
    if (!server->Running()) GTEST_SKIP() << server->WhyNotRunning();
    test::RawDav setUp(server->Origin(), server->User(), server->Password());
    // The answer of this PROPFIND is not checked; only the MKCALENDAR below must succeed.
    setUp.Send("PROPFIND", server->CalendarHomePath(), "", {{"Depth", "0"}});
    const std::string collectionPath = server->CalendarHomePath() + "shared/";
    // A fresh "shared/" collection under the calendar home must be created with 201, or the test
    // stops here.
    ASSERT_EQ(setUp.MakeCalendar(collectionPath, "Shared").status, 201);

    ServerCalendar calendar(*server, collectionPath);
    sync_test::RandomWorld(calendar).Run();
}

// Gives each instance a readable suffix in its test name.
std::string ServerName(const ::testing::TestParamInfo<ServerKind>& info) {
    return info.param == ServerKind::kRadicale ? "Radicale" : "Xandikos";
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncConvergenceOnServerTest,
                         ::testing::Values(ServerKind::kRadicale, ServerKind::kXandikos), ServerName);

}  // namespace
}  // namespace orvanto
