// The printed event list's lines.
#include "reminders/event_list_print.h"

#include <cmath>

#include "reminders/descriptions.h"
#include "reminders/utf8_text.h"

namespace orvanto {

namespace {

// The message column's width in characters; continuation lines carry the rest of a long message in
// slices of this same width.
constexpr std::size_t kLegendWidth = 40;
constexpr std::size_t kTimeWidth = 6;
constexpr std::size_t kFrequencyWidth = 24;
// Continuation lines are indented by this width plus the two blanks after the date, so that they
// start under the message column.
constexpr std::size_t kDateWidth = 10;

// Any type value other than the three single types, kPrintAll included, gives "All event".
const char* TypeWord(int type) {
    switch (type) {
    case kPrintReminders:
        return "Reminder";
    case kPrintHolidays:
        return "Holiday";
    case kPrintBookmarks:
        return "Bookmark";
    default:
        return "All event";
    }
}

// The time column: the table's time padded to 6, one more blank with the
// twelve-hour clock, then the separator.
std::string TimeColumn(const std::string& time, bool twelveHour) {
    // "14:30" becomes "14:30" padded to six characters and then one blank; with the twelve-hour
    // clock, "02:30p" gets one more blank before the separator.
    return PadRight(time, kTimeWidth) + (twelveHour ? " " : "") + " ";
}

// The part of a text after its first n characters.
std::string AfterCharacters(const std::string& text, std::size_t n) {
    // CutToCharacters gives the prefix holding the first n characters, so its byte size is where
    // the rest begins; a multi-byte character is never split.
    return text.substr(CutToCharacters(text, n).size());
}

std::string WithoutLeadingBlanks(const std::string& text) {
    // A text of blanks only gives an empty string, which ends the continuation loop in
    // EventPrintLines.
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

std::string EventListSubtitle(const EventPrintOptions& options, int dateFormat) {
    return std::string(TypeWord(options.type)) + " list from " + DateText(options.from, dateFormat) + " to " +
           DateText(options.to, dateFormat);
}

bool IsPrintedEvent(const ReminderRecord& record, const EventPrintOptions& options) {
    // Both ends of the range are included.
    if (record.date < options.from || record.date > options.to) return false;
    if (options.type == kPrintAll) return true;
    // The type is read from the first character of the value code ('1' + type: '1' for reminders,
    // '2' holidays, '3' bookmarks); a record with an empty code is printed only under kPrintAll.
    return !record.code.empty() && record.code[0] == static_cast<char>('1' + options.type);
}

std::vector<std::string> EventPrintLines(const EventListEntry& entry, const EventPrintColumns& columns,
                                         bool twelveHour) {
    const EventCells& cells = entry.cells;
    std::string line;
    std::string lead;  // blanks under the columns before the message
    if (columns.date) {
        line += cells[kDateColumn] + "  ";
        lead += std::string(kDateWidth + 2, ' ');
    }
    if (columns.time) {
        const std::string time = TimeColumn(cells[kTimeColumn], twelveHour);
        line += time;
        // The lead is counted in characters, not bytes, so it matches the printed width of the
        // time column.
        lead += std::string(CharacterCount(time), ' ');
    }
    if (columns.legend)
        line += FitToWidth(CutToCharacters(entry.record.text, kLegendWidth), kLegendWidth) + "  ";
    // The alert days are printed as a bare number, without padding.
    if (columns.warning) line += std::to_string(entry.record.alertDays) + "  ";
    if (columns.frequency) line += FitToWidth(cells[kTypeColumn], kFrequencyWidth) + "  ";
    if (columns.startAndLimit) line += "St: " + cells[kStartColumn] + " Lim: " + cells[kLimitColumn];
    line += " ";

    std::vector<std::string> lines{line};
    // Without the message column the whole row is a single line, however long the text is.
    if (!columns.legend) return lines;
    // A 95-character message puts 40 characters in the row; the rest gives continuation lines of
    // up to 40 characters, each starting after its leading blanks are dropped.
    std::string rest = AfterCharacters(entry.record.text, kLegendWidth);
    // Bounded: every round uses up at least one character of the rest.
    while (!(rest = WithoutLeadingBlanks(rest)).empty()) {
        lines.push_back(lead + CutToCharacters(rest, kLegendWidth));
        rest = AfterCharacters(rest, kLegendWidth);
    }
    return lines;
}

EventPrintText EventListPrintText(const std::vector<EventListEntry>& entries,
                                  const EventPrintOptions& options, bool twelveHour) {
    EventPrintText text;
    for (const EventListEntry& entry : entries) {
        if (!IsPrintedEvent(entry.record, options)) continue;
        // The count is of records, not of printed lines.
        ++text.count;
        for (std::string& line : EventPrintLines(entry, options.columns, twelveHour)) {
            text.lines.push_back(std::move(line));
        }
    }
    return text;
}

std::string EventListTotalLine(int count) { return "Total: " + std::to_string(count) + " events"; }

double FittedPointSize(double pointSize, int widest, int available) {
    // Nothing shrinks when the lines fit already or when either width is not positive, which also
    // keeps the division away from zero.
    if (widest <= available || widest <= 0 || available <= 0) return pointSize;
    // 10 pt with widest 1200 and available 1000: 10 × 1000 / 1200 = 8.333…, × 10 = 83.33, floored
    // to 83, giving 8.3 pt.
    return std::floor(pointSize * available / widest * 10.0) / 10.0;
}

}  // namespace orvanto
