/*
 * Reads and writes the sync state as one compact JSON document: a version number and one object
 * per calendar id, holding the token, the feed validators and two arrays of event objects. Pending
 * sent writes reuse the event encoding with an empty uid and etag, and their record lines are
 * stored under "base". The server's kept text is stored compressed and base64-encoded under
 * "textZ", while reading also takes a plain "text" field. Writing goes through QSaveFile, so the
 * old file is replaced only by a successful commit.
 */
#include "sync/sync_state.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "core/ini_file.h"

namespace orvanto {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QJsonValue& value) { return value.toString().toStdString(); }

// The kept copies are stored compressed: the zone definitions most of them
// repeat would otherwise make the file of a large calendar slow to read.
QString Packed(const std::string& text) {
    // Base64 makes the qCompress output fit a JSON string, and Latin-1 is enough because base64 is
    // ASCII.
    return QString::fromLatin1(qCompress(QByteArray::fromStdString(text)).toBase64());
}

std::string Unpacked(const QJsonValue& value) {
    return qUncompress(QByteArray::fromBase64(value.toString().toLatin1())).toStdString();
}

QJsonObject EventJson(const SyncedEvent& event) {
    QJsonArray base;
    for (const std::string& line : event.base) base.append(Q(line));
    QJsonObject json{{"href", Q(event.href)},
                     {"uid", Q(event.uid)},
                     {"etag", Q(event.etag)},
                     {"textZ", Packed(event.text)},
                     {"base", base}};
    // The flag is written only when set. EventOf reads a missing key as false.
    if (event.writtenAfterToken) json["writtenAfterToken"] = true;
    return json;
}

SyncedEvent EventOf(const QJsonObject& json) {
    SyncedEvent event{S(json["href"]),
                      S(json["uid"]),
                      S(json["etag"]),
                      json.contains("textZ") ? Unpacked(json["textZ"]) : S(json["text"]),
                      {}};
    for (const QJsonValue& line : json["base"].toArray()) event.base.push_back(S(line));
    event.writtenAfterToken = json["writtenAfterToken"].toBool(false);
    return event;
}

}  // namespace

SyncState ReadSyncState(const std::string& path) {
    SyncState state;
    QFile file(Q(path));
    // A missing file, or one that cannot be opened, gives an empty state. Text that is not a JSON
    // object yields an empty object, which also gives no calendars.
    if (!file.open(QIODevice::ReadOnly)) return state;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject calendars = root["calendars"].toObject();
    for (auto entry = calendars.begin(); entry != calendars.end(); ++entry) {
        const QJsonObject json = entry.value().toObject();
        CalendarSyncState& calendar = state.calendars[entry.key().toStdString()];
        calendar.token = S(json["token"]);
        calendar.feedEtag = S(json["feedEtag"]);
        calendar.feedLastModified = S(json["feedLastModified"]);
        for (const QJsonValue& event : json["events"].toArray()) {
            SyncedEvent synced = EventOf(event.toObject());
            // Entries without an href are dropped, and a later entry with the same href replaces
            // the earlier one.
            if (!synced.href.empty()) calendar.events[synced.href] = std::move(synced);
        }
        for (const QJsonValue& write : json["sent"].toArray()) {
            const SyncedEvent sent = EventOf(write.toObject());
            // Only the text and the base lines become the SentWrite; the entry's uid and etag are
            // not read.
            if (!sent.href.empty()) calendar.sent[sent.href] = SentWrite{sent.text, sent.base};
        }
    }
    return state;
}

void WriteSyncState(const std::string& path, const SyncState& state) {
    QJsonObject calendars;
    for (const auto& [id, calendar] : state.calendars) {
        QJsonArray events;
        for (const auto& [href, event] : calendar.events) events.append(EventJson(event));
        QJsonArray sent;
        for (const auto& [href, write] : calendar.sent)
            sent.append(EventJson(SyncedEvent{href, "", "", write.text, write.lines}));
        calendars[Q(id)] = QJsonObject{{"token", Q(calendar.token)},
                                       {"feedEtag", Q(calendar.feedEtag)},
                                       {"feedLastModified", Q(calendar.feedLastModified)},
                                       {"events", events},
                                       {"sent", sent}};
    }
    QSaveFile file(Q(path));
    // Failing to open or to commit raises EIniFileError with the path. Until the commit the old
    // file stays as it was.
    if (!file.open(QIODevice::WriteOnly)) throw EIniFileError(path);
    file.write(
        QJsonDocument(QJsonObject{{"version", 1}, {"calendars", calendars}}).toJson(QJsonDocument::Compact));
    if (!file.commit()) throw EIniFileError(path);
}

}  // namespace orvanto
