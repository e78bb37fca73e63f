// The CalDAV client over QtNetwork. One HttpSession (a network access
// manager of the calling thread) sends every request of a server or a
// discovery and waits for each answer in a local event loop, bounded by the
// login's time limit. The XML is built and read by the plain functions of
// webdav_xml.
#include "sync/caldav_client.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "sync/webdav_xml.h"

namespace orvanto {
namespace {

// Event hrefs asked for in one calendar-multiget REPORT; Fetch splits longer lists into batches of
// this size.
constexpr std::size_t kMultigetBatch = 100;
// Redirects followed for one request: Send makes at most six requests and gives back the sixth
// answer as it is, even if it is another redirect.
constexpr int kMaxRedirects = 5;
// A server that truncates every answer is asked again this many times at
// most before the listing is given up as an error.
constexpr int kMaxTruncatedRounds = 100;
// Marks a token made by EtagListing from the collection's marker, so ChangesSince can tell it
// apart from a server's sync-collection token and never hands it back to the server.
constexpr const char* kCtagTokenPrefix = "ctag:";

using HeaderList = std::vector<std::pair<QByteArray, QByteArray>>;

// One answer as SendOnce collects it; status stays 0 when no HTTP status arrived, as when the
// connection failed or was aborted.
struct HttpReply {
    int status = 0;
    std::string reason;  // the server's reason phrase
    std::string body;
    QUrl url;  // where the answer came from, after redirects
    std::string etag;
    std::string lastModified;
    std::string location;  // where a redirect points
};

bool IsSuccess(int status) { return status >= 200 && status < 300; }
// Only these statuses are followed; 300, 304 and every other 3xx are given back to the caller like
// any answer.
bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A fingerprint in its stored form: lowercase hex without separators.
std::string StoredFingerprint(const std::string& fingerprint) {
    // "AB:CD:ef" becomes "abcdef": the text is lowercased and every character that is not a hex
    // digit is dropped.
    std::string digits;
    for (char c : Lower(fingerprint))
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    return digits;
}

// "ab:cd:..." for the user's eyes.
std::string ShownFingerprint(const std::string& stored) {
    // Pairs of digits joined by colons: "abcdef" becomes "ab:cd:ef"; an odd last digit stands
    // alone.
    std::string shown;
    for (std::size_t i = 0; i < stored.size(); i += 2) {
        if (!shown.empty()) shown += ':';
        shown += stored.substr(i, 2);
    }
    return shown;
}

// "30 seconds", "1 second", "0.25 seconds".
std::string SecondsText(std::chrono::milliseconds limit) {
    // The fraction is padded by adding 1000 and dropping the leading "1": 250 ms gives "0" + "." +
    // "250", and trailing zeros are cut to "0.25"; 1500 ms gives "1.5".
    if (limit.count() == 1000) return "1 second";
    if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " seconds";
    std::string text =
        std::to_string(limit.count() / 1000) + "." + std::to_string(1000 + limit.count() % 1000).substr(1);
    while (text.back() == '0') text.pop_back();
    return text + " seconds";
}

std::string HostOf(const QUrl& url) { return url.host().toStdString(); }

bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

struct CertificateRefusal {
    std::string host;
    std::string reason;
    std::string fingerprint;  // stored form
};

// The requests of one server or discovery, sent in order from one thread.
class HttpSession {
public:
    // Wait runs a QEventLoop, which needs an application object, so the session refuses to exist
    // without one. Redirects are handled by Send so each hop can be checked, and login challenges
    // go to AnswerChallenge.
    HttpSession(const QUrl& origin, ServerLogin login) : origin_(origin), login_(std::move(login)) {
        if (QCoreApplication::instance() == nullptr)
            throw ESyncError("The CalDAV client needs the application's event loop.");
        manager_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        QObject::connect(&manager_, &QNetworkAccessManager::authenticationRequired,
                         [this](QNetworkReply* reply, QAuthenticator* authenticator) {
                             AnswerChallenge(reply, authenticator);
                         });
    }
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // Sends one request, following redirects (bounded) with the same method
    // and body. A 401 and a refused certificate raise; every other answer is
    // given back.
    HttpReply Send(const QByteArray& method, QUrl url, const HeaderList& headers, const std::string& body) {
        // Each hop resends the same method, headers and body to the new URL; hop counts the
        // redirects followed so far.
        for (int hop = 0;; ++hop) {
            HttpReply reply = SendOnce(method, url, headers, body);
            if (!IsRedirect(reply.status) || hop == kMaxRedirects) return reply;
            const QUrl next = url.resolved(QUrl(QString::fromStdString(reply.location)));
            // A Location that does not resolve to a usable URL ends the chain, and the redirect
            // answer itself is given back.
            if (!next.isValid() || next.isEmpty()) return reply;
            // Following a redirect from https to plain http would send the request, and the login
            // on a later challenge, without TLS.
            if (url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https"))
                throw ESyncError(HostOf(url) + " redirected from https to an address without TLS (" +
                                 next.toString().toStdString() + "); the redirect was not followed.");
            url = next;
        }
    }

    int RequestCount() const { return requests_; }

private:
    HttpReply SendOnce(const QByteArray& method, const QUrl& url, const HeaderList& headers,
                       const std::string& body) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Orvanto"));
        for (const auto& [name, value] : headers) request.setRawHeader(name, value);
        // Credentials are sent up front only to the session's own scheme, host and port, so a
        // redirect to another server does not receive them unless it challenges.
        if (!login_.user.empty() && SameOrigin(url, origin_))
            request.setRawHeader("Authorization", BasicCredentials());
        ++requests_;
        // Reset per request so AnswerChallenge answers at most once for this request; a second
        // challenge means the login was refused and ends in a 401.
        challengesAnswered_ = 0;
        QNetworkReply* reply = manager_.sendCustomRequest(request, method, QByteArray::fromStdString(body));
        std::optional<CertificateRefusal> refusal;
        // The lambda writes into the local refusal by reference; it runs inside Wait's event loop,
        // before SendOnce goes on.
        QObject::connect(reply, &QNetworkReply::sslErrors,
                         [&](const QList<QSslError>& errors) { refusal = CheckCertificate(reply, errors); });
        const bool timedOut = Wait(reply);
        // The body and headers are read before the reply is deleted below.
        HttpReply answer = Collect(reply, url);
        const QNetworkReply::NetworkError error = reply->error();
        const std::string errorText = reply->errorString().toStdString();
        // Deleted now rather than later: a worker thread may never return
        // to an event loop that would run a deferred deletion.
        delete reply;
        // Refusal is checked first: a refused certificate also aborts the connection, and it must
        // surface as an untrusted certificate with its fingerprint, not as a plain network error.
        if (refusal) throw Untrusted(*refusal);
        if (timedOut)
            throw ESyncError(HostOf(url) + " did not answer within " + SecondsText(login_.timeLimit) + ".");
        if (answer.status == 401) throw ESyncError(RefusedLoginText());
        // A status of 0 with a network error means no HTTP answer came at all; any answer with a
        // status is given back for the caller to judge.
        if (answer.status == 0 && error != QNetworkReply::NoError)
            throw ESyncError("Could not reach " + HostOf(url) + ": " + errorText);
        return answer;
    }

