/*
 * Links reminder records to calendar events by a key hashed from each record's identity, so a link
 * outlives renumbering. ReadSyncLinks parses the link section and drops values of the wrong shape.
 * RecordsByLinkKey indexes live records by the same key. MoveLinkForChange re-keys one link for
 * each record change, and WriteRemindersAndLinks writes records and links in a single
 * ReplaceSections call.
 */
#include "reminders/sync_links.h"

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "reminders/reminder_order.h"
#include "reminders/reminder_store.h"
#include "reminders/utf8_text.h"

namespace orvanto {

namespace {

// FNV-1a, 64 bits: short, stable across runs and machines.
std::uint64_t LinkHash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Bytes are taken as unsigned char, so text with bytes above 0x7F hashes alike whether plain
    // char is signed or not; the unsigned multiply wraps modulo 2^64.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The added line that carries a consumed record on to its next occurrence:
// the same code and text on another date. A warn-again copy is a one-time
// reminder with a text of its own, and a record that does not repeat has no
// next occurrence at all.
const std::string* NextOccurrenceAmong(const std::string& removed, const ReminderLines& added) {
    const auto consumed = ParseReminder(removed);
    if (!consumed || !consumed->Repeats()) return nullptr;
    const std::string* found = nullptr;
    for (const std::string& line : added) {
        const auto record = ParseReminder(line);
        // Each match overwrites found, so the last matching line wins; lines that fail to parse
        // are skipped.
        if (record && record->code == consumed->code && record->text == consumed->text) found = &line;
    }
    return found;
}

}  // namespace

std::string LinkKey(std::string_view line) {
    // %016llx zero-pads to 16 hex digits, so a hash of 0xab still gives a 16-character key; the
    // 17th byte holds the terminator.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx",
                  static_cast<unsigned long long>(LinkHash(RecordIdentity(line))));
    return buffer;
}

std::string FormatSyncLink(const SyncLink& link) {
    return link.calendarId + "," + static_cast<char>(link.state) + "," + link.uid;
}

std::optional<SyncLink> ParseSyncLink(std::string_view value) {
    const std::size_t first = value.find(',');
    if (first == std::string_view::npos) return std::nullopt;
    // Only the first two commas split, so "cal,s,a,b" keeps uid "a,b"; the second comma must sit
    // two past the first, which rejects "cal,ss,x".
    const std::size_t second = value.find(',', first + 1);
    if (second != first + 2) return std::nullopt;
    const char state = value[first + 1];
    if (state != 's' && state != 'e' && state != 'n') return std::nullopt;
    SyncLink link{std::string(value.substr(0, first)), static_cast<LinkState>(state),
                  std::string(value.substr(second + 1))};
    if (link.calendarId.empty() || link.uid.empty()) return std::nullopt;
    return link;
}

SyncLinks ReadSyncLinks(const IniFile& settings) {
    SyncLinks links;
    for (const auto& [key, value] : settings.ReadSectionPairs(kSyncLinksSection)) {
        if (auto link = ParseSyncLink(value)) links[key] = std::move(*link);
    }
    return links;
}

std::map<std::string, std::string> RecordsByLinkKey(const ReminderLines& lines) {
    std::map<std::string, std::string> records;
    for (const std::string& line : lines) {
        // emplace keeps the first line for each key, so identical records collapse into one entry.
        if (!IsMarkedDeleted(line)) records.emplace(LinkKey(line), line);
    }
    return records;
}

void WriteRemindersAndLinks(ReminderLines lines, const SyncLinks& links, IniFile& settings) {
    // Deleted lines go first, so RenumberReminders gives sequence characters only to lines that
    // stay.
    std::erase_if(lines, [](const std::string& line) { return IsMarkedDeleted(line); });
    RenumberReminders(lines);
    std::vector<std::pair<std::string, std::string>> records;
    records.reserve(lines.size());
    for (const std::string& line : lines)
        records.emplace_back(std::string(KeyOf(line)), TrimBlanks(ValueOf(line)));
    std::vector<IniFile::SectionContent> sections{{std::string(kRemindersSection), std::move(records)}};
    // An existing section is rewritten even when no links are left, which clears stale ones.
    if (!links.empty() || settings.SectionExists(kSyncLinksSection)) {
        std::vector<std::pair<std::string, std::string>> linkPairs;
        for (const auto& [key, link] : links) linkPairs.emplace_back(key, FormatSyncLink(link));
        sections.emplace_back(kSyncLinksSection, std::move(linkPairs));
    }
    settings.ReplaceSections(sections);
}

void MoveLinkForChange(SyncLinks& links, const std::string& removed, const ReminderLines& added,
                       bool consumption) {
    const std::string from = LinkKey(removed);
    const auto link = links.find(from);
    if (link == links.end()) return;
    // The same key means the same identity, for example when only the sequence character differed.
    for (const std::string& line : added) {
        if (LinkKey(line) == from) return;  // the record itself came back
    }
    // Copied first, because erase invalidates the iterator it is read from.
    SyncLink moved = link->second;
    const std::string* to = nullptr;
    if (consumption) {
        to = NextOccurrenceAmong(removed, added);
    } else if (added.empty()) {
        return;  // a deletion: the link stays behind for the next sync
    } else {
        to = &added.front();
        moved.state = LinkState::kEdited;
    }
    links.erase(link);
    if (to) links[LinkKey(*to)] = std::move(moved);
}

}  // namespace orvanto
