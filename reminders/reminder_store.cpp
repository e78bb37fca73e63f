#include "reminders/reminder_store.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/settings_lock.h"
#include "reminders/reminder_order.h"
#include "reminders/sync_links.h"
#include "reminders/utf8_text.h"

namespace orvanto {

namespace {

constexpr std::string_view kUntimedTextPrefix = "--:--,";

void RefuseFullDay(ReminderServices& services) {
    services.sound.PlayEvent("SystemExclamation");
    services.prompt.ShowCancelMessage(MessageKind::Error, kMessageTitle, kTooManyRemindersMessage);
}

std::string SequenceKey(int date, int sequenceIndex) {
    return std::to_string(date) + "/" + kSequenceCharacters[static_cast<std::size_t>(sequenceIndex)];
}

// Keys of the settings file compare without regard to ASCII case.
bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The sequence character for a record added to the day: the one after the
// highest in use by the lines not marked deleted. A day is full only when all
// 36 characters are taken; when the highest is "Z" (an old line, perhaps one
// of no form, may hold it) the lowest free character is taken instead.
std::optional<int> NextSequenceIndex(int date, const ReminderLines& lines) {
    std::array<bool, kMaxRecordsPerDay> taken{};
    int highest = -1;
    for (const std::string& line : lines) {
        if (IsMarkedDeleted(line)) continue;
        const auto key = ParseReminderKey(KeyOf(line));
        if (!key || key->date != date) continue;
        const int index = SequenceIndex(key->sequence);
        taken[static_cast<std::size_t>(index)] = true;
        highest = std::max(highest, index);
    }
    if (highest + 1 < kMaxRecordsPerDay) return highest + 1;
    const auto free = std::find(taken.begin(), taken.end(), false);
    if (free == taken.end()) return std::nullopt;
    return static_cast<int>(free - taken.begin());
}

}  // namespace

ReminderLines ReadReminderLines(const IniFile& settings) {
    ReminderLines lines;
    const auto pairs = settings.ReadSectionPairs(std::string(kRemindersSection));
    lines.reserve(pairs.size());
    for (const auto& [key, value] : pairs) lines.push_back(key + "=" + value);
    return lines;
}

bool AppendReminder(int date, const std::string& code, int alertDays, const std::string& timeField,
                    const std::string& startLimit, const std::string& text, ReminderLines& lines,
                    ReminderServices& services) {
    const std::optional<int> next = NextSequenceIndex(date, lines);
    if (!next) {
        RefuseFullDay(services);
        return false;
    }
    std::string_view body = text;
    if (body.substr(0, kUntimedTextPrefix.size()) == kUntimedTextPrefix) {
        body.remove_prefix(kUntimedTextPrefix.size());
    }
    lines.push_back(SequenceKey(date, *next) + "=" + code + "," + std::to_string(alertDays) + "," +
                    timeField + "," + startLimit + "," + std::string(body));
    return true;
}

bool InsertReminder(IniFile& settings, int date, const std::string& value, ReminderServices& services,
                    std::string* key) {
    std::optional<SettingsLock> lock(std::in_place, settings.FileName());
    const std::vector<std::string> keys = settings.ReadSection(std::string(kRemindersSection));
    for (int sequence = 0; sequence < kMaxRecordsPerDay; ++sequence) {
        const std::string free = SequenceKey(date, sequence);
        if (std::any_of(keys.begin(), keys.end(),
                        [&](const std::string& taken) { return SameKey(taken, free); })) {
            continue;
        }
        settings.WriteString(std::string(kRemindersSection), free, TrimBlanks(value));
        if (key) *key = free;
        return true;
    }
    lock.reset();
    RefuseFullDay(services);
    return false;
}

bool SameRecord(std::string_view a, std::string_view b) { return RecordIdentity(a) == RecordIdentity(b); }

std::string RecordIdentity(std::string_view line) {
    const std::string value = TrimBlanks(ValueOf(line));
    if (const auto key = ParseReminderKey(KeyOf(line))) return std::to_string(key->date) + "=" + value;
    // A key of no record form stands for itself; the leading control
    // character keeps it apart from every date.
    return "\x01" + std::string(KeyOf(line)) + "=" + value;
}

namespace {

// Marks the first line, not marked already, that stands for the record.
bool MarkRecord(ReminderLines& lines, std::string_view record) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsMarkedDeleted(lines[i]) && SameRecord(lines[i], record)) {
            DeleteMark(lines, i);
            return true;
        }
    }
    return false;
}