    // Waits for the reply until it ends or the server has been silent for
    // the time limit; true when it was cut off.
    bool Wait(QNetworkReply* reply) {
        // A reply can already be finished when sendCustomRequest returns, and its finished signal
        // would then never reach the loop.
        if (reply->isFinished()) return false;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        bool timedOut = false;
        // The loop ends either on finished or on the timer's timeout below, whichever comes first.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The limit is for silence: a long answer that keeps coming is not
        // cut off.
        const auto restart = [&] { timer.start(login_.timeLimit); };
        QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, restart);
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, restart);
        // Aborting makes the reply finish with an error, and quitting ends the wait at once;
        // SendOnce then raises the timeout.
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            reply->abort();
            loop.quit();
        });
        timer.start(login_.timeLimit);
        // User input is held back while waiting, so the user cannot act in the middle of a
        // request.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return timedOut;
    }

    static HttpReply Collect(QNetworkReply* reply, const QUrl& url) {
        HttpReply answer;
        answer.url = url;
        // An attribute that is absent gives 0 here, which SendOnce reads as "no HTTP answer".
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
        // A reply that was aborted or failed may be closed, and then there is nothing to read.
        if (reply->isOpen()) answer.body = reply->readAll().toStdString();
        answer.etag = reply->rawHeader("ETag").toStdString();
        answer.lastModified = reply->rawHeader("Last-Modified").toStdString();
        answer.location = reply->rawHeader("Location").toStdString();
        return answer;
    }

    std::optional<CertificateRefusal> CheckCertificate(QNetworkReply* reply, const QList<QSslError>& errors) {
        // Some failed handshakes leave the peer certificate null; the certificate named by the
        // first error is used instead.
        QSslCertificate certificate = reply->sslConfiguration().peerCertificate();
        if (certificate.isNull() && !errors.isEmpty()) certificate = errors.first().certificate();
        const std::string fingerprint =
            Lower(certificate.digest(QCryptographicHash::Sha256).toHex().toStdString());
        // The user's stored fingerprint may carry colons or capitals; both sides are compared in
        // stored form, lowercase hex of the SHA-256 digest.
        if (!login_.trustedCertificate.empty() &&
            fingerprint == StoredFingerprint(login_.trustedCertificate)) {
            // Only the reported errors are ignored, and only because this certificate is the one
            // the user accepted.
            reply->ignoreSslErrors(errors);
            return std::nullopt;
        }
        std::string reason;
        for (const QSslError& error : errors) {
            if (!reason.empty()) reason += "; ";
            reason += error.errorString().toStdString();
        }
        // Every error text is joined with "; " into the reason shown to the user.
        return CertificateRefusal{HostOf(reply->url()), reason, fingerprint};
    }

    // The message shows the fingerprint with colons, while the exception carries the stored form
    // so it can be kept as the trusted certificate.
    static EUntrustedCertificate Untrusted(const CertificateRefusal& refusal) {
        return EUntrustedCertificate("The certificate of " + refusal.host + " does not verify (" +
                                         refusal.reason + "). Its SHA-256 fingerprint is " +
                                         ShownFingerprint(refusal.fingerprint) + ".",
                                     refusal.fingerprint);
    }

    // The server asked for a login: answered once per request, and only for
    // the host the session was opened for or over TLS.
    void AnswerChallenge(QNetworkReply* reply, QAuthenticator* authenticator) {
        // No login means no answer, so the request ends in 401; after one answer a repeated
        // challenge is left unanswered for the same reason.
        if (login_.user.empty() || challengesAnswered_ > 0) return;
        const QUrl url = reply->url();
        // Answered when the host is the session's own host, whatever the scheme, or when the
        // connection uses https.
        if (url.host().compare(origin_.host(), Qt::CaseInsensitive) != 0 &&
            url.scheme() != QLatin1String("https"))
            return;
        ++challengesAnswered_;
        authenticator->setUser(QString::fromStdString(login_.user));
        authenticator->setPassword(QString::fromStdString(login_.password));
    }

    QByteArray BasicCredentials() const {
        // Basic scheme: "Basic " followed by base64 of "user:password".
        return "Basic " + QByteArray::fromStdString(login_.user + ":" + login_.password).toBase64();
    }

    std::string RefusedLoginText() const {
        return login_.user.empty() ? "The server asks for a user name and password."
                                   : "The server refused the user name or password.";
    }

    // Lives in the thread that built the session; every request of the session goes through it.
    QNetworkAccessManager manager_;
    // The scheme, host and port that get preemptive credentials, and the host challenges are
    // answered for.
    QUrl origin_;
    ServerLogin login_;
    // Counts every request sent, redirect hops included.
    int requests_ = 0;
    // Challenges answered for the current request; reset by SendOnce.
    int challengesAnswered_ = 0;
};

