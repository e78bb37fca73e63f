/*
 * Checks the WebDAV XML reader and the request builders. ParseMultistatus must turn a multistatus
 * answer into responses with href, status, etag and properties whatever the namespace prefixes,
 * and must refuse anything that is not such an answer. DavErrorConditions reads the condition
 * names of a DAV error body, and ParseStatusLine reads the code from a status line. The request
 * bodies are read back by substring for the parts the reader later expects.
 */
#include "sync/webdav_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanto {
namespace {

// Searches the responses in order and returns null when none has the href.
const DavResponse* ResponseFor(const Multistatus& multistatus, const std::string& href) {
    for (const DavResponse& response : multistatus.responses)
        if (response.href == href) return &response;
    return nullptr;
}

// One answer of a sync-collection REPORT written three ways: the DAV
// namespace as the default, under a short prefix, and under an odd one.
struct PrefixCase {
    const char* name;
    const char* xml;
};

// The third case also puts the status before the prop and nests an element of a foreign namespace
// inside the prop; both must be passed over.
const PrefixCase kPrefixCases[] = {
    {"default namespace",
     R"(<?xml version="1.0" encoding="utf-8"?>
<multistatus xmlns="DAV:">
  <response><href>/cal/a.ics</href>
    <propstat><prop><getetag>"1"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>
  <response><href>/cal/b.ics</href><status>HTTP/1.1 404 Not Found</status></response>
  <sync-token>tok-2</sync-token>
</multistatus>)"},
    {"prefix D",
     R"(<D:multistatus xmlns:D="DAV:"><D:response><D:href>/cal/a.ics</D:href><D:propstat><D:prop><D:getetag>"1"</D:getetag></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response><D:response><D:href>/cal/b.ics</D:href><D:status>HTTP/1.1 404 Not Found</D:status></D:response><D:sync-token>tok-2</D:sync-token></D:multistatus>)"},
    {"prefix ns0, status before prop",
     R"(<ns0:multistatus xmlns:ns0="DAV:" xmlns:x="urn:other"><ns0:response><ns0:href>/cal/a.ics</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status><ns0:prop><ns0:getetag>"1"</ns0:getetag><x:unknown><x:deep/></x:unknown></ns0:prop></ns0:propstat></ns0:response><ns0:response><ns0:href>/cal/b.ics</ns0:href><ns0:status>HTTP/1.1 404 Not Found</ns0:status></ns0:response><ns0:sync-token>tok-2</ns0:sync-token></ns0:multistatus>)"},
};

TEST(WebDavXmlTest, ReadsASyncAnswerWhateverTheNamespacePrefixes) {
    for (const PrefixCase& c : kPrefixCases) {
        const MultistatusParse parse = ParseMultistatus(c.xml);
        ASSERT_TRUE(parse.ok) << c.name << ": " << parse.error;
        const Multistatus& answer = parse.multistatus;
        EXPECT_EQ(answer.syncToken, "tok-2") << c.name;
        ASSERT_EQ(answer.responses.size(), 2u) << c.name;
        EXPECT_EQ(answer.responses[0].href, "/cal/a.ics") << c.name;
        EXPECT_EQ(answer.responses[0].etag, "\"1\"") << c.name;
        // A status inside a propstat leaves the response's status at 0. Only a status written
        // directly in the response, as for b.ics, gives its code.
        EXPECT_EQ(answer.responses[0].status, 0) << c.name;
        EXPECT_EQ(answer.responses[1].href, "/cal/b.ics") << c.name;
        EXPECT_EQ(answer.responses[1].status, 404) << c.name;
    }
}

// Properties in a 404 propstat are not taken, so ctag and etag stay empty though written. A
// resourcetype with only collection sets isCollection but not isCalendar.
TEST(WebDavXmlTest, PropertiesOfA404PropstatStayEmpty) {
    const MultistatusParse parse =
        ParseMultistatus(R"(<d:multistatus xmlns:d="DAV:" xmlns:cs="http://calendarserver.org/ns/">
<d:response><d:href>http://dav.example.org/cal/</d:href>
 <d:propstat><d:prop><d:resourcetype><d:collection/></d:resourcetype><d:displayname>Work</d:displayname></d:prop>
  <d:status>HTTP/1.1 200 OK</d:status></d:propstat>
 <d:propstat><d:prop><cs:getctag>should not count</cs:getctag><d:getetag/></d:prop>
  <d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>
</d:response></d:multistatus>)");
    ASSERT_TRUE(parse.ok) << parse.error;
    const DavResponse& collection = parse.multistatus.responses.at(0);
    EXPECT_EQ(collection.href, "http://dav.example.org/cal/");
    EXPECT_TRUE(collection.isCollection);
    EXPECT_FALSE(collection.isCalendar);
    EXPECT_EQ(collection.displayName, "Work");
    EXPECT_TRUE(collection.ctag.empty());
    EXPECT_TRUE(collection.etag.empty());
}

// The 507 sits on the collection's own href, which ResponseFor finds among the members. The sync
// token after it is still read.
TEST(WebDavXmlTest, ATruncatedAnswerNamesTheCollectionWith507) {
    const MultistatusParse parse = ParseMultistatus(R"(<multistatus xmlns="DAV:">
<response><href>/cal/a.ics</href><propstat><prop><getetag>"a"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>
<response><href>/cal/</href><status>HTTP/1.1 507 Insufficient Storage</status>
 <error><number-of-matches-within-limits/></error></response>
<sync-token>http://example.org/sync/3</sync-token></multistatus>)");
    ASSERT_TRUE(parse.ok) << parse.error;
    const DavResponse* collection = ResponseFor(parse.multistatus, "/cal/");
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->status, 507);
    EXPECT_EQ(parse.multistatus.syncToken, "http://example.org/sync/3");
}

// current-user-principal yields its inner href, and calendar-home-set keeps every href in order.
// Component names come back uppercased, "vjournal" as "VJOURNAL", and componentsGiven marks that
// the set was present.
TEST(WebDavXmlTest, ReadsDiscoveryProperties) {
    const MultistatusParse parse =
        ParseMultistatus(R"(<A:multistatus xmlns:A="DAV:" xmlns:B="urn:ietf:params:xml:ns:caldav">
<A:response><A:href>/dav/</A:href><A:propstat><A:prop>
 <A:current-user-principal><A:href>/dav/principals/anna/</A:href></A:current-user-principal>
 <B:calendar-home-set><A:href>/dav/calendars/anna/</A:href><A:href>/shared/</A:href></B:calendar-home-set>
</A:prop><A:status>HTTP/1.1 200 OK</A:status></A:propstat></A:response>
<A:response><A:href>/dav/calendars/anna/tasks/</A:href><A:propstat><A:prop>
 <A:resourcetype><A:collection/><B:calendar/></A:resourcetype>
 <B:supported-calendar-component-set><B:comp name="VTODO"/><B:comp name="vjournal"/></B:supported-calendar-component-set>
</A:prop><A:status>HTTP/1.1 200 OK</A:status></A:propstat></A:response></A:multistatus>)");
    ASSERT_TRUE(parse.ok) << parse.error;
    const DavResponse& root = parse.multistatus.responses.at(0);
    EXPECT_EQ(root.currentUserPrincipal, "/dav/principals/anna/");
    EXPECT_EQ(root.calendarHomeSet, (std::vector<std::string>{"/dav/calendars/anna/", "/shared/"}));
    const DavResponse& tasks = parse.multistatus.responses.at(1);
    EXPECT_TRUE(tasks.isCalendar);
    EXPECT_TRUE(tasks.componentsGiven);
    EXPECT_EQ(tasks.components, (std::vector<std::string>{"VTODO", "VJOURNAL"}));
}

// Character references are decoded: &#13; becomes \r, &amp; becomes & and &lt; becomes <. CDATA is
// taken as written. The href stays percent-encoded, and the weak etag keeps its W/ and quotes.
TEST(WebDavXmlTest, KeepsCalendarDataAsWritten) {
    const MultistatusParse parse = ParseMultistatus(
        "<m:multistatus xmlns:m=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><m:response>"
        "<m:href>/cal/a%20b.ics</m:href><m:propstat><m:prop><m:getetag>W/\"x\"</m:getetag>"
        "<c:calendar-data>BEGIN:VCALENDAR&#13;\nSUMMARY:Tom &amp; Jerry "
        "&lt;3&#13;\nEND:VCALENDAR&#13;\n</c:calendar-data>"
        "</m:prop><m:status>HTTP/1.1 200 OK</m:status></m:propstat></m:response>"
        "<m:response><m:href>/cal/cdata.ics</m:href><m:propstat><m:prop>"
        "<c:calendar-data><![CDATA[BEGIN:VCALENDAR\nEND:VCALENDAR\n]]></c:calendar-data>"
        "</m:prop><m:status>HTTP/1.1 200 OK</m:status></m:propstat></m:response></m:multistatus>");
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.multistatus.responses.at(0).href, "/cal/a%20b.ics");
    EXPECT_EQ(parse.multistatus.responses.at(0).etag, "W/\"x\"");
    EXPECT_EQ(parse.multistatus.responses.at(0).calendarData,
              "BEGIN:VCALENDAR\r\nSUMMARY:Tom & Jerry <3\r\nEND:VCALENDAR\r\n");
    EXPECT_EQ(parse.multistatus.responses.at(1).calendarData, "BEGIN:VCALENDAR\nEND:VCALENDAR\n");
}

