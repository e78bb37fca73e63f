// Placeholder until the client is built: every server is out of reach.
#include "sync/caldav_client.h"

namespace orvanto {

std::vector<DiscoveredCalendar> DiscoverCalendars(const std::string&, const ServerLogin&) {
    throw ESyncError("The CalDAV client is not available yet.");
}

std::unique_ptr<SyncServer> OpenCalDavServer(const std::string&, const ServerLogin&) {
    throw ESyncError("The CalDAV client is not available yet.");
}

FeedFetch FetchFeed(const std::string&, const std::string&, const std::string&, const ServerLogin&) {
    throw ESyncError("The CalDAV client is not available yet.");
}

std::string NormalizeHref(const std::string& href) { return href; }

}  // namespace orvanto
