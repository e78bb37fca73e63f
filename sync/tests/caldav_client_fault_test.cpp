// The CalDAV client against a scripted HTTP server on 127.0.0.1: the answers
// real servers rarely give on request (a truncated listing, a refused token,
// no sync-collection at all, a 5xx, silence, a redirect), and the href rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sync/caldav_client.h"
#include "sync/tests/http_test_helpers.h"
#include "test_support/caldav_servers.h"

namespace orvanto {
namespace {

using test::HttpAnswer;
using test::HttpRequestSeen;
using test::ScriptedHttpServer;

// One row of the href table: the input and the single spelling NormalizeHref must give for it.
struct HrefCase {
    const char* given;
    const char* canonical;
};

TEST(NormalizeHrefTest, OneSpellingForEveryWayOfWritingAnHref) {
    // Rows cover kept escapes, a space escaped, escapes of characters that need none decoded,
    // lowercase hex raised to uppercase, raw non-ASCII bytes escaped, a stray percent sign
    // escaped, an escaped slash kept, absolute URLs cut to their path, a bare origin becoming "/",
    // and query and fragment dropped.
    const HrefCase cases[] = {
        {"/cal/a.ics", "/cal/a.ics"},
        {"/cal/a%20b.ics", "/cal/a%20b.ics"},
        {"/cal/a b.ics", "/cal/a%20b.ics"},
        {"/cal/a%2db.ics", "/cal/a-b.ics"},
        {"/cal/anna%40example.org.ics", "/cal/anna@example.org.ics"},
        {"/cal/x%2By.ics", "/cal/x+y.ics"},
        {"/cal/%c3%a9t%C3%A9.ics", "/cal/%C3%A9t%C3%A9.ics"},
        {"/cal/\xC3\xA9t\xC3\xA9.ics", "/cal/%C3%A9t%C3%A9.ics"},
        {"/cal/100%25.ics", "/cal/100%25.ics"},
        {"/cal/100%.ics", "/cal/100%25.ics"},
        {"/cal/a%2Fb.ics", "/cal/a%2Fb.ics"},
        {"http://dav.example.org:8080/cal/a%20b.ics", "/cal/a%20b.ics"},
        {"https://dav.example.org", "/"},
        {"/cal/a.ics?x=1#f", "/cal/a.ics"},
        {"/cal/", "/cal/"},
    };
    for (const HrefCase& c : cases) {
        EXPECT_EQ(NormalizeHref(c.given), c.canonical) << c.given;
        // Normalizing twice must give the same result, so a canonical href passed back in is left
        // alone.
        EXPECT_EQ(NormalizeHref(NormalizeHref(c.given)), c.canonical) << c.given;
    }
}

// A server that records what it was asked and answers from a table of
// (method, path) to answers given in order, the last one repeated.
class ScriptedDav {
public:
    void On(const std::string& method, const std::string& path, HttpAnswer answer) {
        // Answers for one request are keyed by "METHOD path" and queued in the order they were
        // scripted.
        script_[method + " " + path].push_back(std::move(answer));
    }
    HttpAnswer Answer(const HttpRequestSeen& request) {
        auto found = script_.find(request.method + " " + request.path);
        // An unscripted request gets a plain 404, which tests rely on when they script only the
        // calls they expect.
        if (found == script_.end() || found->second.empty()) return {404, "Not Found", {}, "", false};
        HttpAnswer answer = found->second.front();
        // The front answer is removed only while more than one remains, so the last scripted
        // answer is repeated for every later request.
        if (found->second.size() > 1) found->second.erase(found->second.begin());
        return answer;
    }

private:
    std::map<std::string, std::vector<HttpAnswer>> script_;
};

HttpAnswer MultistatusAnswer(const std::string& inner) {
    return {
        207,
        "Multi-Status",
        {{"Content-Type", "application/xml; charset=utf-8"}},
        "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" xmlns:cs=\"http://calendarserver.org/ns/\">" +
            inner + "</d:multistatus>",
        false};
}

std::string Member(const std::string& href, const std::string& etag) {
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>" + etag +
           "</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

std::string Gone(const std::string& href) {
    return "<d:response><d:href>" + href +
           "</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>";
}

class CalDavFaultTest : public ::testing::Test {
protected:
    // Each request the HTTP server receives is handed to dav_, so a test can reassign dav_ to
    // change the script without restarting the server. dav_ is declared before server_, so it is
    // constructed first and destroyed last.
    CalDavFaultTest() : server_([this](const HttpRequestSeen& request) { return dav_.Answer(request); }) {}

    std::unique_ptr<SyncServer> Open(std::chrono::milliseconds timeLimit = std::chrono::seconds(10)) {
        ServerLogin login;
        login.timeLimit = timeLimit;
        // The client is opened on the collection "/cal/" at the scripted server's origin, with a
        // ten-second limit unless the test gives one.
        return OpenCalDavServer(server_.Origin() + "/cal/", login);
    }

    ScriptedDav dav_;
    ScriptedHttpServer server_;
};

TEST_F(CalDavFaultTest, ATruncatedListingIsAskedAgainFromItsToken) {
    // The first answer lists a.ics and b%40x.ics, then marks the collection (spelled without its
    // trailing slash) 507, with token t1: the listing is truncated.
    dav_.On("REPORT", "/cal/",
            MultistatusAnswer(Member("/cal/a.ics", "\"a1\"") + Member("/cal/b%40x.ics", "\"b1\"") +
                              "<d:response><d:href>/cal</d:href><d:status>HTTP/1.1 507 Insufficient "
                              "Storage</d:status></d:response><d:sync-token>t1</d:sync-token>"));
    // The second answer repeats the collection itself under an absolute URL, b under its other
    // spelling with a new etag, a new c.ics, and a.ics gone, with token t2.
    dav_.On("REPORT", "/cal/",
            MultistatusAnswer(Member(server_.Origin() + "/cal/", "\"col\"") +
                              Member("/cal/b@x.ics", "\"b2\"") + Member("/cal/c.ics", "\"c1\"") +
                              Gone("/cal/a.ics") + "<d:sync-token>t2</d:sync-token>"));
    std::unique_ptr<SyncServer> client = Open();
    // Asked from "", the result is a full listing merged across both answers, carrying the last
    // token.
    const RemoteChanges changes = client->ChangesSince("");
    EXPECT_TRUE(changes.fullListing);
    EXPECT_EQ(changes.newToken, "t2");
    ASSERT_EQ(changes.changed.size(), 2u);
    // b appears once despite its two spellings, with the later etag. The collection entry is not a
    // member, and a.ics, listed and then gone, leaves changed.
    EXPECT_EQ(changes.changed[0].href, "/cal/b@x.ics");
    EXPECT_EQ(changes.changed[0].etag, "\"b2\"");
    EXPECT_EQ(changes.changed[1].href, "/cal/c.ics");
    EXPECT_EQ(changes.removed, std::vector<std::string>{"/cal/a.ics"});
    // Two requests: the second repeats the REPORT with t1 in its body, and the first is sent with
    // Depth 0.
    ASSERT_EQ(server_.Requests().size(), 2u);
    EXPECT_NE(server_.Requests()[1].body.find(">t1</"), std::string::npos);
    EXPECT_EQ(server_.Requests()[0].headers.at("depth"), "0");
}

TEST_F(CalDavFaultTest, AServerThatTruncatesForeverIsAnError) {
    // Every answer is truncated and gives back the same token, so asking again could never
    // progress.
    dav_.On("REPORT", "/cal/",
            MultistatusAnswer("<d:response><d:href>/cal/</d:href><d:status>HTTP/1.1 507 Insufficient "
                              "Storage</d:status></d:response><d:sync-token>same</d:sync-token>"));
    std::unique_ptr<SyncServer> client = Open();
    // The client must raise an error instead of looping, having sent at most two requests.
    EXPECT_THROW(client->ChangesSince("same"), ESyncError);
    EXPECT_LE(server_.Requests().size(), 2u);
}

struct RefusalCase {
    int status;
    const char* body;
};

TEST_F(CalDavFaultTest, ARefusedTokenFallsBackToAFullListing) {
    // Refusals of an old token: 403 and 409 with the valid-sync-token precondition, and also a
    // bare 400 or 500.
    const RefusalCase refusals[] = {
        {403, "<error xmlns=\"DAV:\"><valid-sync-token/></error>"},
        {409, "<D:error xmlns:D=\"DAV:\"><D:valid-sync-token/></D:error>"},
        {400, "Bad sync token"},
        {500, "Server got itself in trouble"},
    };
    for (const RefusalCase& refusal : refusals) {
        // The script is reset for each case, so the refusal comes first and the full listing
        // second, and each case gets a fresh client.
        dav_ = ScriptedDav();
        dav_.On("REPORT", "/cal/", {refusal.status, "Refused", {}, refusal.body, false});
        dav_.On("REPORT", "/cal/",
                MultistatusAnswer(Member("/cal/a.ics", "\"a\"") + "<d:sync-token>new</d:sync-token>"));
        // Asked from "old", each refusal must be followed by a full listing with the new token.
        const RemoteChanges changes = Open()->ChangesSince("old");
        EXPECT_TRUE(changes.fullListing) << refusal.status;
        ASSERT_EQ(changes.changed.size(), 1u) << refusal.status;
        EXPECT_EQ(changes.newToken, "new");
    }
}

TEST_F(CalDavFaultTest, AForbiddenListingWithoutTheTokenConditionIsAnError) {
    // A 403 naming another precondition is not read as a refused token.
    dav_.On("REPORT", "/cal/",
            {403, "Forbidden", {}, "<error xmlns=\"DAV:\"><need-privileges/></error>", false});
    try {
        Open()->ChangesSince("old");
        ADD_FAILURE() << "no error";
    } catch (const ESyncError& error) {
        // The error then carries the status and its reason phrase.
        EXPECT_NE(std::string(error.what()).find("403 Forbidden"), std::string::npos) << error.what();
    }
}

TEST_F(CalDavFaultTest, WithoutSyncCollectionTheCtagMakesNothingNewOneRequest) {
    // The collection's own entry with its getctag, used by the fallback for servers without
    // sync-collection.
    const std::string collection =
        "<d:response><d:href>/cal/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
        "</d:resourcetype><cs:getctag>c1</cs:getctag></d:prop><d:status>HTTP/1.1 200 "
        "OK</d:status></d:propstat></d:response>";
    // A 501 to the REPORT makes the client list the collection with PROPFIND instead.
    dav_.On("REPORT", "/cal/", {501, "Not Implemented", {}, "", false});
    dav_.On("PROPFIND", "/cal/",
            MultistatusAnswer(collection + Member("/cal/a.ics", "\"a\"") + Member("/cal/b.ics", "\"b\"")));
    const RemoteChanges first = Open()->ChangesSince("");
    EXPECT_TRUE(first.fullListing);
    EXPECT_EQ(first.changed.size(), 2u);
    // With no sync token, the ctag becomes the token behind a "ctag:" prefix.
    EXPECT_EQ(first.newToken, "ctag:c1");

    dav_ = ScriptedDav();
    // Only PROPFIND is scripted, so a REPORT would get the default 404.
    dav_.On("PROPFIND", "/cal/", MultistatusAnswer(collection));
    std::unique_ptr<SyncServer> client = Open();
    // Given a "ctag:" token, the client asks for the collection alone and, finding the same ctag,
    // reports nothing changed and keeps the token.
    const RemoteChanges nothing = client->ChangesSince("ctag:c1");
    // Exactly one request, sent with Depth 0, proves that the members were not listed.
    EXPECT_EQ(client->RequestCount(), 1);
    EXPECT_FALSE(nothing.fullListing);
    EXPECT_TRUE(nothing.changed.empty());
    EXPECT_EQ(nothing.newToken, "ctag:c1");
    EXPECT_EQ(server_.Requests().back().headers.at("depth"), "0");

    dav_ = ScriptedDav();
    const std::string changed =
        "<d:response><d:href>/cal/</d:href><d:propstat><d:prop><cs:getctag>c2</cs:getctag>"
        "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
    dav_.On("PROPFIND", "/cal/", MultistatusAnswer(changed));
    // When the ctag differs, the first PROPFIND gives only the collection with c2 and the second
    // lists its members.
    dav_.On("PROPFIND", "/cal/", MultistatusAnswer(changed + Member("/cal/a.ics", "\"a2\"")));
    // A changed ctag gives a full listing with the member's new etag and the new ctag as the
    // token.
    const RemoteChanges next = Open()->ChangesSince("ctag:c1");
    EXPECT_TRUE(next.fullListing);
    ASSERT_EQ(next.changed.size(), 1u);
    EXPECT_EQ(next.changed[0].etag, "\"a2\"");
    EXPECT_EQ(next.newToken, "ctag:c2");
}

TEST_F(CalDavFaultTest, WritesSendTheirConditionsAndReadTheAnswer) {
    // Each write target has its own canned answer: created with an ETag, precondition failed, not
    // found, and deleted.
    dav_.On("PUT", "/cal/new.ics", {201, "Created", {{"ETag", "\"n1\""}}, "", false});
    dav_.On("PUT", "/cal/old.ics", {412, "Precondition Failed", {}, "", false});
    dav_.On("DELETE", "/cal/gone.ics", {404, "Not Found", {}, "", false});
    dav_.On("DELETE", "/cal/old.ics", {204, "No Content", {}, "", false});
    std::unique_ptr<SyncServer> client = Open();

    const WriteOutcome created = client->Create("/cal/new.ics", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    EXPECT_EQ(created.result, WriteResult::kDone);
    EXPECT_EQ(created.etag, "\"n1\"");
    const HttpRequestSeen& put = server_.Requests().back();
    // Create sends If-None-Match: *, a text/calendar UTF-8 content type and the body unchanged,
    // and takes the etag from the 201.
    EXPECT_EQ(put.headers.at("if-none-match"), "*");
    EXPECT_EQ(put.headers.at("content-type"), "text/calendar; charset=utf-8");
    EXPECT_EQ(put.body, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");

    // A 412 to an If-Match PUT maps to kPreconditionFailed, a 404 to DELETE maps to kNotFound, and
    // a 204 maps to kDone.
    EXPECT_EQ(client->Update("/cal/old.ics", "\"o1\"", "x").result, WriteResult::kPreconditionFailed);
    EXPECT_EQ(server_.Requests().back().headers.at("if-match"), "\"o1\"");
    EXPECT_EQ(client->Remove("/cal/gone.ics", "\"g\"").result, WriteResult::kNotFound);
    const WriteOutcome removed = client->Remove("/cal/old.ics", "\"o1\"");
    EXPECT_EQ(removed.result, WriteResult::kDone);
    EXPECT_EQ(server_.Requests().back().headers.at("if-match"), "\"o1\"");
}

TEST_F(CalDavFaultTest, FetchedBodiesKeepCrlfLineEndsWhetherTheCrWasEscapedOrNot) {
    auto Body = [](const std::string& href, const std::string& data) {
        return "<d:response><d:href>" + href +
               "</d:href><d:propstat><d:prop><d:getetag>\"e\"</d:getetag>"
               "<c:calendar-data xmlns:c=\"urn:ietf:params:xml:ns:caldav\">" +
               data +
               "</c:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
    };
    // Three bodies spell line ends as raw CRLF, as a CR escaped as an XML character reference, and
    // as a bare LF. A fourth member answers 404.
    dav_.On("REPORT", "/cal/",
            MultistatusAnswer(
                Body("/cal/raw.ics", "BEGIN:VCALENDAR\r\nX:1\r\nEND:VCALENDAR\r\n") +
                Body("/cal/escaped.ics", "BEGIN:VCALENDAR&#13;\nX:1&#13;\nEND:VCALENDAR&#13;\n") +
                Body("/cal/lf.ics", "BEGIN:VCALENDAR\nX:1\nEND:VCALENDAR\n") + Gone("/cal/gone.ics")));
    const std::vector<RemoteBody> bodies =
        Open()->Fetch({"/cal/raw.ics", "/cal/escaped.ics", "/cal/lf.ics", "/cal/gone.ics"});
    // The gone member is left out, and all three bodies come out with CRLF line ends.
    ASSERT_EQ(bodies.size(), 3u);
    for (const RemoteBody& body : bodies)
        EXPECT_EQ(body.icalendar, "BEGIN:VCALENDAR\r\nX:1\r\nEND:VCALENDAR\r\n") << body.href;
    // The multiget still asks for the gone href, in a D:href element, with Depth 1.
    EXPECT_NE(server_.Requests().back().body.find("<D:href>/cal/gone.ics</D:href>"), std::string::npos);
    EXPECT_EQ(server_.Requests().back().headers.at("depth"), "1");
}

TEST_F(CalDavFaultTest, AServerErrorSaysTheStatusAndTheReason) {
    // PUT fails with 503 and a text body. REPORT, used by both Fetch and ChangesSince, fails with
    // 502.
    dav_.On("PUT", "/cal/a.ics", {503, "Service Unavailable", {}, "Down for maintenance", false});
    dav_.On("REPORT", "/cal/", {502, "Bad Gateway", {}, "<html>proxy</html>", false});
    std::unique_ptr<SyncServer> client = Open();
    try {
        client->Update("/cal/a.ics", "\"a\"", "x");
        ADD_FAILURE() << "no error";
    } catch (const ESyncError& error) {
        // The message joins the status, the reason, the action with its href, and the server's
        // body text.
        EXPECT_STREQ(
            error.what(),
            "The server answered 503 Service Unavailable when writing /cal/a.ics. Down for maintenance");
    }
    EXPECT_THROW(client->Fetch({"/cal/a.ics"}), ESyncError);
    // Asked from "", there is no token to fall back from, so the 502 is an error.
    EXPECT_THROW(client->ChangesSince(""), ESyncError);
}

TEST_F(CalDavFaultTest, AnAnswerThatIsNoMultistatusIsAnError) {
    // A 207 whose XML stops mid-element cannot be parsed.
    dav_.On("REPORT", "/cal/",
            {207, "Multi-Status", {}, "<d:multistatus xmlns:d=\"DAV:\"><d:response>", false});
    try {
        Open()->ChangesSince("");
        ADD_FAILURE() << "no error";
    } catch (const ESyncError& error) {
        EXPECT_NE(std::string(error.what()).find("could not be read"), std::string::npos) << error.what();
    }
}

TEST_F(CalDavFaultTest, ASilentServerIsGivenUpAfterTheTimeLimit) {
    // The last field set to true makes the scripted server send no answer, going by the test's
    // name.
    dav_.On("REPORT", "/cal/", {200, "OK", {}, "", true});
    const auto start = std::chrono::steady_clock::now();
    try {
        Open(std::chrono::milliseconds(300))->ChangesSince("");
        ADD_FAILURE() << "no error";
    } catch (const ESyncError& error) {
        // The message names the host and the limit in seconds, here 300 ms shown as 0.3.
        EXPECT_STREQ(error.what(), "127.0.0.1 did not answer within 0.3 seconds.");
    }
    // The test allows at most five seconds, so the limit must actually cut the wait short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The time limit is for silence: an answer that takes longer than the limit
// in all but keeps coming is read to its end.
TEST_F(CalDavFaultTest, ASlowAnswerThatKeepsComingIsNotCutOff) {
    HttpAnswer slow = MultistatusAnswer(Member("/cal/a.ics", "\"a\"") + "<d:sync-token>t</d:sync-token>");
    // The answer is sent in pieces 20 ms apart, so no gap reaches the 200 ms limit while the whole
    // answer takes longer.
    slow.dripMilliseconds = 20;  // about 400 bytes: some 25 pieces, half a second
    dav_.On("REPORT", "/cal/", slow);
    const auto start = std::chrono::steady_clock::now();
    const RemoteChanges changes = Open(std::chrono::milliseconds(200))->ChangesSince("");
    // Taking longer than the limit and still succeeding shows the limit applies to silence, not to
    // the whole answer.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    ASSERT_EQ(changes.changed.size(), 1u);
    EXPECT_EQ(changes.newToken, "t");
}

// A server that asks for a login: it answers 401 with a Basic challenge
// until the request carries anna's credentials.
HttpAnswer AskForLogin(const HttpRequestSeen& request, const std::string& body) {
    // Only the fixed test credentials, Basic-encoded, are accepted. Any other request gets a 401
    // with a Basic challenge.
    const auto authorization = request.headers.find("authorization");
    if (authorization != request.headers.end() &&
        authorization->second == "Basic " + QByteArray("anna:secret").toBase64().toStdString())
        return {200, "OK", {{"ETag", "\"f\""}}, body, false};
    return {401, "Unauthorized", {{"WWW-Authenticate", "Basic realm=\"test\""}}, "Password required", false};
}

// The password is sent ahead only to the address the client was given; a
// redirect to another port of the same host gets it in answer to its
// challenge, once.
TEST(CalDavLoginTest, TheChallengeOfARedirectedAddressIsAnsweredOnce) {
    ScriptedHttpServer target(
        [](const HttpRequestSeen& request) { return AskForLogin(request, "BEGIN:VCALENDAR"); });
    const std::string targetUrl = target.Origin() + "/feed.ics";
    // The first server refuses a request without credentials and redirects one with them, so the
    // feed is reached only if the password was sent ahead there.
    ScriptedHttpServer first([&](const HttpRequestSeen& request) {
        if (request.headers.count("authorization") == 0)
            return HttpAnswer{401, "Unauthorized", {}, "", false};
        return HttpAnswer{302, "Found", {{"Location", targetUrl}}, "", false};
    });
    ServerLogin login;
    login.user = "anna";
    login.password = "secret";
    EXPECT_EQ(FetchFeed(first.Origin() + "/feed.ics", "", "", login).body, "BEGIN:VCALENDAR");
    // The target on the other port gets the first request without credentials, challenges it, and
    // gets credentials on the second, so exactly two requests arrive.
    ASSERT_EQ(target.Requests().size(), 2u);
    EXPECT_EQ(target.Requests()[0].headers.count("authorization"), 0u);
    EXPECT_EQ(target.Requests()[1].headers.count("authorization"), 1u);

    // With the wrong password every attempt is refused.
    login.password = "wrong";
    ScriptedHttpServer refusing([](const HttpRequestSeen& request) { return AskForLogin(request, ""); });
    try {
        FetchFeed(refusing.Origin() + "/feed.ics", "", "", login);
        ADD_FAILURE() << "no error";
    } catch (const ESyncError& error) {
        EXPECT_STREQ(error.what(), "The server refused the user name or password.");
    }
    // The client answers the challenge at most once and then reports the refused login, instead of
    // retrying.
    EXPECT_LE(refusing.Requests().size(), 2u);
}

TEST(CalDavClientReachTest, AServerOutOfReachIsAnError) {
    test::EnsureApplication();
    // Nothing listens on this free loopback port, so the connection is refused and the error says
    // the host could not be reached.
    const int port = test::FreeLoopbackPort();
    try {
        OpenCalDavServer("http://127.0.0.1:" + std::to_string(port) + "/cal/", ServerLogin{})
            ->ChangesSince("");
        ADD_FAILURE() << "no error";
    } catch (const ESyncError& error) {
        EXPECT_NE(std::string(error.what()).find("Could not reach 127.0.0.1"), std::string::npos)
            << error.what();
    }
}

TEST(CalDavClientReachTest, AnAddressThatIsNoHttpAddressIsRefused) {
    test::EnsureApplication();
    // Another scheme, a mailto address, an empty string and a bare path are all refused when the
    // client is opened, before any request.
    const char* notHttp[] = {"ftp://127.0.0.1/cal/", "mailto:anna@example.org", "", "/just/a/path"};
    for (const char* url : notHttp) EXPECT_THROW(OpenCalDavServer(url, ServerLogin{}), ESyncError) << url;
}

TEST(HrefForTest, TheUidIsEscapedUnderTheCollection) {
    test::EnsureApplication();
    // The collection URL has no trailing slash, and HrefFor still joins it to the new member's
    // name with one.
    const std::unique_ptr<SyncServer> client = OpenCalDavServer("http://127.0.0.1:9/dav/cal", ServerLogin{});
    EXPECT_EQ(client->HrefFor("abc-123"), "/dav/cal/abc-123.ics");
    // A slash in the UID is escaped as %2F, a space as %20, and non-ASCII bytes as uppercase hex
    // escapes, followed by ".ics".
    EXPECT_EQ(client->HrefFor("a/b c\xC3\xA9"), "/dav/cal/a%2Fb%20c%C3%A9.ics");
    // The href is already canonical, so NormalizeHref leaves it unchanged.
    EXPECT_EQ(client->HrefFor("x@y"), NormalizeHref(client->HrefFor("x@y")));
    // HrefFor is computed locally and sends no request.
    EXPECT_EQ(client->RequestCount(), 0);
}

// Discovery through /.well-known/caldav and a redirect, on a server whose
// root is no WebDAV resource.
TEST_F(CalDavFaultTest, DiscoveryFollowsTheWellKnownRedirect) {
    // The root refuses PROPFIND, so discovery tries /.well-known/caldav, whose 301 leads to /dav/
    // and from there to the principal and its calendar home.
    dav_.On("PROPFIND", "/", {405, "Method Not Allowed", {}, "", false});
    dav_.On("PROPFIND", "/.well-known/caldav",
            {301, "Moved Permanently", {{"Location", "/dav/"}}, "", false});
    dav_.On(
        "PROPFIND", "/dav/",
        MultistatusAnswer("<d:response><d:href>/dav/</d:href><d:propstat><d:prop><d:current-user-principal>"
                          "<d:href>/dav/principals/anna/</d:href></d:current-user-principal></d:prop>"
                          "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"));
    dav_.On("PROPFIND", "/dav/principals/anna/",
            MultistatusAnswer("<d:response><d:href>/dav/principals/anna/</d:href><d:propstat><d:prop>"
                              "<c:calendar-home-set xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:href>"
                              "/dav/calendars/anna/</d:href></c:calendar-home-set></d:prop>"
                              "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"));
    const std::string calendar =
        "<d:response><d:href>/dav/calendars/anna/%s/</d:href><d:propstat><d:prop><d:resourcetype>"
        "<d:collection/><c:calendar xmlns:c=\"urn:ietf:params:xml:ns:caldav\"/>"
        "</d:resourcetype><d:displayname>%s</d:displayname>%c</d:prop>"
        "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
    // The template has two %s placeholders, the href and the display name, and one %c for the
    // component set. Each find replaces the first one left, so the order of the calls matters.
    auto Calendar = [&](const std::string& name, const std::string& components) {
        std::string text = calendar;
        text.replace(text.find("%s"), 2, name);
        text.replace(text.find("%s"), 2, name);
        text.replace(text.find("%c"), 2, components);
        return text;
    };
    // The home listing includes the home itself, which is a plain collection and not a calendar.
    dav_.On("PROPFIND", "/dav/calendars/anna/",
            MultistatusAnswer(
                "<d:response><d:href>/dav/calendars/anna/</d:href><d:propstat><d:prop><d:resourcetype>"
                "<d:collection/></d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
                "</d:propstat></d:response>" +
                Calendar("home", "") +
                Calendar("tasks",
                         "<c:supported-calendar-component-set xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                         "<c:comp name=\"VTODO\"/></c:supported-calendar-component-set>")));
    // Only the two calendar collections are found. Their URLs are the origin joined to their
    // hrefs.
    const std::vector<DiscoveredCalendar> found = DiscoverCalendars(server_.Origin(), ServerLogin{});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].url, server_.Origin() + "/dav/calendars/anna/home/");
    EXPECT_EQ(found[0].displayName, "home");
    // A calendar that names no component set counts as supporting events. One that lists only
    // VTODO does not.
    EXPECT_TRUE(found[0].supportsEvents);
    EXPECT_EQ(found[1].url, server_.Origin() + "/dav/calendars/anna/tasks/");
    EXPECT_FALSE(found[1].supportsEvents);
}

TEST_F(CalDavFaultTest, DiscoveryOfAnAddressWithoutCalendarsSaysSo) {
    // A 404 at the given address, with no calendar found, gives a message saying so.
    dav_.On("PROPFIND", "/nothing/", {404, "Not Found", {}, "", false});
    try {
        DiscoverCalendars(server_.Origin() + "/nothing/", ServerLogin{});
        ADD_FAILURE() << "no error";
    } catch (const ESyncError& error) {
        EXPECT_NE(std::string(error.what()).find("No CalDAV calendar was found"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace orvanto
