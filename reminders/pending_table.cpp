/*
 * Builds the table the per-second check watches from the reminder lines of the settings file. Each
 * line of type 1 is parsed and kept when its date minus alert days has been reached, then becomes
 * a PendingEntry carrying its time in ms and whether that time is still ahead. When more than 36
 * qualify, a stable sort by precedence decides which stay, and a second stable sort puts the
 * survivors back in line order. The entries are then tallied into pending, done-today and
 * other-day counts, and PendingText turns the pending count into the status text.
 */
#include "reminders/pending_table.h"

#include <algorithm>

#include "reminders/date_steps.h"
#include "reminders/descriptions.h"
#include "reminders/reminder_order.h"
#include "reminders/reminder_store.h"
#include "reminders/utf8_text.h"

namespace orvanto {

namespace {

constexpr std::size_t kMaxPendingTextCharacters = 128;

PendingEntry EntryOf(const ReminderRecord& record, const std::string& line, std::int64_t nowMs) {
    PendingEntry entry;
    entry.date = record.date;
    entry.sequence = record.sequence;
    entry.code = record.code;
    entry.alertDays = record.alertDays;
    // A record whose time is present but invalid counts as untimed and can never become active.
    entry.timed = record.HasTimeField() && record.HasValidTime();
    entry.timeMs = entry.timed ? record.TimeInMinutes() * kMsPerMinute : 0;
    // The time must be strictly later than now: 14:30 is 870 × 60,000 = 52,200,000 ms, and the
    // entry is active only while nowMs is below that.
    entry.active = entry.timed && entry.timeMs > nowMs;
    entry.timeField = record.timeField;
    entry.startLimit = record.StartAndLimit();
    entry.text = CutToCharacters(record.text, kMaxPendingTextCharacters);
    entry.line = line;
    return entry;
}

// Which entries go first when more qualify than the table holds: today's
// alarms still to ring must never give way to records of other days.
enum class Precedence { kTodayAhead = 0, kTodayOther = 1, kOtherDay = 2 };

Precedence PrecedenceOf(const PendingEntry& entry, int date) {
    if (entry.date != date) return Precedence::kOtherDay;
    return entry.active ? Precedence::kTodayAhead : Precedence::kTodayOther;
}

}  // namespace

bool QualifiesForPendingTable(const ReminderRecord& record, int date) {
    // There is no upper bound: a date of 100 with 3 alert days qualifies on day 97 and on every
    // later day, so missed reminders stay in the table.
    return record.type == kReminderType && date >= record.date - record.alertDays;
}

PendingTable BuildPendingTable(int date, std::int64_t nowMs, const IniFile& settings) {
    return BuildPendingTable(date, nowMs, ReadReminderLines(settings));
}

PendingTable BuildPendingTable(int date, std::int64_t nowMs, ReminderLines lines,
                               const RaisedToday& raisedToday) {
    // The lines are taken by value, so only this copy is sorted.
    SortReminderLines(lines);
    std::vector<PendingEntry> qualifying;
    for (const std::string& line : lines) {
        // Only reminders: the type digit right after the "=".
        const std::string_view value = ValueOf(line);
        // A cheap check on the type digit skips non-reminders before any parsing.
        if (value.empty() || value[0] != '1') continue;
        const auto record = ParseReminder(line);
        if (!record || !QualifiesForPendingTable(*record, date)) continue;
        PendingEntry entry = EntryOf(*record, line, nowMs);
        // Only active entries are checked; with no function given, nothing counts as raised.
        if (entry.active && raisedToday && raisedToday(line)) entry.active = false;
        qualifying.push_back(std::move(entry));
    }
    // Sorted order within each precedence.
    std::stable_sort(qualifying.begin(), qualifying.end(),
                     [date](const PendingEntry& a, const PendingEntry& b) {
                         return PrecedenceOf(a, date) < PrecedenceOf(b, date);
                     });
    // Because the sort above is stable, within one precedence the sorted line order decides which
    // entries are kept.
    if (qualifying.size() > kMaxPendingEntries) qualifying.resize(kMaxPendingEntries);
    // The table itself keeps the sorted order of the lines.
    std::stable_sort(qualifying.begin(), qualifying.end(), [](const PendingEntry& a, const PendingEntry& b) {
        // The second stable sort puts the survivors back in line order.
        return ReminderTextLess(a.line, b.line);
    });

    PendingTable table;
    for (PendingEntry& entry : qualifying) {
        if (entry.date == date) {
            if (entry.active)
                ++table.pendingCount;
            else
                ++table.todayDoneCount;
        } else {
            ++table.otherCount;
        }
        table.entries.push_back(std::move(entry));
    }
    return table;
}

std::string PendingText(int date, int pendingCount, int dateFormat) {
    std::string text = " " + DateText(date, dateFormat);
    // A zero or negative count reads as no pending events.
    if (pendingCount <= 0) return text + " (No pending events)";
    if (pendingCount == 1) return text + " (1 pending event)";
    return text + " (" + std::to_string(pendingCount) + " pending events)";
}

}  // namespace orvanto
