// The pending table: the reminders the once-a-second check watches, rebuilt
// from the settings file once a minute and after every change. It holds the
// reminders (type 1) whose date minus alert days has been reached: today's,
// advance warnings and missed ones, at most 36. When more qualify, today's
// timed reminders still ahead come first, then today's others, then those of
// other days; the rest wait for a later rebuild.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "reminders/reminder_record.h"

namespace orvanto {

inline constexpr std::size_t kMaxPendingEntries = 36;

struct PendingEntry {
    int date = 0;  // DayNumber of the record
    char sequence = '0';
    std::string code;
    int alertDays = 0;
    bool timed = false;       // has a valid time of day
    bool active = false;      // timed, its time still ahead at the build, and not raised yet
    std::int64_t timeMs = 0;  // time of day in ms (0 untimed)
    std::string timeField;    // the stored time field
    std::string startLimit;   // the stored start and limit groups
    std::string text;         // at most 128 characters
    std::string line;         // the whole line as read: the record's identity
};

struct PendingTable {
    std::vector<PendingEntry> entries;
    int pendingCount = 0;    // dated today and active: asked about on exit
    int todayDoneCount = 0;  // dated today, untimed or with its time passed
    int otherCount = 0;      // dated on other days: advance warnings and missed
    int EntryCount() const { return static_cast<int>(entries.size()); }
};

// Whether a record belongs in the table of `date`: a reminder whose date
// minus alert days has been reached.
bool QualifiesForPendingTable(const ReminderRecord& record, int date);

// Tells whether a record, by its line, has been raised already today (it no
// longer counts as pending).
using RaisedToday = std::function<bool(const std::string& line)>;

// The table for `date` at `nowMs` since midnight, from the records of the
// settings file (read and sorted).
PendingTable BuildPendingTable(int date, std::int64_t nowMs, const IniFile& settings);
// The same over lines already read.
PendingTable BuildPendingTable(int date, std::int64_t nowMs, ReminderLines lines,
                               const RaisedToday& raisedToday = {});

// " 12/25/2005 (2 pending events)": a blank, the date in "DateFormat" order,
// then " (No pending events)", " (1 pending event)" or " (N pending events)".
std::string PendingText(int date, int pendingCount, int dateFormat);

}  // namespace orvanto