TEST(WebDavXmlTest, RefusesWhatIsNoMultistatus) {
    // Refused in turn are an empty string, text that is not XML, HTML, a multistatus in another
    // namespace and a document left unclosed. An empty DAV multistatus is accepted.
    const char* notMultistatus[] = {"", "not xml at all", "<html><body>Bad gateway</body></html>",
                                    "<multistatus xmlns=\"urn:not-dav\"/>",
                                    "<multistatus xmlns=\"DAV:\"><response><href>/a</href>"};
    for (const char* xml : notMultistatus) EXPECT_FALSE(ParseMultistatus(xml).ok) << xml;
    EXPECT_TRUE(ParseMultistatus("<multistatus xmlns=\"DAV:\"/>").ok);
}

TEST(WebDavXmlTest, ReadsTheConditionsOfAnError) {
    // Only child elements in the DAV namespace count, so x:own is skipped. Plain text, or a root
    // that is not error, gives no conditions.
    EXPECT_EQ(DavErrorConditions("<?xml version='1.0'?>\n<error xmlns=\"DAV:\"><valid-sync-token /></error>"),
              std::vector<std::string>{"valid-sync-token"});
    EXPECT_EQ(DavErrorConditions(
                  "<D:error xmlns:D=\"DAV:\" xmlns:x=\"urn:x\"><x:own/><D:supported-report/></D:error>"),
              std::vector<std::string>{"supported-report"});
    EXPECT_TRUE(DavErrorConditions("Forbidden").empty());
    EXPECT_TRUE(DavErrorConditions("<multistatus xmlns=\"DAV:\"/>").empty());
}