// "The server answered 503 Service Unavailable when ... ": the status, the
// server's reason and the start of its text.
ESyncError ServerFault(const HttpReply& reply, const std::string& doing) {
    // For a 503 with reason "Service Unavailable" and a body "Try later", while "fetching events":
    // "The server answered 503 Service Unavailable when fetching events. Try later".
    std::string message = "The server answered " + std::to_string(reply.status);
    if (!reply.reason.empty()) message += " " + reply.reason;
    message += " when " + doing + ".";
    // Only the first 200 bytes, and only when they contain no '<', so HTML or XML error pages are
    // not pasted into the message.
    std::string text = reply.body.substr(0, 200);
    if (!text.empty() && text.find('<') == std::string::npos) message += " " + text;
    return ESyncError(message);
}

Multistatus ReadMultistatus(const HttpReply& reply, const std::string& doing) {
    // Unlike Discovery's PropfindOrNothing, an unreadable answer here is an error, since the
    // caller needs the listing.
    MultistatusParse parse = ParseMultistatus(reply.body);
    if (!parse.ok)
        throw ESyncError("The server's answer when " + doing + " could not be read: " + parse.error);
    return std::move(parse.multistatus);
}

const HeaderList& XmlHeaders(const char* depth) {
    // Built once and shared; a depth of "0" picks the first list and any other text picks Depth 1.
    static const HeaderList depth0{{"Content-Type", "application/xml; charset=utf-8"}, {"Depth", "0"}};
    static const HeaderList depth1{{"Content-Type", "application/xml; charset=utf-8"}, {"Depth", "1"}};
    return std::string(depth) == "0" ? depth0 : depth1;
}