// Takes the deleted mark off the first marked line that stands for the record.
void Unmark(ReminderLines& lines, std::string_view record) {
    for (std::string& line : lines) {
        if (IsMarkedDeleted(line) && SameRecord(std::string_view(line).substr(kDeletedMark.size()), record)) {
            line.erase(0, kDeletedMark.size());
            return;
        }
    }
}

// Adds the line under the next free sequence character of its date.
bool AddRecord(ReminderLines& lines, std::string_view line) {
    const auto key = ParseReminderKey(KeyOf(line));
    if (!key) return false;
    const std::optional<int> next = NextSequenceIndex(key->date, lines);
    if (!next) return false;
    lines.push_back(SequenceKey(key->date, *next) + "=" + TrimBlanks(ValueOf(line)));
    return true;
}

}  // namespace

ReminderChangeOutcome ApplyReminderChanges(IniFile& settings, const std::vector<ReminderChange>& changes) {
    ReminderChangeOutcome outcome;
    const SettingsLock lock(settings.FileName());
    ReminderLines lines = ReadReminderLines(settings);
    SyncLinks links = ReadSyncLinks(settings);
    bool changed = false;
    for (const ReminderChange& change : changes) {
        bool removed = false;
        if (change.removed) {
            removed = MarkRecord(lines, *change.removed);
            if (!removed) ++outcome.recordsGone;
            changed = changed || removed;
        }
        outcome.applied.push_back(removed || !change.removed);
        if (change.addOnlyIfRemoved && !removed) continue;
        const std::size_t before = lines.size();
        bool allAdded = true;
        for (const std::string& line : change.added) {
            if (AddRecord(lines, line)) {
                changed = true;
            } else {
                allAdded = false;
                if (const auto key = ParseReminderKey(KeyOf(line))) outcome.fullDays.push_back(key->date);
            }
        }
        // An edit whose new record finds no room keeps the record it was to
        // replace: the user's record is never lost to a full day. (A consumed
        // alarm still goes when its next occurrence finds no room.)
        if (!allAdded && removed && !change.addOnlyIfRemoved) {
            lines.resize(before);
            Unmark(lines, *change.removed);
            continue;
        }
        if (removed) {
            const ReminderLines added(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
            MoveLinkForChange(links, *change.removed, added, change.consumption);
        }
    }
    if (changed) {
        WriteRemindersAndLinks(std::move(lines), links, settings);
        outcome.written = true;
    }
    return outcome;
}

void ReportFullDays(const ReminderChangeOutcome& outcome, ReminderServices& services) {
    std::vector<int> reported;
    for (const int date : outcome.fullDays) {
        if (std::find(reported.begin(), reported.end(), date) != reported.end()) continue;
        reported.push_back(date);
        RefuseFullDay(services);
    }
}

void DeleteMark(ReminderLines& lines, std::size_t index) {
    if (index < lines.size()) lines[index].insert(0, kDeletedMark);
}

void WriteBackReminders(ReminderLines lines, IniFile& settings) {
    std::erase_if(lines, [](const std::string& line) { return IsMarkedDeleted(line); });
    RenumberReminders(lines);
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(lines.size());
    for (const std::string& line : lines) {
        pairs.emplace_back(std::string(KeyOf(line)), TrimBlanks(ValueOf(line)));
    }
    settings.ReplaceSection(std::string(kRemindersSection), pairs);
}

}  // namespace orvanto
