// The XML of WebDAV and CalDAV as plain functions: the bodies of the
// requests the client sends (PROPFIND, sync-collection, calendar-multiget)
// and a reader of the multistatus answers into plain structs. Elements are
// matched by namespace and local name, never by prefix, so every server's
// way of writing the same answer reads the same.
#pragma once

#include <string>
#include <vector>

namespace orvanto {

inline constexpr const char* kDavNamespace = "DAV:";
inline constexpr const char* kCalDavNamespace = "urn:ietf:params:xml:ns:caldav";
inline constexpr const char* kCalendarServerNamespace = "http://calendarserver.org/ns/";

// One <response> of a multistatus. Properties are read only from the
// propstats whose status is 2xx; a property the server reports as 404 stays
// empty.
struct DavResponse {
    std::string href;  // as the server wrote it (escaped or not, a path or an absolute URL)
    int status = 0;    // the response's own status (a removed member, a truncated listing); 0 when none
    std::string etag;
    std::string calendarData;
    std::string displayName;
    std::string ctag;       // the calendar server's getctag
    std::string syncToken;  // the collection's DAV:sync-token property
    bool isCollection = false;
    bool isCalendar = false;
    bool componentsGiven = false;         // supported-calendar-component-set was reported
    std::vector<std::string> components;  // its comp names (VEVENT, VTODO, ...)
    std::string currentUserPrincipal;     // the href inside current-user-principal
    std::vector<std::string> calendarHomeSet;
};

struct Multistatus {
    std::vector<DavResponse> responses;
    std::string syncToken;  // the top-level sync-token of a sync-collection answer
};

// Reads a multistatus body; an answer that is not well-formed XML or has no
// multistatus element gives `ok == false`.
struct MultistatusParse {
    bool ok = false;
    Multistatus multistatus;
    std::string error;  // what was wrong, when !ok
};
MultistatusParse ParseMultistatus(const std::string& xml);

// The local names of the DAV: conditions inside a DAV:error body (for
// example "valid-sync-token"); empty when the body is no such error.
std::vector<std::string> DavErrorConditions(const std::string& xml);

// The status code of an "HTTP/1.1 404 Not Found" status line; 0 when it is
// not one.
int ParseStatusLine(const std::string& line);

// PROPFIND Depth 0 on a URL given for discovery: whether it is a calendar,
// its name and components, and where the account's principal and calendar
// home are.
std::string DiscoveryPropfindBody();
// PROPFIND Depth 1 on a calendar home: every calendar below it.
std::string CalendarListPropfindBody();
// PROPFIND on a collection for its members' ETags (Depth 1) and the
// collection's change markers (getctag, sync-token).
std::string EtagListingPropfindBody();
// RFC 6578 sync-collection REPORT: the members changed since `token`
// (empty: every member), with their ETags.
std::string SyncCollectionBody(const std::string& token);
// RFC 4791 calendar-multiget REPORT: the ETags and bodies of these hrefs.
std::string CalendarMultigetBody(const std::vector<std::string>& hrefs);

}  // namespace orvanto