// The URL of a path on the server of `base`; the path is already escaped.
QUrl UrlOnServer(const QUrl& base, const std::string& escapedPath) {
    // Keeps the scheme, user info, host and port of base, replaces the path and drops query and
    // fragment, so hrefs from the server are sent back to the same server.
    QUrl url = base;
    url.setPath(QString::fromStdString(escapedPath), QUrl::TolerantMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

std::string WithTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

bool IsUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Characters a path segment may carry as they are.
bool IsSegmentSafe(unsigned char c) {
    // Unreserved characters plus the sub-delimiters, ':' and '@'; '/', '%', '?', '#' and space are
    // among those escaped.
    return IsUnreserved(c) || std::string_view("!$&'()*+,;=:@").find(c) != std::string_view::npos;
}

// Uppercase hex: a space (0x20) becomes "%20" and '/' becomes "%2F".
void AppendEscaped(std::string& out, unsigned char c) {
    static const char* kHex = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// -1 for anything that is not a hex digit, which NormalizeHref uses to leave a stray '%' alone.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of an href: an absolute URL loses its scheme and authority, any
// href its query and fragment.
std::string PathOf(std::string href) {
    const std::size_t scheme = href.find("://");
    if (scheme != std::string::npos && scheme < href.find('/')) {
        const std::size_t slash = href.find('/', scheme + 3);
        href = slash == std::string::npos ? "/" : href.substr(slash);
    }
    const std::size_t cut = href.find_first_of("?#");
    if (cut != std::string::npos) href.erase(cut);
    return href;
}

// Escapes a whole segment, slash included: a uid "a b/c" becomes "a%20b%2Fc".
std::string EscapeSegment(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (IsSegmentSafe(c))
            out += static_cast<char>(c);
        else
            AppendEscaped(out, c);
    }
    return out;
}

// iCalendar's CRLF line ends, which an XML reader turns into LF unless the
// server escaped the CR: every line end written as CRLF again.
std::string WithCrlfLineEnds(const std::string& text) {
    // "A\nB\r\nC" becomes "A\r\nB\r\nC": a line feed gets a carriage return only when it has none
    // before it.
    std::string out;
    // Room for about one added CR per 40 bytes, a guess at average line length that avoids most
    // regrowth.
    out.reserve(text.size() + text.size() / 40);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// The discovery's view of one response: its absolute URL on the server.
std::string AbsoluteUrl(const QUrl& base, const std::string& href) {
    // A relative href such as "/cal/" is resolved against the URL the answer came from, giving a
    // full URL on that server.
    return base.resolved(QUrl::fromEncoded(QByteArray::fromStdString(href), QUrl::TolerantMode))
        .toString(QUrl::FullyEncoded)
        .toStdString();
}

// One calendar collection. The constructor normalizes the collection's path with a trailing slash
// and builds its URL from that path; this relies on collectionPath_ being declared before
// collection_. The session is opened on the URL as given, and all requests below go through it in
// order.
class CalDavServer : public SyncServer {
public:
    // The collection is addressed with a trailing slash whether or not the
    // URL had one, as servers list it.
    CalDavServer(const QUrl& collection, const ServerLogin& login)
        : collectionPath_(
              WithTrailingSlash(NormalizeHref(collection.toString(QUrl::FullyEncoded).toStdString()))),
          collection_(UrlOnServer(collection, collectionPath_)),
          session_(collection, login) {}

    // A "ctag:" token skips sync-collection. Any other token, empty included, tries
    // sync-collection first; once a server shows it lacks the report, every later call on this
    // object goes straight to the ETag listing.
    RemoteChanges ChangesSince(const std::string& token) override {
        const bool ctagToken = token.rfind(kCtagTokenPrefix, 0) == 0;
        if (!syncCollectionUnsupported_ && !ctagToken) {
            if (std::optional<RemoteChanges> changes = SyncCollection(token)) return std::move(*changes);
            // A plain sync token cannot be used for the ETag listing, so that listing starts from
            // nothing.
            syncCollectionUnsupported_ = true;
        }
        return EtagListing(ctagToken ? token : std::string());
    }

    std::vector<RemoteBody> Fetch(const std::vector<std::string>& hrefs) override {
        std::vector<RemoteBody> bodies;
        // 250 hrefs give three REPORTs, of 100, 100 and 50 hrefs; bodies come back in the server's
        // order, and an href the server does not return is simply absent.
        for (std::size_t start = 0; start < hrefs.size(); start += kMultigetBatch) {
            std::vector<std::string> batch;
            for (std::size_t i = start; i < std::min(hrefs.size(), start + kMultigetBatch); ++i)
                batch.push_back(NormalizeHref(hrefs[i]));
            FetchBatch(batch, bodies);
        }
        return bodies;
    }

    WriteOutcome Create(const std::string& href, const std::string& icalendar) override {
        // "If-None-Match: *" makes the server refuse the write with 412 when something already
        // exists at the href.
        return Put(href, icalendar, {"If-None-Match", "*"});
    }

    WriteOutcome Update(const std::string& href, const std::string& etag,
                        const std::string& icalendar) override {
        // The write succeeds only while the server's ETag still equals the one last seen;
        // otherwise Outcome reports a failed precondition.
        return Put(href, icalendar, {"If-Match", QByteArray::fromStdString(etag)});
    }

    WriteOutcome Remove(const std::string& href, const std::string& etag) override {
        // The same ETag condition as Update, so a member changed on the server is not deleted.
        const HttpReply reply =
            session_.Send("DELETE", UrlOf(href), {{"If-Match", QByteArray::fromStdString(etag)}}, "");
        return Outcome(reply, "deleting " + NormalizeHref(href));
    }

    std::string HrefFor(const std::string& uid) const override {
        // The collection path plus the escaped uid: "/cal/" and uid "a b" give "/cal/a%20b.ics".
        return collectionPath_ + EscapeSegment(uid) + ".ics";
    }

    int RequestCount() const override { return session_.RequestCount(); }

private:
    // The sync-collection REPORT; nothing when the server does not offer it.
    std::optional<RemoteChanges> SyncCollection(const std::string& token) {
        // An empty token asks for every member, so the result is marked as a full listing.
        RemoteChanges changes;
        changes.fullListing = token.empty();
        // Href to index in changes.changed, so a member reported in several rounds stays one
        // entry.
        std::map<std::string, std::size_t> changedAt;
        std::string from = token;
        for (int round = 0; round < kMaxTruncatedRounds; ++round) {
            // Depth 0 for sync-collection; the token from is empty on the first full request.
            const HttpReply reply = Report(SyncCollectionBody(from), "0");
            if (reply.status != 207) {
                // Nothing only here; the caller then switches to the ETag listing for good.
                if (IsSyncCollectionMissing(reply)) return std::nullopt;
                // Only a non-empty token can be refused; a refusal of the full listing falls
                // through to the error below. Starting over uses up one of the bounded rounds.
                if (!from.empty() && IsTokenRefused(reply)) {
                    // Listed from the start instead; what the refused token
                    // gave so far is part of that listing.
                    changes = RemoteChanges{};
                    changes.fullListing = true;
                    changedAt.clear();
                    from.clear();
                    continue;
                }
                // Any other answer, sync-collection refused with an empty token included, is an
                // error.
                throw ServerFault(reply, "listing the calendar's changes");
            }
            const Multistatus answer = ReadMultistatus(reply, "listing the calendar's changes");
            bool truncated = false;
            for (const DavResponse& response : answer.responses) {
                const std::string href = NormalizeHref(response.href);
                // The collection's own response carries no event; a 507 on it means the server cut
                // the list short.
                if (IsCollectionItself(href)) {
                    truncated = truncated || response.status == 507;
                    continue;
                }
                if (href.empty() || href.back() == '/') continue;  // a collection inside it, not an event
                // 404 means removed since the token; a status 0 means the response gave none, read
                // as present.
                if (response.status == 404)
                    NoteRemoved(changes, changedAt, href);
                else if (response.status == 0 || IsSuccess(response.status))
                    NoteChanged(changes, changedAt, href, response.etag);
            }
            // Kept from every round, so the last round's token is the one handed back.
            changes.newToken = answer.syncToken;
            if (!truncated) return changes;
            // Going on needs a new token; asking again with the same one would only repeat the
            // same truncated answer.
            if (answer.syncToken.empty() || answer.syncToken == from)
                throw ESyncError("The server cut its list of changes short and gave no token to go on from.");
            from = answer.syncToken;
        }
        throw ESyncError("The server kept cutting its list of changes short.");
    }

    static void NoteChanged(RemoteChanges& changes, std::map<std::string, std::size_t>& changedAt,
                            const std::string& href, const std::string& etag) {
        // A member removed in an earlier round and then reported again is changed, not removed.
        std::erase(changes.removed, href);
        // New hrefs are appended; a repeated href only gets the newer ETag, keeping its first
        // position.
        const auto [at, inserted] = changedAt.emplace(href, changes.changed.size());
        if (inserted)
            changes.changed.push_back({href, etag});
        else
            changes.changed[at->second].etag = etag;
    }

    static void NoteRemoved(RemoteChanges& changes, std::map<std::string, std::size_t>& changedAt,
                            const std::string& href) {
        // Erasing shifts the later entries, so the index map is rebuilt from scratch.
        if (changedAt.erase(href) > 0) {
            std::erase_if(changes.changed, [&](const RemoteMember& member) { return member.href == href; });
            changedAt.clear();
            for (std::size_t i = 0; i < changes.changed.size(); ++i) changedAt[changes.changed[i].href] = i;
        }
        // Each href is reported removed at most once.
        if (std::find(changes.removed.begin(), changes.removed.end(), href) == changes.removed.end())
            changes.removed.push_back(href);
    }

    // A server without sync-collection says so with 501 or 405, or with
    // 403 and the supported-report condition.
    static bool IsSyncCollectionMissing(const HttpReply& reply) {
        if (reply.status == 501 || reply.status == 405) return true;
        if (reply.status != 403) return false;
        const std::vector<std::string> conditions = DavErrorConditions(reply.body);
        return std::find(conditions.begin(), conditions.end(), "supported-report") != conditions.end();
    }

    // A token the server no longer accepts: 403 or 409 with the
    // valid-sync-token condition, or 400 as some servers answer. A server
    // error for a token is taken the same way (one server fails with 500 on
    // a token it does not know); the listing from the start that follows is
    // refused in its turn if the server is really down.
    static bool IsTokenRefused(const HttpReply& reply) {
        if (reply.status == 400 || reply.status == 500) return true;
        if (reply.status != 403 && reply.status != 409) return false;
        const std::vector<std::string> conditions = DavErrorConditions(reply.body);
        return std::find(conditions.begin(), conditions.end(), "valid-sync-token") != conditions.end();
    }

    // The listing of a server without sync-collection: the members' ETags,
    // and a token made of the collection's ctag (or sync-token or ETag), so
    // that a sync with nothing new asks only for that marker.
    RemoteChanges EtagListing(const std::string& ctagToken) {
        // Asks first only for the collection's own marker, one Depth 0 PROPFIND, before listing
        // every member.
        if (!ctagToken.empty()) {
            const std::string marker = CollectionMarker(Propfind("0"));
            // Equal markers mean nothing changed, and the same token is given back with no changed
            // or removed members.
            if (!marker.empty() && kCtagTokenPrefix + marker == ctagToken) {
                RemoteChanges nothing;
                nothing.newToken = ctagToken;
                return nothing;
            }
        }
        // No token, or a marker that moved: every member is listed, so the caller sees a full
        // listing.
        const Multistatus listing = Propfind("1");
        RemoteChanges changes;
        changes.fullListing = true;
        std::map<std::string, std::size_t> changedAt;
        for (const DavResponse& response : listing.responses) {
            const std::string href = NormalizeHref(response.href);
            // Only members with an ETag count; the collection itself and collections inside it are
            // skipped.
            if (IsCollectionItself(href) || response.isCollection || response.etag.empty()) continue;
            if (response.status == 0 || IsSuccess(response.status))
                NoteChanged(changes, changedAt, href, response.etag);
        }
        const std::string marker = CollectionMarker(listing);
        // Without any marker the new token stays unset.
        if (!marker.empty()) changes.newToken = kCtagTokenPrefix + marker;
        return changes;
    }

    // Only the first response naming the collection is used; it gives its ctag, else its
    // sync-token, else its ETag, which may be empty.
    std::string CollectionMarker(const Multistatus& answer) const {
        for (const DavResponse& response : answer.responses) {
            if (!IsCollectionItself(NormalizeHref(response.href))) continue;
            if (!response.ctag.empty()) return response.ctag;
            if (!response.syncToken.empty()) return response.syncToken;
            return response.etag;
        }
        return {};
    }

    Multistatus Propfind(const char* depth) {
        const HttpReply reply =
            session_.Send("PROPFIND", collection_, XmlHeaders(depth), EtagListingPropfindBody());
        // A non-207 answer, such as a 404 for a missing collection, is an error with the server's
        // text.
        if (reply.status != 207) throw ServerFault(reply, "listing the calendar");
        return ReadMultistatus(reply, "listing the calendar");
    }

    void FetchBatch(const std::vector<std::string>& hrefs, std::vector<RemoteBody>& bodies) {
        // Depth 1 for calendar-multiget; all hrefs of the batch travel in one body.
        const HttpReply reply = Report(CalendarMultigetBody(hrefs), "1");
        if (reply.status != 207) throw ServerFault(reply, "fetching events");
        for (const DavResponse& response : ReadMultistatus(reply, "fetching events").responses) {
            // Responses without calendar data, such as per-href 404s, give no body.
            if (response.calendarData.empty()) continue;
            // A status of 0 means the response gave none, read as success like a 2xx.
            if (response.status != 0 && !IsSuccess(response.status)) continue;
            bodies.push_back(
                {NormalizeHref(response.href), response.etag, WithCrlfLineEnds(response.calendarData)});
        }
    }

    HttpReply Report(const std::string& body, const char* depth) {
        return session_.Send("REPORT", collection_, XmlHeaders(depth), body);
    }

    WriteOutcome Put(const std::string& href, const std::string& icalendar,
                     const std::pair<QByteArray, QByteArray>& condition) {
        // The body is sent as is, with the condition header that tells a create from an update.
        const HttpReply reply = session_.Send(
            "PUT", UrlOf(href), {{"Content-Type", "text/calendar; charset=utf-8"}, condition}, icalendar);
        return Outcome(reply, "writing " + NormalizeHref(href));
    }

    static WriteOutcome Outcome(const HttpReply& reply, const std::string& doing) {
        // The ETag is the one the server sent with the write and is empty when it sent none.
        if (IsSuccess(reply.status)) return {WriteResult::kDone, reply.etag};
        if (reply.status == 412) return {WriteResult::kPreconditionFailed, {}};
        if (reply.status == 404) return {WriteResult::kNotFound, {}};
        throw ServerFault(reply, doing);
    }

    // Hrefs are normalized first so every request uses the same escaping for the same member.
    QUrl UrlOf(const std::string& href) const { return UrlOnServer(collection_, NormalizeHref(href)); }

    // "/cal" and "/cal/" both name the collection whose path is "/cal/".
    bool IsCollectionItself(const std::string& normalizedHref) const {
        return WithTrailingSlash(normalizedHref) == collectionPath_;
    }

    // Normalized path with a trailing slash; the form hrefs are compared against.
    std::string collectionPath_;
    // The collection's URL with that path and no query or fragment; target of every PROPFIND and
    // REPORT.
    QUrl collection_;
    HttpSession session_;
    // Set once sync-collection is known to be missing, and never cleared for the life of this
    // object.
    bool syncCollectionUnsupported_ = false;
};

QUrl ParseUserUrl(const std::string& url) {
    // The text passes through NormalizeCalendarUrl first; only http and https with a host are
    // accepted afterwards.
    const QUrl parsed(QString::fromStdString(NormalizeCalendarUrl(url)), QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https")))
        throw ESyncError("\"" + url + "\" is not an http, https or webcal address.");
    return parsed;
}

// The discovery of an account's calendars, each step one PROPFIND.
class Discovery {
public:
    Discovery(const QUrl& start, const ServerLogin& login) : start_(start), session_(start, login) {}

    std::vector<DiscoveredCalendar> Run() {
        std::vector<std::string> homes;
        std::string principal;
        // Step one: the address the user gave, which may itself be a calendar or name the
        // principal or homes.
        const std::optional<Multistatus> here = PropfindOrNothing(start_, "0", DiscoveryPropfindBody());
        // Relative hrefs in an answer resolve against where it came from after redirects, so each
        // step takes lastUrl_ as its base.
        QUrl base = lastUrl_;
        if (here && !here->responses.empty()) {
            const DavResponse& first = here->responses.front();
            // When the address is a calendar itself, it is the only result, and no further request
            // is sent.
            if (first.isCalendar) return {CalendarOf(base, first)};
            principal = first.currentUserPrincipal;
            homes = first.calendarHomeSet;
        }
        // Neither a principal nor a home: the well-known CalDAV path on the same scheme, host and
        // port is tried.
        if (principal.empty() && homes.empty()) {
            const std::optional<Multistatus> known =
                PropfindOrNothing(UrlOnServer(start_, "/.well-known/caldav"), "0", DiscoveryPropfindBody());
            base = lastUrl_;
            if (known && !known->responses.empty()) {
                principal = known->responses.front().currentUserPrincipal;
                homes = known->responses.front().calendarHomeSet;
            }
        }
        // A principal without homes costs one more PROPFIND on the principal.
        if (homes.empty() && !principal.empty()) {
            const QUrl principalUrl = QUrl(QString::fromStdString(AbsoluteUrl(base, principal)));
            const std::optional<Multistatus> account =
                PropfindOrNothing(principalUrl, "0", DiscoveryPropfindBody());
            base = lastUrl_;
            if (account && !account->responses.empty()) homes = account->responses.front().calendarHomeSet;
        }
        // Every step came back empty or unanswered.
        if (homes.empty()) throw NothingFound();
        std::vector<DiscoveredCalendar> calendars;
        // Each home is listed with Depth 1; calendars from all homes are gathered into one list.
        for (const std::string& home : homes)
            ListCalendars(QUrl(QString::fromStdString(AbsoluteUrl(base, home))), calendars);
        // Homes that exist but hold no calendar count as nothing found too.
        if (calendars.empty()) throw NothingFound();
        return calendars;
    }

private:
    ESyncError NothingFound() const {
        return ESyncError("No CalDAV calendar was found at " + start_.toString().toStdString() + ".");
    }

    static DiscoveredCalendar CalendarOf(const QUrl& base, const DavResponse& response) {
        DiscoveredCalendar calendar;
        calendar.url = AbsoluteUrl(base, response.href);
        calendar.displayName = response.displayName;
        // A calendar that does not say which components it supports is assumed to take events.
        calendar.supportsEvents =
            !response.componentsGiven || std::find(response.components.begin(), response.components.end(),
                                                   "VEVENT") != response.components.end();
        return calendar;
    }

    void ListCalendars(const QUrl& home, std::vector<DiscoveredCalendar>& into) {
        const std::optional<Multistatus> listing = PropfindOrNothing(home, "1", CalendarListPropfindBody());
        if (!listing) return;
        for (const DavResponse& response : listing->responses) {
            if (!response.isCalendar) continue;
            // The listing's own URL after redirects is the base for its hrefs.
            DiscoveredCalendar calendar = CalendarOf(lastUrl_, response);
            // Two homes can list the same calendar; NormalizeHref keeps only the path, so
            // calendars are compared by path alone.
            const bool known = std::any_of(into.begin(), into.end(), [&](const DiscoveredCalendar& other) {
                return NormalizeHref(other.url) == NormalizeHref(calendar.url);
            });
            if (!known) into.push_back(std::move(calendar));
        }
    }

    // A PROPFIND whose multistatus is read; nothing when the server answered
    // otherwise (not a WebDAV resource, not found).
    std::optional<Multistatus> PropfindOrNothing(const QUrl& url, const char* depth,
                                                 const std::string& body) {
        const HttpReply reply = session_.Send("PROPFIND", url, XmlHeaders(depth), body);
        // Recorded before the status checks, so a caller can use it even when nothing came back.
        lastUrl_ = reply.url;
        // A server error stops the discovery, while a 404 or any other non-207 answer lets the
        // next step try.
        if (reply.status >= 500) throw ServerFault(reply, "looking for calendars");
        if (reply.status != 207) return std::nullopt;
        MultistatusParse parse = ParseMultistatus(reply.body);
        // An unreadable answer counts as no answer, so the discovery goes on to its next step.
        if (!parse.ok) return std::nullopt;
        return std::move(parse.multistatus);
    }

    QUrl start_;
    HttpSession session_;
    // The URL of the last answer received, after redirects; set by PropfindOrNothing.
    QUrl lastUrl_;
};

}  // namespace

// Gives one spelling for every href: only the path is kept, escapes of safe characters are
// decoded, and unsafe characters and escaped slashes are written as uppercase escapes.
// "/cal/a%2db%2fc d.ics" becomes "/cal/a-b%2Fc%20d.ics".
std::string NormalizeHref(const std::string& href) {
    const std::string path = PathOf(href);
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        // A '%' counts as an escape only with two hex digits after it; otherwise it is escaped
        // itself as "%25".
        if (c == '%' && i + 2 < path.size() && HexValue(path[i + 1]) >= 0 && HexValue(path[i + 2]) >= 0) {
            const unsigned char decoded =
                static_cast<unsigned char>(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2]));
            i += 2;
            // An escaped slash is part of a name, not a separator.
            if (decoded == '/' || !IsSegmentSafe(decoded))
                AppendEscaped(out, decoded);
            else
                out += static_cast<char>(decoded);
        } else if (c == '/' || IsSegmentSafe(c)) {
            out += static_cast<char>(c);
        } else {
            // Raw unsafe bytes, such as spaces or UTF-8 bytes, are escaped one byte at a time.
            AppendEscaped(out, c);
        }
    }
    return out;
}

