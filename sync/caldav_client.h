// The CalDAV client (RFC 4791, RFC 6578, RFC 6764) over QtNetwork: the
// SyncServer of one collection, the discovery of an account's collections,
// and the conditional fetch of a subscription's feed. Every call waits for
// its answer in a local event loop with a time limit, so it is used from the
// command line as it is and from the calendar on a worker thread.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sync/calendar_config.h"
#include "sync/sync_server.h"

namespace orvanto {

// A certificate that does not verify: refused, and its fingerprint told so
// that the user can choose to trust exactly that certificate.
class EUntrustedCertificate : public ESyncError {
public:
    EUntrustedCertificate(const std::string& message, std::string fingerprint)
        : ESyncError(message), fingerprint_(std::move(fingerprint)) {}
    const std::string& Fingerprint() const { return fingerprint_; }

private:
    std::string fingerprint_;
};

struct ServerLogin {
    std::string user;
    std::string password;
    // The SHA-256 fingerprint of a certificate to accept although it does
    // not verify (lowercase hex); empty: only certificates that verify.
    std::string trustedCertificate;
    // How long a request may go without a word from the server (nothing
    // sent, nothing received) before the call fails.
    std::chrono::milliseconds timeLimit{std::chrono::seconds(30)};
};

struct DiscoveredCalendar {
    std::string url;  // the collection's URL
    std::string displayName;
    bool supportsEvents = true;  // its supported-calendar-component-set holds VEVENT
};

// The collections behind a URL: the URL itself when it is a calendar
// collection, otherwise the calendars of the account found through
// /.well-known/caldav, current-user-principal and calendar-home-set.
// Raises ESyncError (EUntrustedCertificate for a certificate) with the
// server's answer in the message, and "No CalDAV calendar was found at ..."
// when the account holds none. Each url is absolute, as the server lists it.
std::vector<DiscoveredCalendar> DiscoverCalendars(const std::string& url, const ServerLogin& login);

// The SyncServer of one collection. It sends its requests from the thread
// that opened it (and must be used and destroyed there); that thread needs
// no running event loop, only a QCoreApplication in the process. Nothing is
// sent until the first call. Raises ESyncError for an address that is not
// http, https or webcal.
std::unique_ptr<SyncServer> OpenCalDavServer(const std::string& collectionUrl, const ServerLogin& login);

// A subscription's conditional GET: the validators of the last fetch go
// with the request; a 304 gives nothing new (and the validators back).
// Redirects are followed (at most five, never from https to http).
FeedFetch FetchFeed(const std::string& url, const std::string& etag, const std::string& lastModified,
                    const ServerLogin& login);

// An href in one canonical form: the path only, percent-escapes decoded and
// written again the same way every time (letters, digits, "-._~" and
// "!$&'()*+,;=:@" as they are, every other byte as an upper-case %XX; an
// escaped "/" stays escaped, being part of a name).
std::string NormalizeHref(const std::string& href);

}  // namespace orvanto
