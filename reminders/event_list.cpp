// The event list's table, search, edit-panel rules and save.
#include "reminders/event_list.h"

#include <algorithm>
#include <cstdio>

#include "calendar/day_number.h"
#include "calendar/twelve_hour.h"
#include "calendar/valid_date.h"
#include "reminders/descriptions.h"
#include "reminders/reminder_order.h"
#include "reminders/reminder_store.h"
#include "reminders/utf8_text.h"

namespace orvanto {

namespace {

// These are shown in place of a start date of 0 and for a record without a time field.
constexpr const char* kNoDateText = "--/--/----";
constexpr const char* kNoTimeText = "--:--";

// The buffer holds 32 bytes; "%03d" of 7 gives "007", and "%2d" of 5 gives " 5".
std::string Formatted(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The entry of a record line, or none for a line of no record form (or a
// date not above 0).
std::optional<EventListEntry> EntryOf(const std::string& line, int number, const EventTextStyle& style) {
    // ParseReminder is tried only when the key's date part exists and is above 0. Otherwise, or
    // when parsing fails, LoadEventList keeps the line untouched and AddEventLines drops it.
    const auto datePart = KeyDatePart(KeyOf(line));
    auto record = datePart && *datePart > 0 ? ParseReminder(line) : std::nullopt;
    if (!record) return std::nullopt;
    EventListEntry entry;
    entry.number = number;
    entry.cells = EventCellTexts(*record, number, style);
    entry.record = std::move(*record);
    entry.line = line;
    return entry;
}

// A record's text may hold "," but never a line break: it would split the
// line in the settings file.
std::string OneLine(std::string text) {
    // Each CR or LF becomes a space, so "a\nb" gives "a b".
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// The time field of the panel's time for any record type, and the field at
// fault: the hour may be at most 12 with the twelve-hour clock.
std::string PanelTimeField(const ReminderEntry& panel, EntryField& fault) {
    // An hour outside 0..12 on the twelve-hour clock faults the hour before ReminderTimeField sees
    // it, and gives kNoTime.
    if (panel.twelveHour && (panel.hour > 12 || panel.hour < 0)) {
        fault = EntryField::Hour;
        return std::string(kNoTime);
    }
    ReminderEntry asReminder = panel;
    asReminder.typeIndex = 0;  // every type keeps its time in the event list
    return ReminderTimeField(asReminder, &fault);
}

// The value with its third field (the time) replaced.
std::string WithTimeField(const std::string& value, const std::string& time) {
    // Keeps everything up to the second comma and from the third comma on: "a,b,c,d" with "T"
    // gives "a,b,T,d". With fewer than three commas the value is returned unchanged.
    const auto first = value.find(',');
    const auto second = first == std::string::npos ? first : value.find(',', first + 1);
    const auto third = second == std::string::npos ? second : value.find(',', second + 1);
    if (third == std::string::npos) return value;
    return value.substr(0, second + 1) + time + value.substr(third);
}

// A fault commit carries no line, only the field and the message.
EventCommit CommitFault(EntryField field, std::string message) {
    EventCommit commit;
    commit.faultField = field;
    commit.message = std::move(message);
    return commit;
}

}  // namespace

const EventCells& EventColumnHeaders() {
    static const EventCells headers = {"N\u00B0", "Date", "Time",       "Warning",
                                       "Message", "Type", "Start Date", "Limit"};
    return headers;
}

EventCells EventCellTexts(const ReminderRecord& record, int number, const EventTextStyle& style) {
    EventCells cells;
    cells[kNumberColumn] = Formatted("%03d", number) + " ";
    cells[kDateColumn] = DateText(record.date, style.dateFormat);
    cells[kTimeColumn] = record.HasTimeField() ? LogTimeText(record.hour, record.minute, style.twelveHour)
                                               : std::string(kNoTimeText);
    cells[kWarningColumn] = Formatted("%2d", record.alertDays);
    cells[kMessageColumn] = record.text;
    cells[kTypeColumn] = TrimTrailingBlanks(FrequencyText(record));
    const int start = record.StartDate();
    cells[kStartColumn] = start == 0 ? std::string(kNoDateText) : DateText(start, style.dateFormat);
    cells[kLimitColumn] = LimitText(record, style.dateFormat);
    return cells;
}

EventList LoadEventList(const ReminderLines& sectionLines, const EventTextStyle& style) {
    ReminderLines lines = sectionLines;
    // A copy is sorted first, so numbers 1, 2, 3 follow the sorted order. A line that is no record
    // takes no number, because the number counts only the entries kept so far.
    SortReminderLines(lines);
    EventList list;
    list.entries.reserve(lines.size());
    for (std::string& line : lines) {
        auto entry = EntryOf(line, static_cast<int>(list.entries.size()) + 1, style);
        if (!entry) {
            list.keptLines.push_back(std::move(line));
            continue;
        }
        // openedLine marks an entry as loaded: deleting it records the line, and EventListChanges
        // compares it with the edited line.
        entry->openedLine = entry->line;
        list.entries.push_back(std::move(*entry));
    }
    return list;
}

void AddEventLines(EventList& list, const ReminderLines& lines, const EventTextStyle& style) {
    // Numbers continue from the highest in use, not from the count, so they stay distinct after a
    // deletion. openedLine stays empty, so these entries save as additions.
    int number = 0;
    for (const EventListEntry& entry : list.entries) number = std::max(number, entry.number);
    for (const std::string& line : lines) {
        if (auto entry = EntryOf(line, number + 1, style)) {
            ++number;
            list.entries.push_back(std::move(*entry));
        }
    }
    // The whole list returns to key order, which undoes any column sort.
    SortEventsByKey(list.entries);
}

void DeleteEvent(EventList& list, std::size_t index) {
    if (index >= list.entries.size()) return;
    const auto at = list.entries.begin() + static_cast<std::ptrdiff_t>(index);
    // Only a loaded entry leaves its original line to be removed at save; an entry added since
    // then simply disappears. An out-of-range index does nothing.
    if (!at->openedLine.empty()) list.deletedLines.push_back(at->openedLine);
    list.entries.erase(at);
}

std::optional<std::size_t> OpeningRow(const std::vector<EventListEntry>& entries, int today) {
    if (entries.empty()) return std::nullopt;
    // Returns the first row, in the current order, dated today or later, or else the last row.
    // Example: with dates 10, 20 and 30, today 25 gives row 2 (0-based), and today 40 also gives
    // row 2.
    for (std::size_t row = 0; row < entries.size(); ++row) {
        if (entries[row].record.date >= today) return row;
    }
    return entries.size() - 1;
}

void SortEventsByColumn(std::vector<EventListEntry>& entries, int column, bool ascending) {
    if (column < 0 || column >= kEventColumnCount) return;
    const auto c = static_cast<std::size_t>(column);
    // Cell texts are compared as strings, so dates sort by their shown text. The sort is stable,
    // so equal cells keep their previous relative order. A column outside the table leaves the
    // order unchanged.
    std::stable_sort(entries.begin(), entries.end(),
                     [c, ascending](const EventListEntry& a, const EventListEntry& b) {
                         return ascending ? a.cells[c] < b.cells[c] : b.cells[c] < a.cells[c];
                     });
}

void SortEventsByKey(std::vector<EventListEntry>& entries) {
    // Orders by the whole stored line and keeps ties in place.
    std::stable_sort(entries.begin(), entries.end(), [](const EventListEntry& a, const EventListEntry& b) {
        return ReminderTextLess(a.line, b.line);
    });
}

std::optional<std::size_t> FindEventRow(const std::vector<EventListEntry>& entries,
                                        const EventCellMatch& matches, std::size_t from) {
    // The search starts at `from`, so a caller can continue after the previous hit. Columns before
    // kDateColumn are not searched, and the first row with any matching cell wins.
    for (std::size_t row = from; row < entries.size(); ++row) {
        const EventCells& cells = entries[row].cells;
        for (int column = kDateColumn; column < kEventColumnCount; ++column) {
            if (matches(cells[static_cast<std::size_t>(column)])) return row;
        }
    }
    return std::nullopt;
}

ReminderEntry PanelEntryOf(const ReminderRecord& record, int currentYear, bool twelveHour) {
    ReminderEntry entry;
    const CivilDate date = DateFromDayNumber(record.date);
    entry.day = date.day;
    entry.month = date.month;
    entry.year = date.year;
    // Record types outside 1..3 are clamped, then shifted to a 0-based index.
    entry.typeIndex = std::clamp(record.type, 1, 3) - 1;
    entry.repeatKind = record.repeatKind;
    if (record.repeatKind == kRepeatEvery) {
        entry.everyText = std::to_string(record.countOrWhich);
        entry.unitIndex = record.unitOrWeekday;
    } else if (record.repeatKind == kRepeatOnWeekday) {
        entry.whichIndex = record.countOrWhich;
        entry.weekdayIndex = record.unitOrWeekday;
        entry.monthIndex = record.monthIndex;
    }
    // Only the reminder type shows its warning days; other types leave the field blank.
    entry.warningText = record.type == kReminderType ? std::to_string(record.alertDays) : std::string();
    entry.twelveHour = twelveHour;
    entry.timed = record.HasTimeField();
    if (entry.timed) {
        entry.hour = record.hour;
        entry.minute = record.minute;
        // The hour is converted to the twelve-hour dial only for a valid time; otherwise the raw
        // hour stays.
        if (twelveHour && record.HasValidTime()) {
            const TwelveHourTime dial = ToTwelveHour(record.hour, NoonRule::Dial);
            entry.pm = dial.afternoon;
            entry.hour = dial.hour;
        }
    }
    const int start = record.StartDate();
    entry.useStart = start != 0;
    // Without a start date, the panel proposes the same day one year earlier.
    entry.startDayNumber = start != 0 ? start : DayNumber(date.year - 1, date.month, date.day);
    const int limit = record.LimitValue();
    // A limit of 0 means none (kind 0), above 99 a stored date (kind 1), and 1..99 a count (kind
    // 2). Example: limit 5 gives kind 2, count 5 and a limit date of 31 December of currentYear.
    entry.limitKind = limit == 0 ? 0 : limit > 99 ? 1 : 2;
    entry.limitDayNumber = limit > 99 ? limit + kStoredDateOffset : DayNumber(currentYear, 12, 31);
    entry.limitCount = limit >= 1 && limit <= 99 ? limit : 1;
    entry.text = record.text;
    return entry;
}

EventCommit CommitEventPanel(const ReminderEntry& panel, const std::vector<EventListEntry>& entries,
                             std::size_t index) {
    ReminderEntry entry = panel;
    entry.text = OneLine(entry.text);
    if (TrimBlanks(entry.warningText).empty()) entry.warningText = "0";
    // Checks run in this order: date, time, composed entry, then room on the day. The first fault
    // ends the commit without a line.
    if (!IsValidDate(entry.day, entry.month, entry.year))
        return CommitFault(EntryField::FirstDate, kInvalidDateMessage);

    std::string time(kNoTime);
    if (entry.timed) {
        EntryField timeFault = EntryField::None;
        time = PanelTimeField(entry, timeFault);
        if (timeFault != EntryField::None) return CommitFault(timeFault, "");
    }
    const EntryResult result = ComposeReminderEntry(entry);
    if (!result.Ok()) return CommitFault(result.faultField, result.message);

    const int date = DayNumber(entry.year, entry.month, entry.day);
    // The day's count is checked only when an existing entry moves to another date. The count
    // covers every entry on that date, and reaching kMaxRecordsPerDay refuses the commit with
    // tooManyForDay and the message.
    if (index < entries.size() && date != entries[index].record.date) {
        const auto sameDay =
            std::count_if(entries.begin(), entries.end(),
                          [date](const EventListEntry& other) { return other.record.date == date; });
        if (sameDay >= kMaxRecordsPerDay) {
            EventCommit commit;
            commit.tooManyForDay = true;
            commit.message = kTooManyRemindersMessage;
            return commit;
        }
    }
    // An edited entry keeps its sequence character, and a new one gets '0'. The line is the day
    // number, "/", the sequence, "=", then the composed value with the panel's time as its third
    // field.
    const char sequence = index < entries.size() ? entries[index].record.sequence : '0';
    EventCommit commit;
    commit.line = std::to_string(date) + "/" + sequence + "=" + WithTimeField(result.value, time);
    return commit;
}

std::size_t ReplaceEventLine(std::vector<EventListEntry>& entries, std::size_t index, const std::string& line,
                             const EventTextStyle& style) {
    // An unparsable line or an out-of-range index changes nothing and returns the index.
    auto record = ParseReminder(line);
    if (index >= entries.size() || !record) return index;
    EventListEntry& entry = entries[index];
    // The number survives the re-sort and finds the entry again, so the returned row is where the
    // entry now sits. openedLine is kept, so the save sees the edit.
    const int number = entry.number;
    entry.line = line;
    entry.record = std::move(*record);
    entry.cells = EventCellTexts(entry.record, number, style);
    SortEventsByKey(entries);
    const auto moved = std::find_if(entries.begin(), entries.end(),
                                    [number](const EventListEntry& e) { return e.number == number; });
    return static_cast<std::size_t>(moved - entries.begin());
}

ReminderLines EventListLines(const EventList& list) {
    ReminderLines lines;
    lines.reserve(list.entries.size() + list.keptLines.size());
    // Entries come in their current order, followed by the kept non-record lines.
    for (const EventListEntry& entry : list.entries) lines.push_back(entry.line);
    lines.insert(lines.end(), list.keptLines.begin(), list.keptLines.end());
    return lines;
}

std::vector<ReminderChange> EventListChanges(const EventList& list) {
    std::vector<ReminderChange> changes;
    // Deleted lines come first. A new entry is an addition with no old line, and an edited entry
    // counts only when SameRecord finds that its lines differ.
    for (const std::string& line : list.deletedLines) changes.push_back({line, {}, false});
    for (const EventListEntry& entry : list.entries) {
        if (entry.openedLine.empty()) {
            changes.push_back({std::nullopt, {entry.line}, false});
        } else if (!SameRecord(entry.openedLine, entry.line)) {
            changes.push_back({entry.openedLine, {entry.line}, false});
        }
    }
    return changes;
}

ReminderChangeOutcome SaveEventList(const EventList& list, IniFile& settings) {
    const std::vector<ReminderChange> changes = EventListChanges(list);
    // With no changes, the settings are not touched and a default outcome is returned.
    if (changes.empty()) return {};
    return ApplyReminderChanges(settings, changes);
}

}  // namespace orvanto
