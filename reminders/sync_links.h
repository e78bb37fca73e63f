// The links between reminder records and the events of the calendars they
// are synced with.
//
// A record keeps no id of its own (its sequence character is renumbered by
// every write), so the link is kept beside it: section "SyncLinks" of the
// settings file maps a short hash of the record's identity (its date and
// value) to "calendarId,state,uid", the state being "s" (as last synced),
// "e" (edited here since) or "n" (new here, its event being created under
// that uid). The uid comes last, so it may hold commas.
// Identical records (same date and value) are one record here: they share
// one link.
//
// Every writer of the records keeps the links in step with them in the same
// rewrite of the file (ApplyReminderChanges): an edit moves the link to the
// new record as edited; a consumed alarm moves it to the next occurrence with
// its state unchanged (the series on the server is not changed by it); a
// consumed alarm that has no next occurrence drops the link (the event on
// the server stays as it is); a deletion leaves the link behind without its
// record, so that the next sync deletes the event on the server.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/ini_file.h"
#include "reminders/reminder_record.h"

namespace orvanto {

inline constexpr const char* kSyncLinksSection = "SyncLinks";

enum class LinkState : char {
    kSynced = 's',  // as last synced
    kEdited = 'e',  // changed here since the last sync
    kNew = 'n',     // made here; its event is being created under the uid
};

struct SyncLink {
    std::string calendarId;
    LinkState state = LinkState::kSynced;
    std::string uid;  // the event's UID

    bool operator==(const SyncLink&) const = default;
};

// Links by the LinkKey of their record.
using SyncLinks = std::map<std::string, SyncLink>;

// The key of a record's link: 16 hexadecimal digits hashed from its
// RecordIdentity (date and trimmed value), the same for every line of the
// same record whatever its sequence character.
std::string LinkKey(std::string_view line);

// "calendarId,s|e|n,uid" and back; nothing for a value of another shape.
std::string FormatSyncLink(const SyncLink& link);
std::optional<SyncLink> ParseSyncLink(std::string_view value);

SyncLinks ReadSyncLinks(const IniFile& settings);

// The records of the lines by LinkKey (lines marked deleted left out).
std::map<std::string, std::string> RecordsByLinkKey(const ReminderLines& lines);

// Writes section "Reminders" (lines marked deleted removed, sorted and
// renumbered, values trimmed) and section "SyncLinks" in one rewrite of the
// file. A file without links gets no empty "SyncLinks" section. Raises
// EIniFileError when the file cannot be written.
void WriteRemindersAndLinks(ReminderLines lines, const SyncLinks& links, IniFile& settings);

// What one change of ApplyReminderChanges does to the links: `removed` the
// record that went, `added` the lines that came in (as given). An edit moves
// the link to the first added line as edited; a consumption moves it with
// its state to the next occurrence (the added line of the same code and text;
// a warn-again copy is no occurrence) or drops it when there is none; a
// change that adds nothing (a deletion) leaves the link as it is; a change
// that adds the record itself back changes nothing.
void MoveLinkForChange(SyncLinks& links, const std::string& removed, const ReminderLines& added,
                       bool consumption);

}  // namespace orvanto