// The user's address is checked and normalized before any request is sent.
std::vector<DiscoveredCalendar> DiscoverCalendars(const std::string& url, const ServerLogin& login) {
    return Discovery(ParseUserUrl(url), login).Run();
}

// Only builds the server object; no request is sent until a method is called.
std::unique_ptr<SyncServer> OpenCalDavServer(const std::string& collectionUrl, const ServerLogin& login) {
    return std::make_unique<CalDavServer>(ParseUserUrl(collectionUrl), login);
}

// A conditional GET of a calendar feed through a session of its own, following redirects like the
// other requests.
FeedFetch FetchFeed(const std::string& url, const std::string& etag, const std::string& lastModified,
                    const ServerLogin& login) {
    const QUrl feedUrl = ParseUserUrl(url);
    HttpSession session(feedUrl, login);
    HeaderList headers;
    // Each validator is sent only when known, so a first fetch is unconditional.
    if (!etag.empty()) headers.emplace_back("If-None-Match", QByteArray::fromStdString(etag));
    if (!lastModified.empty())
        headers.emplace_back("If-Modified-Since", QByteArray::fromStdString(lastModified));
    const HttpReply reply = session.Send("GET", feedUrl, headers, "");
    FeedFetch feed;
    // 304 means the stored copy is current; no body is given back.
    if (reply.status == 304) {
        feed.notModified = true;
        // A 304 without new validators keeps the ones sent, so the next fetch is conditional
        // again.
        feed.etag = reply.etag.empty() ? etag : reply.etag;
        feed.lastModified = reply.lastModified.empty() ? lastModified : reply.lastModified;
        return feed;
    }
    // Any other answer, a redirect left unfollowed included, is an error.
    if (!IsSuccess(reply.status)) throw ServerFault(reply, "fetching " + url);
    feed.body = reply.body;
    feed.etag = reply.etag;
    feed.lastModified = reply.lastModified;
    return feed;
}

}  // namespace orvanto
