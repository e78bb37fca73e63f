/*
 * Converts between one event's iCalendar text and reminder record lines through the import and
 * export code. Events come down as records read as of a given day; records go up as one-event
 * resources under a given UID; edits go into the server's copy through PatchedEvent.
 */
#include "sync/event_mapping.h"

#include "ical/ical_export.h"
#include "ical/ical_import.h"
#include "reminders/reminder_entry.h"
#include "reminders/utf8_text.h"
#include "sync/event_text.h"

namespace orvanto {

std::vector<std::string> RecordsOfEvent(const std::string& icalendar, int today) {
    const IcsReading reading = AsOfImportDay(ReadIcs(icalendar), today);
    std::vector<std::string> lines;
    // Text the import cannot read gives no records at all, rather than some of them.
    if (reading.error) return lines;
    for (const ImportedRecord& record : reading.records)
        lines.push_back(std::to_string(record.date) + "/0=" + record.value);
    return lines;
}

std::vector<std::string> ShownAs(const std::vector<std::string>& records, SubscriptionShow show) {
    std::vector<std::string> shown;
    for (const std::string& line : records) {
        const auto record = ParseReminder(line);
        // Lines that do not parse are dropped from what is shown.
        if (!record) continue;
        if (record->type == kBookmarkType) {
            shown.push_back(line);  // history stays history
            continue;
        }
        ReminderRecord changed = *record;
        // Holidays change only the first character of the code and keep the rest of it; bookmarks
        // get a fixed code and limit group.
        changed.alertDays = 0;
        changed.timeField = std::string(kNoTime);
        if (show == SubscriptionShow::kHolidays) {
            changed.code[0] = '2';
        } else {
            changed.code = "30000";
            changed.limitGroup = "0000";
        }
        shown.push_back(FormatReminderLine(changed));
    }
    return shown;
}

std::string EventOfRecord(const std::string& line, const std::string& uid) {
    IcsExportOptions options;
    options.timeZoneId = LocalTimeZoneId();
    return WithOnlyFirstEvent(ExportReminders({line}, options).text, uid);
}

std::string EditedEvent(const std::string& kept, const std::string& baseLine, const std::string& editedLine,
                        const std::string& uid) {
    // Both sides go through the same export under the same UID, so only the edit shows up as a
    // difference.
    return PatchedEvent(kept, EventOfRecord(baseLine, uid), EventOfRecord(editedLine, uid));
}

std::string ConflictCopy(const std::string& line) {
    const auto record = ParseReminder(line);
    if (!record) return line;
    const std::string mark = kConflictCopyMark;
    ReminderRecord copy = *record;
    // The text is cut so that text and mark together stay within kEntryMessageLimit characters.
    const std::size_t room = static_cast<std::size_t>(kEntryMessageLimit) - CharacterCount(mark);
    copy.text = CutToCharacters(record->text, room) + mark;
    return FormatReminderLine(copy);
}

}  // namespace orvanto
