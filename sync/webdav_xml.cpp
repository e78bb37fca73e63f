// The bodies of the WebDAV and CalDAV requests, and the reader of their
// multistatus answers, over QXmlStreamWriter and QXmlStreamReader.
#include "sync/webdav_xml.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <functional>
#include <initializer_list>

namespace orvanto {
namespace {

QString Q(const char* text) { return QString::fromLatin1(text); }

std::string ToStd(const QString& text) { return text.toStdString(); }

// A request body: the XML declaration and one root element in the given
// namespace, with the namespaces the body uses declared on it.
std::string WriteBody(const char* rootNamespace, const char* root,
                      const std::function<void(QXmlStreamWriter&)>& content) {
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    writer.writeNamespace(Q(kDavNamespace), Q("D"));
    writer.writeNamespace(Q(kCalDavNamespace), Q("C"));
    writer.writeNamespace(Q(kCalendarServerNamespace), Q("CS"));
    writer.writeStartElement(Q(rootNamespace), Q(root));
    content(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes.toStdString();
}

struct PropName {
    const char* ns;
    const char* name;
};

void WriteProp(QXmlStreamWriter& writer, std::initializer_list<PropName> names) {
    writer.writeStartElement(Q(kDavNamespace), Q("prop"));
    for (const PropName& prop : names) writer.writeEmptyElement(Q(prop.ns), Q(prop.name));
    writer.writeEndElement();
}

std::string PropfindBody(std::initializer_list<PropName> names) {
    return WriteBody(kDavNamespace, "propfind", [&](QXmlStreamWriter& writer) { WriteProp(writer, names); });
}

bool Is(const QXmlStreamReader& reader, const char* ns, const char* name) {
    return reader.namespaceUri() == QLatin1String(ns) && reader.name() == QLatin1String(name);
}

bool IsDav(const QXmlStreamReader& reader, const char* name) { return Is(reader, kDavNamespace, name); }

// The text of the current element, child elements read through (their text
// left out).
std::string ElementText(QXmlStreamReader& reader) {
    // The SkipChildElements mode drops the text of child elements, and trimming removes the
    // indentation servers put around values; for example "<D:href>\n  /cal/a.ics\n</D:href>" gives
    // "/cal/a.ics".
    return ToStd(reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
}

// The raw text of calendar-data: kept exactly, line endings and all.
std::string ElementRawText(QXmlStreamReader& reader) {
    // No trimming here, so the iCalendar text keeps its exact line endings and any trailing line
    // break for whoever parses the calendar data.
    return ToStd(reader.readElementText(QXmlStreamReader::IncludeChildElements));
}

// The DAV:href children of the current element, read to its end.
std::vector<std::string> ChildHrefs(QXmlStreamReader& reader) {
    std::vector<std::string> hrefs;
    // readNextStartElement returns false at the end tag of the current element, so this loop
    // consumes the element exactly to its end; any other child is skipped whole so its own hrefs
    // are not collected.
    while (reader.readNextStartElement()) {
        if (IsDav(reader, "href"))
            hrefs.push_back(ElementText(reader));
        else
            reader.skipCurrentElement();
    }
    return hrefs;
}

void ReadResourceType(QXmlStreamReader& reader, DavResponse& into) {
    while (reader.readNextStartElement()) {
        if (IsDav(reader, "collection")) into.isCollection = true;
        if (Is(reader, kCalDavNamespace, "calendar")) into.isCalendar = true;
        // Every child is skipped after the checks so that the loop resumes at the next sibling,
        // whatever the child holds.
        reader.skipCurrentElement();
    }
}

void ReadComponents(QXmlStreamReader& reader, DavResponse& into) {
    // This is set even when the set has no comp children, so an empty reported set can be told
    // apart from a set that was never reported.
    into.componentsGiven = true;
    while (reader.readNextStartElement()) {
        if (Is(reader, kCalDavNamespace, "comp"))
            into.components.push_back(
                ToStd(reader.attributes().value(QLatin1String("name")).toString().toUpper()));
        reader.skipCurrentElement();
    }
}

// One property inside <prop>, read into the struct when it is one we know.
void ReadProperty(QXmlStreamReader& reader, DavResponse& into) {
    // Every branch consumes the whole element, by reading its text, looping over its children or
    // skipping it. This leaves the reader on its end tag, as the caller's readNextStartElement
    // loop requires.
    if (IsDav(reader, "getetag"))
        into.etag = ElementText(reader);
    else if (Is(reader, kCalDavNamespace, "calendar-data"))
        into.calendarData = ElementRawText(reader);
    else if (IsDav(reader, "displayname"))
        into.displayName = ElementText(reader);
    else if (Is(reader, kCalendarServerNamespace, "getctag"))
        into.ctag = ElementText(reader);
    else if (IsDav(reader, "sync-token"))
        into.syncToken = ElementText(reader);
    else if (IsDav(reader, "resourcetype"))
        ReadResourceType(reader, into);
    else if (Is(reader, kCalDavNamespace, "supported-calendar-component-set"))
        ReadComponents(reader, into);
    else if (IsDav(reader, "current-user-principal")) {
        const std::vector<std::string> hrefs = ChildHrefs(reader);
        // Only the first href is kept when several are given.
        if (!hrefs.empty()) into.currentUserPrincipal = hrefs.front();
    } else if (Is(reader, kCalDavNamespace, "calendar-home-set"))
        into.calendarHomeSet = ChildHrefs(reader);
    else
        reader.skipCurrentElement();
}

bool IsSuccess(int status) { return status >= 200 && status < 300; }

// A <propstat>: its properties count only when its status is 2xx (a
// propstat without a status is taken as one).
void ReadPropstat(QXmlStreamReader& reader, DavResponse& into) {
    // The properties are collected into a scratch struct first, because the status can come after
    // the prop element inside a propstat and decides whether any of them count.
    DavResponse found;
    // The default of 200 makes a propstat without a status count as a success.
    int status = 200;
    while (reader.readNextStartElement()) {
        if (IsDav(reader, "prop")) {
            while (reader.readNextStartElement()) ReadProperty(reader, found);
        } else if (IsDav(reader, "status")) {
            // An unparsable status line yields 0, which fails IsSuccess, so that propstat's
            // properties are dropped.
            status = ParseStatusLine(ElementText(reader));
        } else {
            reader.skipCurrentElement();
        }
    }
    if (!IsSuccess(status)) return;
    // Only non-empty values are copied, so an empty value in a later successful propstat never
    // clears one taken from an earlier propstat. The flags are OR'd in the same spirit.
    if (!found.etag.empty()) into.etag = found.etag;
    if (!found.calendarData.empty()) into.calendarData = found.calendarData;
    if (!found.displayName.empty()) into.displayName = found.displayName;
    if (!found.ctag.empty()) into.ctag = found.ctag;
    if (!found.syncToken.empty()) into.syncToken = found.syncToken;
    into.isCollection = into.isCollection || found.isCollection;
    into.isCalendar = into.isCalendar || found.isCalendar;
    // The component list is replaced whole, so the last successful propstat that reports it wins.
    if (found.componentsGiven) {
        into.componentsGiven = true;
        into.components = found.components;
    }
    if (!found.currentUserPrincipal.empty()) into.currentUserPrincipal = found.currentUserPrincipal;
    if (!found.calendarHomeSet.empty()) into.calendarHomeSet = found.calendarHomeSet;
}

DavResponse ReadResponse(QXmlStreamReader& reader) {
    DavResponse response;
    while (reader.readNextStartElement()) {
        // Only the first href of a response is kept; later ones fall through to the skip branch.
        if (IsDav(reader, "href") && response.href.empty())
            response.href = ElementText(reader);
        else if (IsDav(reader, "status"))
            response.status = ParseStatusLine(ElementText(reader));
        else if (IsDav(reader, "propstat"))
            ReadPropstat(reader, response);
        else
            reader.skipCurrentElement();
    }
    return response;
}

}  // namespace

int ParseStatusLine(const std::string& line) {
    // For "HTTP/1.1 404 Not Found" the parts are "HTTP/1.1", "404", "Not" and "Found", so the
    // result is 404. A bare "404" has no HTTP/ part and gives 0, and so does "HTTP/1.1 42 x",
    // since 42 is outside 100–999.
    const QString text = QString::fromStdString(line).trimmed();
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2 || !parts[0].startsWith(QLatin1String("HTTP/"))) return 0;
    bool ok = false;
    const int code = parts[1].toInt(&ok);
    return ok && code >= 100 && code <= 999 ? code : 0;
}

MultistatusParse ParseMultistatus(const std::string& xml) {
    MultistatusParse result;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    // The first start element must be DAV:multistatus. The reader's own message is used when the
    // XML is malformed, and the fixed text when the XML is fine but has another root.
    if (!reader.readNextStartElement() || !IsDav(reader, "multistatus")) {
        result.error = reader.hasError() ? ToStd(reader.errorString()) : "the answer is not a multistatus";
        return result;
    }
    // Only the children of multistatus are walked. The top-level sync-token of a sync-collection
    // answer is read here, not inside a response.
    while (reader.readNextStartElement()) {
        if (IsDav(reader, "response"))
            result.multistatus.responses.push_back(ReadResponse(reader));
        else if (IsDav(reader, "sync-token"))
            result.multistatus.syncToken = ElementText(reader);
        else
            reader.skipCurrentElement();
    }
    // An error found partway through still leaves ok false, even though the responses read before
    // it remain in result.multistatus.
    if (reader.hasError()) {
        result.error = ToStd(reader.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

std::vector<std::string> DavErrorConditions(const std::string& xml) {
    std::vector<std::string> conditions;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    // A body whose root is not DAV:error gives an empty list, the same as an error with no
    // conditions.
    if (!reader.readNextStartElement() || !IsDav(reader, "error")) return conditions;
    while (reader.readNextStartElement()) {
        // Only DAV-namespace children are reported, by their local name; conditions in other
        // namespaces are skipped.
        if (reader.namespaceUri() == QLatin1String(kDavNamespace))
            conditions.push_back(ToStd(reader.name().toString()));
        reader.skipCurrentElement();
    }
    return conditions;
}

std::string DiscoveryPropfindBody() {
    return PropfindBody({{kDavNamespace, "resourcetype"},
                         {kDavNamespace, "displayname"},
                         {kDavNamespace, "current-user-principal"},
                         {kCalDavNamespace, "calendar-home-set"},
                         {kCalDavNamespace, "supported-calendar-component-set"}});
}

std::string CalendarListPropfindBody() {
    return PropfindBody({{kDavNamespace, "resourcetype"},
                         {kDavNamespace, "displayname"},
                         {kCalDavNamespace, "supported-calendar-component-set"}});
}

std::string EtagListingPropfindBody() {
    return PropfindBody({{kDavNamespace, "resourcetype"},
                         {kDavNamespace, "getetag"},
                         {kCalendarServerNamespace, "getctag"},
                         {kDavNamespace, "sync-token"}});
}

std::string SyncCollectionBody(const std::string& token) {
    return WriteBody(kDavNamespace, "sync-collection", [&](QXmlStreamWriter& writer) {
        // An empty token is written as an empty sync-token element, which asks for every member.
        writer.writeTextElement(Q(kDavNamespace), Q("sync-token"), QString::fromStdString(token));
        // Sync-level 1 limits the report to the collection's direct members.
        writer.writeTextElement(Q(kDavNamespace), Q("sync-level"), Q("1"));
        WriteProp(writer, {{kDavNamespace, "getetag"}});
    });
}

std::string CalendarMultigetBody(const std::vector<std::string>& hrefs) {
    return WriteBody(kCalDavNamespace, "calendar-multiget", [&](QXmlStreamWriter& writer) {
        // The prop element comes before the hrefs. An empty href list still gives a well-formed
        // body containing only the prop.
        WriteProp(writer, {{kDavNamespace, "getetag"}, {kCalDavNamespace, "calendar-data"}});
        for (const std::string& href : hrefs)
            writer.writeTextElement(Q(kDavNamespace), Q("href"), QString::fromStdString(href));
    });
}

}  // namespace orvanto
