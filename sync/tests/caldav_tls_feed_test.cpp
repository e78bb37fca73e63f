// Certificates and subscriptions: Radicale over TLS with a self-signed
// certificate (refused with its fingerprint, accepted when exactly that
// fingerprint is trusted), and the conditional GET of a feed from a scripted
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QSslCertificate>
#include <QSslSocket>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "sync/caldav_client.h"
#include "sync/tests/http_test_helpers.h"
#include "test_support/caldav_servers.h"
#include "test_support/temp_folder.h"

namespace orvanto {
namespace {

using test::HttpAnswer;
using test::HttpRequestSeen;
using test::ScriptedHttpServer;

// Reads the certificate file and takes the SHA-256 digest of its first certificate as lowercase
// hex, 64 characters long. A file without a certificate gives an empty string.
std::string FingerprintOf(const std::string& certificateFile) {
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromPath(QString::fromStdString(certificateFile));
    if (certificates.isEmpty()) return {};
    return certificates.front().digest(QCryptographicHash::Sha256).toHex().toStdString();
}

// Joins pairs of hex digits with colons, e.g. "ab01ff" becomes "ab:01:ff". An odd last digit stays
// alone after the final colon.
std::string WithColons(const std::string& hex) {
    std::string shown;
    for (std::size_t i = 0; i < hex.size(); i += 2) shown += (shown.empty() ? "" : ":") + hex.substr(i, 2);
    return shown;
}

class CalDavTlsTest : public ::testing::Test {
protected:
    // Each missing prerequisite (a TLS backend, openssl, a running server) skips the test rather
    // than failing it.
    void SetUp() override {
        test::EnsureApplication();
        if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "Qt has no TLS backend here";
        certificate_ = test::MakeSelfSignedCertificate(folder_);
        if (!certificate_.Made()) GTEST_SKIP() << "openssl could not make a certificate";
        server_ = std::make_unique<test::RadicaleTestServer>(folder_, certificate_);
        if (!server_->Running()) GTEST_SKIP() << server_->WhyNotRunning();
        fingerprint_ = FingerprintOf(certificate_.certificateFile);
        // A SHA-256 digest written in hex is 64 characters; anything else means the certificate
        // could not be read.
        ASSERT_EQ(fingerprint_.size(), 64u);
        // This raw writer accepts any certificate, so setup does not depend on the client's trust
        // checks that are under test.
        test::RawDav raw(server_->Origin(), server_->User(), server_->Password());
        raw.TrustAnyCertificate();
        // The home is touched with PROPFIND before MKCALENDAR, as in the plain-HTTP tests.
        raw.Send("PROPFIND", "/anna/", "", {{"Depth", "0"}});
        ASSERT_EQ(raw.MakeCalendar("/anna/work/", "Work").status, 201);
        ASSERT_EQ(raw.Put("/anna/work/holiday.ics", test::EventText("holiday", "Holiday")).status / 100, 2);
    }

    // With no argument the trusted fingerprint is empty, so the self-signed certificate should be
    // refused.
    ServerLogin Login(const std::string& trusted = {}) const {
        ServerLogin login;
        login.user = server_->User();
        login.password = server_->Password();
        login.trustedCertificate = trusted;
        return login;
    }

