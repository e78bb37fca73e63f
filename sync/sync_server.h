// What a sync pass asks of one calendar collection on a server: the members
// changed since a token, their bodies, and conditional writes. The CalDAV
// client implements it over HTTP; the tests of the pass implement it in
// memory, with faults on request.
//
// Hrefs are given and taken in one canonical form (the client's
// NormalizeHref): a server that escapes them differently from one response to
// the next, or lists the collection among its members, never shows the pass
// two names for one event.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace orvanto {

// A failure of the server or the way to it (no connection, a time-out, a
// 5xx, a refused login, a certificate that does not verify): the pass stops
// and keeps what it has; the message is for the user.
class ESyncError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RemoteMember {
    std::string href;
    std::string etag;
};

struct RemoteChanges {
    // Members new or changed since the token (every member when the listing
    // is full).
    std::vector<RemoteMember> changed;
    // Members gone since the token (empty when the listing is full).
    std::vector<std::string> removed;
    // The token to ask from next time; empty where the server has none.
    std::string newToken;
    // `changed` lists every member of the collection: a member the pass knew
    // and that is not in it is gone. Given for a first listing, for a server
    // without sync tokens and where the server no longer accepts the token.
    bool fullListing = false;
};

struct RemoteBody {
    std::string href;
    std::string etag;
    std::string icalendar;  // the resource's text as the server holds it
};

enum class WriteResult {
    kDone,                // written; etag is the new one when the server said it
    kPreconditionFailed,  // 412: the member is not as the pass thought (changed, gone or there already)
    kNotFound,            // 404: nothing at that href
};

struct WriteOutcome {
    WriteResult result = WriteResult::kDone;
    std::string etag;
};

// A subscription's feed fetched with the validators of the last fetch.
struct FeedFetch {
    bool notModified = false;  // 304: the feed is as it was
    std::string body;
    std::string etag;
    std::string lastModified;
};

class SyncServer {
public:
    virtual ~SyncServer() = default;

    // The members changed since `token` ("" for a full listing). A token the
    // server refuses gives a full listing; a truncated answer (507) is asked
    // again from the token that came with it until it is complete.
    virtual RemoteChanges ChangesSince(const std::string& token) = 0;
    // The bodies of the members, asked in batches (one calendar-multiget per
    // batch); a member gone meanwhile is left out of the answer.
    virtual std::vector<RemoteBody> Fetch(const std::vector<std::string>& hrefs) = 0;
    // PUT with If-None-Match: * (a new member).
    virtual WriteOutcome Create(const std::string& href, const std::string& icalendar) = 0;
    // PUT with If-Match: etag.
    virtual WriteOutcome Update(const std::string& href, const std::string& etag, const std::string& icalendar) = 0;
    // DELETE with If-Match: etag.
    virtual WriteOutcome Remove(const std::string& href, const std::string& etag) = 0;
    // The href a new member with this UID is created under, in the collection.
    virtual std::string HrefFor(const std::string& uid) const = 0;
    // Requests sent so far (for the figures and the efficiency tests).
    virtual int RequestCount() const = 0;
};

}  // namespace orvanto
