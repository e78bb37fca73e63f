// Adding, deleting and writing back reminder lines, with the limit of 36
// records a day.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini_file.h"
#include "reminders/reminder_record.h"
#include "reminders/reminder_services.h"

namespace orvanto {

inline constexpr const char* kTooManyRemindersMessage = "There are too many reminders for this day.";

// Every line of section "Reminders" as "key=value", in file order.
ReminderLines ReadReminderLines(const IniFile& settings);

// Appends date "/" sequence "=" code "," alert "," time "," startLimit ","
// text to the list, the sequence character being the one after the highest
// used on that date by the lines not marked deleted, or the lowest free one
// when the highest is "Z". A text beginning with "--:--," loses those six
// characters. A full day (36 records) plays "SystemExclamation", shows
// kTooManyRemindersMessage and adds nothing (false).
bool AppendReminder(int date, const std::string& code, int alertDays, const std::string& timeField,
                    const std::string& startLimit, const std::string& text, ReminderLines& lines,
                    ReminderServices& services);

// Writes the value (trimmed) into section "Reminders" under the first key of
// the date ("0".."9","A".."Z") not present there. A full day gives the sound
// and message of AppendReminder and writes nothing (false). The key used
// ("date/sequence") goes into *key when one is asked for.
bool InsertReminder(IniFile& settings, int date, const std::string& value, ReminderServices& services,
                    std::string* key = nullptr);

// Puts "$DEL$" in front of the line; readers skip it until write-back.
void DeleteMark(ReminderLines& lines, std::size_t index);

// One change to the records, by identity. A record is known by its date and
// its value (its sequence character is renumbered by every write-back), so a
// change read before a wait (a popup, a window left open) still finds its
// record in the section as it is on disk when the change is applied.
struct ReminderChange {
    // The line ("date/sequence=value") of the record that goes; none for a
    // change that only adds.
    std::optional<std::string> removed;
    // Lines that come in, each under a free sequence character of its date
    // (the sequence character they carry is not kept).
    ReminderLines added;
    // A consumption (an answered alarm) adds its next occurrence only when
    // its record was still there: a record another writer has consumed or
    // deleted meanwhile must not come back as a new occurrence.
    bool addOnlyIfRemoved = false;
    // An answered alarm: the record moves on to its next occurrence (or ends)
    // without being edited, so its sync link keeps its state (sync_links.h).
    // Any other change that removes and adds is an edit.
    bool consumption = false;
};

struct ReminderChangeOutcome {
    // Whether the section was rewritten.
    bool written = false;
    // Changes whose removed record was no longer in the section.
    int recordsGone = 0;
    // For each change, in order: whether it took effect (its removed record
    // was found, or it removes none). A caller that logs a consumption does
    // so only for the changes that took effect.
    std::vector<bool> applied;
    // Dates on which an added line found no free sequence character (36
    // records already); nothing was added for it, and an edit (a change that
    // is no consumption) keeps the record it was to replace.
    std::vector<int> fullDays;
};

// Applies the changes, in order, to section "Reminders" as it is on disk now,
// under the file's SettingsLock from the read to the rename, and writes the
// section back (sorted and renumbered) when anything changed, with the sync
// links of the records moved along in the same rewrite (sync_links.h). No prompt is
// shown while the lock is held: a full day is reported in the outcome, and
// ReportFullDays gives its sound and message afterwards. Raises EIniFileError
// when the file cannot be written, or is held too long by another process.
ReminderChangeOutcome ApplyReminderChanges(IniFile& settings, const std::vector<ReminderChange>& changes);

// The sound and message of a full day, once for each date the outcome names.
void ReportFullDays(const ReminderChangeOutcome& outcome, ReminderServices& services);

// Whether two lines stand for the same record: the same date and the same
// value (blanks around the value do not count).
bool SameRecord(std::string_view a, std::string_view b);

// A text that is equal for two lines exactly when SameRecord holds: the key
// of a map of records by identity.
std::string RecordIdentity(std::string_view line);

// Removes the lines marked deleted, sorts and renumbers the rest and writes
// section "Reminders" again in one rewrite of the file, each value trimmed.
// Raises EIniFileError when the file cannot be written.
void WriteBackReminders(ReminderLines lines, IniFile& settings);

}  // namespace orvanto