    test::TempFolder folder_{"orvanto-tls"};
    test::SelfSignedCertificate certificate_;
    std::unique_ptr<test::RadicaleTestServer> server_;
    std::string fingerprint_;
};

TEST_F(CalDavTlsTest, ACertificateThatDoesNotVerifyIsRefusedWithItsFingerprint) {
    // Has the right length for a fingerprint but matches no certificate.
    const std::string otherFingerprint(64, 'a');
    // An empty trusted fingerprint and a wrong one must both be refused with the same kind of
    // error.
    for (const std::string& trusted : {std::string(), otherFingerprint}) {
        try {
            DiscoverCalendars(server_->Origin() + "/", Login(trusted));
            ADD_FAILURE() << "no error";
        } catch (const EUntrustedCertificate& error) {
            // The error carries the server's real fingerprint, so a caller can offer it for trust.
            EXPECT_EQ(error.Fingerprint(), fingerprint_);
            const std::string message = error.what();
            EXPECT_NE(message.find("127.0.0.1"), std::string::npos) << message;
            // The message shows the fingerprint in its colon-separated form, not as the bare hex
            // the error carries.
            EXPECT_NE(message.find(WithColons(fingerprint_)), std::string::npos) << message;
            // The reason in Qt's words ("The certificate is self-signed, ...").
            EXPECT_NE(message.find("does not verify (The certificate"), std::string::npos) << message;
        }
    }
}

TEST_F(CalDavTlsTest, TheTrustedFingerprintLetsTheClientIn) {
    std::string upperWithColons = WithColons(fingerprint_);
    // Uppercase with colons must also be accepted, so the comparison ignores both letter case and
    // colons.
    for (char& c : upperWithColons) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& trusted : {fingerprint_, upperWithColons}) {
        const std::vector<DiscoveredCalendar> found =
            DiscoverCalendars(server_->Origin() + "/", Login(trusted));
        ASSERT_EQ(found.size(), 1u) << trusted;
        EXPECT_EQ(found[0].url, server_->Origin() + "/anna/work/");
        // The same fingerprint must be passed again when opening the client, or the second
        // connection would be refused too.
        const RemoteChanges changes = OpenCalDavServer(found[0].url, Login(trusted))->ChangesSince("");
        ASSERT_EQ(changes.changed.size(), 1u);
        // The listing gives hrefs as paths, not absolute URLs.
        EXPECT_EQ(changes.changed[0].href, "/anna/work/holiday.ics");
    }
}

TEST_F(CalDavTlsTest, AWebcalFeedIsFetchedOverTls) {
    // Keeps the port that follows the origin's last colon and swaps the scheme for webcal. Since
    // the server speaks only TLS, success shows that webcal is fetched over https.
    const std::string webcal =
        "webcal://127.0.0.1:" + server_->Origin().substr(server_->Origin().rfind(':') + 1) +
        "/anna/work/holiday.ics";
    // An empty etag and an empty date make the fetch unconditional, so the body must arrive.
    const FeedFetch feed = FetchFeed(webcal, "", "", Login(fingerprint_));
    EXPECT_FALSE(feed.notModified);
    EXPECT_NE(feed.body.find("SUMMARY:Holiday"), std::string::npos);
    EXPECT_FALSE(feed.etag.empty());
    // Without the trusted fingerprint the same feed is refused with EUntrustedCertificate.
    EXPECT_THROW(FetchFeed(webcal, "", "", Login()), EUntrustedCertificate);
}

// A TLS server (python3's http.server with the test's certificate) that
// redirects every GET to a plain http address.
constexpr const char* kRedirectingServer = R"(
import http.server, ssl, sys
port, certificate, key, target = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
class Redirect(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(301)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", port), Redirect)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
server.serve_forever()
)";

// The redirect points at a plain-HTTP server. The client must refuse before it sends any request
// there.
TEST(TlsRedirectTest, ARedirectFromHttpsToPlainHttpIsNotFollowed) {
    test::EnsureApplication();
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "Qt has no TLS backend here";
    if (!test::ProgramOnPath("python3")) GTEST_SKIP() << "python3 is not installed";
    test::TempFolder folder("orvanto-tls-redirect");
    const test::SelfSignedCertificate certificate = test::MakeSelfSignedCertificate(folder);
    if (!certificate.Made()) GTEST_SKIP() << "openssl could not make a certificate";
    // Answers 200 with a calendar-like body. Any request it gets is recorded, which the last check
    // looks at.
    ScriptedHttpServer plain([](const HttpRequestSeen&) {
        return HttpAnswer{200, "OK", {}, "BEGIN:VCALENDAR", false};
    });
    test::WriteFileBytes(folder.File("redirect.py"), kRedirectingServer);
    // A free port is chosen here and passed to the script, which binds it.
    const int port = test::FreeLoopbackPort();
    test::BackgroundProgram redirector(
        {"python3", folder.File("redirect.py"), std::to_string(port), certificate.certificateFile,
         certificate.keyFile, plain.Origin() + "/feed.ics"},
        folder.File("redirect.log"));
    // Polls up to 200 times at 50 ms, about ten seconds, for the python server to start listening.
    for (int i = 0; i < 200 && !test::AcceptsConnections(port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // On failure, the script's log is shown to explain why it never listened.
    ASSERT_TRUE(test::AcceptsConnections(port)) << test::ReadFileBytes(folder.File("redirect.log"));

    ServerLogin login;
    // The certificate is trusted, so the only reason left to fail is the downgrade from https to
    // http.
    login.trustedCertificate = FingerprintOf(certificate.certificateFile);
    try {
        FetchFeed("https://127.0.0.1:" + std::to_string(port) + "/feed.ics", "", "", login);
        ADD_FAILURE() << "no error";
    } catch (const ESyncError& error) {
        EXPECT_NE(std::string(error.what()).find("redirected from https to an address without TLS"),
                  std::string::npos)
            << error.what();
    }
    // The plain server must have received nothing: the redirect was refused before it was
    // followed.
    EXPECT_TRUE(plain.Requests().empty());
}

// A feed served with validators: 304 when the client's ETag or date is the
// current one.
class FeedTest : public ::testing::Test {
protected:
    // The ETag includes its double quotes, and the client must send it back exactly like that.
    static constexpr const char* kEtag = "\"v2\"";
    static constexpr const char* kLastModified = "Sat, 12 Dec 2026 08:00:00 GMT";
    static constexpr const char* kBody = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";

    // The handler serves /old.ics as a 301 to /feed.ics, makes /loop.ics a 302 to itself, answers
    // other paths except /feed.ics with 404, and serves /feed.ics conditionally.
    FeedTest()
        : server_([](const HttpRequestSeen& request) -> HttpAnswer {
              if (request.path == "/old.ics")
                  return {301, "Moved Permanently", {{"Location", "/feed.ics"}}, "", false};
              if (request.path == "/loop.ics") return {302, "Found", {{"Location", "/loop.ics"}}, "", false};
              if (request.path != "/feed.ics") return {404, "Not Found", {}, "No such feed", false};
              // Headers are looked up by lower-case names.
              const auto etag = request.headers.find("if-none-match");
              const auto since = request.headers.find("if-modified-since");
              // When If-None-Match is present it alone decides, and If-Modified-Since is used only
              // without it. So a stale "v1" etag gives 200 even when the date is current.
              const bool current = etag != request.headers.end()
                                       ? etag->second == kEtag
                                       : since != request.headers.end() && since->second == kLastModified;
              // A 304 has an empty body but still carries the ETag.
              if (current) return {304, "Not Modified", {{"ETag", kEtag}}, "", false};
              return {200,
                      "OK",
                      {{"ETag", kEtag}, {"Last-Modified", kLastModified}, {"Content-Type", "text/calendar"}},
                      kBody,
                      false};
          }) {}

    std::string Url(const std::string& path) const { return server_.Origin() + path; }

    ScriptedHttpServer server_;
};

TEST_F(FeedTest, AFirstFetchGivesTheBodyAndItsValidators) {
    const FeedFetch feed = FetchFeed(Url("/feed.ics"), "", "", ServerLogin{});
    EXPECT_FALSE(feed.notModified);
    EXPECT_EQ(feed.body, kBody);
    EXPECT_EQ(feed.etag, kEtag);
    EXPECT_EQ(feed.lastModified, kLastModified);
    // A first fetch has no validators, so it must not send If-None-Match.
    EXPECT_EQ(server_.Requests().back().headers.count("if-none-match"), 0u);
}

struct ValidatorCase {
    const char* etag;
    const char* lastModified;
    bool notModified;
};

TEST_F(FeedTest, TheValidatorsOfTheLastFetchGiveNotModified) {
    // Each case traced through the handler: a current etag gives 304 whatever the date; with no
    // etag only the exact current date gives 304; an old etag or an older date gives 200.
    const ValidatorCase cases[] = {
        {kEtag, kLastModified, true},
        {kEtag, "", true},
        {"", kLastModified, true},
        {"\"v1\"", kLastModified, false},
        {"", "Fri, 11 Dec 2026 08:00:00 GMT", false},
    };
    for (const ValidatorCase& c : cases) {
        const FeedFetch feed = FetchFeed(Url("/feed.ics"), c.etag, c.lastModified, ServerLogin{});
        EXPECT_EQ(feed.notModified, c.notModified) << c.etag << " " << c.lastModified;
        // The body is empty exactly when the answer was 304.
        EXPECT_EQ(feed.body.empty(), c.notModified);
        // Both the 200 and the 304 answer carry the ETag, so the fetch always reports it.
        EXPECT_EQ(feed.etag, kEtag);
        const HttpRequestSeen& request = server_.Requests().back();
        // A non-empty validator must be sent back unchanged in its request header.
        if (*c.etag != 0) {
            EXPECT_EQ(request.headers.at("if-none-match"), c.etag);
        }
        if (*c.lastModified != 0) {
            EXPECT_EQ(request.headers.at("if-modified-since"), c.lastModified);
        }
    }
}

TEST_F(FeedTest, RedirectsAreFollowedABoundedNumberOfTimes) {
    // One redirect costs two requests, the 301 and then the feed itself.
    EXPECT_EQ(FetchFeed(Url("/old.ics"), "", "", ServerLogin{}).body, kBody);
    EXPECT_EQ(server_.Requests().size(), 2u);
    EXPECT_THROW(FetchFeed(Url("/loop.ics"), "", "", ServerLogin{}), ESyncError);
    // Requests accumulate in the fixture, including the two above. The endless loop must end in an
    // error after fewer than ten more.
    EXPECT_LT(server_.Requests().size(), 12u);
}

TEST_F(FeedTest, AMissingFeedIsAnErrorWithTheServersWords) {
    try {
        FetchFeed(Url("/gone.ics"), "", "", ServerLogin{});
        ADD_FAILURE() << "no error";
    } catch (const ESyncError& error) {
        // The error quotes both the status line and the body the server sent.
        EXPECT_NE(std::string(error.what()).find("404 Not Found"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("No such feed"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace orvanto