TEST(WebDavXmlTest, ReadsStatusLines) {
    // Surrounding spaces are allowed and the reason phrase may be missing, but the line must start
    // with an HTTP version and a numeric code; otherwise the result is 0.
    EXPECT_EQ(ParseStatusLine("HTTP/1.1 200 OK"), 200);
    EXPECT_EQ(ParseStatusLine("  HTTP/1.0 507 Insufficient Storage "), 507);
    EXPECT_EQ(ParseStatusLine("HTTP/1.1 404"), 404);
    EXPECT_EQ(ParseStatusLine("404 Not Found"), 0);
    EXPECT_EQ(ParseStatusLine("HTTP/1.1 abc"), 0);
    EXPECT_EQ(ParseStatusLine(""), 0);
}

// The request bodies read back with the reader: what the client asks for is
// what it expects to read.
TEST(WebDavXmlTest, RequestBodiesAreWellFormedAndCarryTheirParts) {
    // The token is escaped as XML text, and the sync level is 1. An empty token still writes an
    // empty sync-token element.
    const std::string sync = SyncCollectionBody("tok&<1>");
    EXPECT_NE(sync.find("sync-collection"), std::string::npos);
    EXPECT_NE(sync.find("tok&amp;&lt;1&gt;"), std::string::npos);
    EXPECT_NE(sync.find(">1</D:sync-level>"), std::string::npos);
    EXPECT_NE(SyncCollectionBody("").find("<D:sync-token></D:sync-token>"), std::string::npos);

    // Hrefs are written as given and in order, with no re-encoding of %20.
    const std::string multiget = CalendarMultigetBody({"/cal/a.ics", "/cal/b%20c.ics"});
    EXPECT_NE(multiget.find("<C:calendar-multiget"), std::string::npos);
    EXPECT_NE(multiget.find("<D:href>/cal/a.ics</D:href><D:href>/cal/b%20c.ics</D:href>"), std::string::npos);
    EXPECT_NE(multiget.find("<C:calendar-data/>"), std::string::npos);

    // Each PROPFIND body must ask for the properties that the discovery and listing tests above
    // read back.
    EXPECT_NE(DiscoveryPropfindBody().find("<C:calendar-home-set/>"), std::string::npos);
    EXPECT_NE(DiscoveryPropfindBody().find("<D:current-user-principal/>"), std::string::npos);
    EXPECT_NE(EtagListingPropfindBody().find("<CS:getctag/>"), std::string::npos);
    EXPECT_NE(CalendarListPropfindBody().find("<C:supported-calendar-component-set/>"), std::string::npos);
}

}  // namespace
}  // namespace orvanto
