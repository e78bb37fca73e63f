// The mapping between the events of a calendar and the reminder records.
//
// Down: an event's text becomes the closest records, as the import reads
// them, as they stand today: what ended before today comes in as bookmarks
// (history, never a missed alarm), a series that goes on at its next date.
// Up: a record becomes one event of its own under the UID its link holds; an
// edit made here is written into the server's copy of the event with only the
// properties it changed.
#pragma once

#include <string>
#include <vector>

#include "reminders/reminder_record.h"
#include "sync/calendar_config.h"

namespace orvanto {

// The record lines ("date/0=value") of one event's resource, as of `today`.
std::vector<std::string> RecordsOfEvent(const std::string& icalendar, int today);

// The records of a subscription shown as it says: holidays (untimed, no
// warning, their repetition kept) or bookmarks (on their date). What is
// history already (a bookmark) stays a bookmark.
std::vector<std::string> ShownAs(const std::vector<std::string>& records, SubscriptionShow show);

// The resource of a new event for the record, under the UID.
std::string EventOfRecord(const std::string& line, const std::string& uid);

// The server's copy of an event with an edit made here: the properties that
// differ between the event of `baseLine` and that of `editedLine` replaced,
// every other line kept as the server holds it.
std::string EditedEvent(const std::string& kept, const std::string& baseLine, const std::string& editedLine,
                        const std::string& uid);

// A record edited here while the server changed its event too: the same
// record with its text marked, to stand beside the server's version.
std::string ConflictCopy(const std::string& line);

inline constexpr const char* kConflictCopyMark = " (conflict copy)";

}  // namespace orvanto
