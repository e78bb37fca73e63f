// The event list: every record of section "Reminders" as a table of eight
// columns, its sort orders and search, the record a user edits in its panel
// (checked and turned back into a line), and on save the list's changes
// (records edited, deleted, added) applied to the section as it is then.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini_file.h"
#include "reminders/reminder_entry.h"
#include "reminders/reminder_record.h"
#include "reminders/reminder_store.h"

namespace orvanto {

enum EventColumn {
    kNumberColumn = 0,
    kDateColumn,
    kTimeColumn,
    kWarningColumn,
    kMessageColumn,
    kTypeColumn,
    kStartColumn,
    kLimitColumn,
};
inline constexpr int kEventColumnCount = 8;

using EventCells = std::array<std::string, kEventColumnCount>;

// "N°", "Date", "Time", "Warning", "Message", "Type", "Start Date", "Limit".
const EventCells& EventColumnHeaders();

// How dates and times are written in the table.
struct EventTextStyle {
    int dateFormat = 2;       // 1 month first, otherwise day first
    bool twelveHour = false;  // hours 1..12 with "a" / "p"
};

// One record of the working list: its line, the line it had when the list
// was read (empty for a record added since), the parsed record, its position
// when the list was opened (1-based; it stays with the record when rows move)
// and the texts its row shows.
struct EventListEntry {
    std::string line;
    std::string openedLine;
    ReminderRecord record;
    int number = 0;
    EventCells cells;
};

// The working list, the lines of the section it does not show (lines of no
// record form, dates not above 0: never changed by the list), and the lines,
// as read, of the records deleted from the list.
struct EventList {
    std::vector<EventListEntry> entries;
    ReminderLines keptLines;
    ReminderLines deletedLines;
};

// The cell texts of a record at a position:
// "001 ", the date, "14:30" / "02:30p" / "--:--", " 3", the text, the
// frequency ("Reminder every 2 weeks"), the start date or "--/--/----", and
// "No limit", "05 times" or the limit date.
EventCells EventCellTexts(const ReminderRecord& record, int number, const EventTextStyle& style);

// The section's lines sorted as every reader sorts them, numbered 1, 2, ...
// in that order.
EventList LoadEventList(const ReminderLines& sectionLines, const EventTextStyle& style);

// Records that join the list (an import): numbered after the highest number,
// the list sorted by key again. Lines of no record form are left out.
void AddEventLines(EventList& list, const ReminderLines& lines, const EventTextStyle& style);

// Takes the entry at index out of the list; a record that was read from the
// section is remembered, so that saving deletes it there.
void DeleteEvent(EventList& list, std::size_t index);

// The row of the first record dated on or after today; the last row when all
// are earlier; none for an empty list.
std::optional<std::size_t> OpeningRow(const std::vector<EventListEntry>& entries, int today);

// Reorders the entries by the column's cell text (byte order), ascending or
// descending; equal texts keep their order.
void SortEventsByColumn(std::vector<EventListEntry>& entries, int column, bool ascending);

// Reorders the entries by their lines as the section is sorted (key order).
void SortEventsByKey(std::vector<EventListEntry>& entries);

// Whether a cell's text holds what is searched for (the find box's rule).
using EventCellMatch = std::function<bool(const std::string& cell)>;

// The first row at or after `from` one of whose cells (date to limit)
// matches.
std::optional<std::size_t> FindEventRow(const std::vector<EventListEntry>& entries,
                                        const EventCellMatch& matches, std::size_t from);

// The edit panel's choices for a record: the date, type and repeat choice,
// the warning (empty for holidays and bookmarks), the time as the panel
// shows it, the start date (the record's date a year earlier when it has
// none), the limit (31 December of the current year and the count 1 for the
// choice it does not use), and the text.
ReminderEntry PanelEntryOf(const ReminderRecord& record, int currentYear, bool twelveHour);

// What committing the panel gives: the record's new line, or the field to
// mend with its message (an empty message beeps only).
struct EventCommit {
    std::string line;
    EntryField faultField = EntryField::None;
    std::string message;
    bool tooManyForDay = false;  // the new date already holds 36 other records
    bool Ok() const { return faultField == EntryField::None && !tooManyForDay; }
};

// Checks the panel's choices as the event list does on commit and builds the
// line: key date "/" the record's sequence character (renumbered on save),
// value code "," alert (empty gives 0) "," time "," start and limit "," text.
// The time is kept for any type while "Ti&med Event" is ticked; the hour may
// be at most 12 with the twelve-hour clock. The record at `index` of the list
// may not move to a date that already holds 36 other records.
EventCommit CommitEventPanel(const ReminderEntry& panel, const std::vector<EventListEntry>& entries,
                             std::size_t index);

// Puts a new line into the entry at index (cells refreshed) and sorts the
// list by key again; gives the row the entry moved to.
std::size_t ReplaceEventLine(std::vector<EventListEntry>& entries, std::size_t index, const std::string& line,
                             const EventTextStyle& style);

// The list's lines as a section would hold them: the entries and the kept
// lines.
ReminderLines EventListLines(const EventList& list);

// What the list changed since it was read, record by record: a deleted
// record goes, an edited one goes and its new line comes in (even when
// another writer has removed the old one meanwhile: what the user typed is
// kept), an added one comes in. A record edited back to what it was is no
// change. Nothing for a list left as it was read.
std::vector<ReminderChange> EventListChanges(const EventList& list);

// Applies the list's changes to section "Reminders" as it is on disk now
// (ApplyReminderChanges: under the file's lock, by record identity), so that
// what other writers did since the list was read stays. Writes nothing when
// the list changed nothing. Raises EIniFileError when the file cannot be
// written.
ReminderChangeOutcome SaveEventList(const EventList& list, IniFile& settings);

}  // namespace orvanto
