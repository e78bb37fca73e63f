// Test support of the sync room: a device (a settings file in a temporary
// folder with one CalDAV calendar) synced with a collection in memory, and
// the changes a user makes to its records through the one writer of the
// store.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calendar/day_number.h"
#include "core/ini_file.h"
#include "reminders/reminder_store.h"
#include "reminders/sync_links.h"
#include "sync/calendar_config.h"
#include "sync/sync_pass.h"
#include "sync/sync_state.h"
#include "test_support/memory_caldav_collection.h"
#include "test_support/temp_folder.h"
#include "test_support/zone_scope.h"

namespace orvanto::sync_test {

inline const int kToday = DayNumber(2026, 12, 13);

inline std::string At(int dayNumber, const std::string& value) {
    return std::to_string(dayNumber) + "/0=" + value;
}

using ZoneScope = test::ZoneScope;

class Device {
public:
    explicit Device(SyncServer& server, const std::string& name = "device")
        : name_(name),
          folder_("orvanto-sync-" + name),
          settings_(folder_.File("ORVANTO.INI")),
          server_(server) {
        settings_.WriteWholeFile("[Settings]\nDateFormat=2\n\n[Reminders]\n");
        CalendarEntry entry;
        entry.url = "http://127.0.0.1:5232/anna/calendar/";
        entry.collection = entry.url;
        calendar_ = AddCalendar(settings_, entry);
    }

    const std::string& Name() const { return name_; }
    IniFile& Settings() { return settings_; }
    const CalendarEntry& Calendar() const { return calendar_; }
    std::string StatePath() const { return SyncStatePath(settings_.FileName()); }

    CalendarSyncOutcome Sync(int today = kToday) {
        return SyncCalendar(settings_, calendar_, server_, today);
    }

    ReminderLines Records() const {
        ReminderLines lines;
        for (const std::string& line : ReadReminderLines(settings_))
            if (!IsMarkedDeleted(line)) lines.push_back(line);
        return lines;
    }
    // The texts of the records, in the order of the section.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const std::string& line : Records())
            if (const auto record = ParseReminder(line)) texts.push_back(record->text);
        return texts;
    }
    std::optional<std::string> Find(const std::string& text) const {
        for (const std::string& line : Records())
            if (const auto record = ParseReminder(line); record && record->text == text) return line;
        return std::nullopt;
    }
    SyncLinks Links() const { return ReadSyncLinks(settings_); }

    void Add(const std::string& line) {
        ApplyReminderChanges(settings_, {ReminderChange{std::nullopt, {line}}});
    }
    void Edit(const std::string& from, const std::string& to) {
        ApplyReminderChanges(settings_, {ReminderChange{from, {to}}});
    }
    void Delete(const std::string& line) { ApplyReminderChanges(settings_, {ReminderChange{line, {}}}); }
    // An answered alarm: the record moves to `next`, or ends when there is none.
    void Consume(const std::string& line, const std::optional<std::string>& next) {
        ReminderChange change{line, {}, true, true};
        if (next) change.added.push_back(*next);
        ApplyReminderChanges(settings_, {change});
    }

private:
    std::string name_;
    test::TempFolder folder_;
    IniFile settings_;
    SyncServer& server_;
    CalendarEntry calendar_;
};

// A server handed out by a connection that belongs to the test: every call
// goes to the collection.
class BorrowedServer : public SyncServer {
public:
    explicit BorrowedServer(SyncServer& server) : server_(server) {}
    RemoteChanges ChangesSince(const std::string& token) override { return server_.ChangesSince(token); }
    std::vector<RemoteBody> Fetch(const std::vector<std::string>& hrefs) override {
        return server_.Fetch(hrefs);
    }
    WriteOutcome Create(const std::string& href, const std::string& text) override {
        return server_.Create(href, text);
    }
    WriteOutcome Update(const std::string& href, const std::string& etag, const std::string& text) override {
        return server_.Update(href, etag, text);
    }
    WriteOutcome Remove(const std::string& href, const std::string& etag) override {
        return server_.Remove(href, etag);
    }
    std::string HrefFor(const std::string& uid) const override { return server_.HrefFor(uid); }
    int RequestCount() const override { return server_.RequestCount(); }

private:
    SyncServer& server_;
};

// The summaries of events (href -> text), sorted, their escapes read back.
inline std::vector<std::string> Summaries(const std::map<std::string, std::string>& events) {
    std::vector<std::string> summaries;
    for (const auto& [href, text] : events) {
        const std::size_t at = text.find("\nSUMMARY:");
        if (at == std::string::npos) continue;
        const std::size_t end = text.find_first_of("\r\n", at + 9);
        std::string summary;
        const std::string escaped = text.substr(at + 9, end - at - 9);
        for (std::size_t i = 0; i < escaped.size(); ++i) {
            if (escaped[i] == '\\' && i + 1 < escaped.size()) ++i;
            summary += escaped[i];
        }
        summaries.push_back(summary);
    }
    std::sort(summaries.begin(), summaries.end());
    return summaries;
}

// The summaries of the server's events.
inline std::vector<std::string> ServerSummaries(const test::MemoryCalDavCollection& server) {
    std::map<std::string, std::string> events;
    for (const auto& [href, member] : server.members) events[href] = member.text;
    return Summaries(events);
}

}  // namespace orvanto::sync_test
