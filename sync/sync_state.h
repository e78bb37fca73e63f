// The sync state of a settings file: per calendar, the collection's sync
// token, a subscription's validators, and per event its href, UID, ETag, the
// server's text as last fetched or written (the kept copy, from which an edit
// made here is written back with only the changed properties replaced) and
// the record lines it was mapped to at that time (the base of that change).
//
// It is one JSON file beside the settings file (SyncStatePath), written whole
// to a temporary file and renamed, under the settings file's lock: a crash
// leaves the old state or the new one, never a mixture.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace orvanto {

struct SyncedEvent {
    std::string href;
    std::string uid;
    std::string etag;
    std::string text;               // the server's copy
    std::vector<std::string> base;  // the record lines it was mapped to
    // Written by this program after the calendar's token was issued. A
    // server may leave out of its changes since a token a member created
    // and deleted after it (it never saw it at that token): such an event
    // that the next listing neither shows nor names as removed is gone.
    bool writtenAfterToken = false;
};

// A write sent to the server whose answer has not come back yet: when the
// pass is killed before it does, the next pass recognises the event as its
// own write rather than as another client's change.
struct SentWrite {
    std::string text;                // the resource as sent
    std::vector<std::string> lines;  // the record lines it stood for
};

struct CalendarSyncState {
    std::string token;
    std::string feedEtag;
    std::string feedLastModified;
    std::map<std::string, SyncedEvent> events;  // by href
    std::map<std::string, SentWrite> sent;      // by href
};

struct SyncState {
    std::map<std::string, CalendarSyncState> calendars;  // by calendar id
};

// The state at path; an empty state when there is no file or it cannot be
// read as one (the next pass then lists the collections whole and adopts
// what it finds).
SyncState ReadSyncState(const std::string& path);

// Writes the state whole through a temporary file renamed over the old one.
// The caller holds the settings file's lock. Raises EIniFileError when it
// cannot be written.
void WriteSyncState(const std::string& path, const SyncState& state);

}  // namespace orvanto
