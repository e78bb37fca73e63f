// One sync pass over a calendar, in an order that a kill at any point leaves
// convergent: the server's changes are read first (one listing, bodies in
// batches), then applied here in one rewrite of the records and their links
// followed by the state; then what changed here is written to the server in
// batches, each write noted in the state before it is sent and again once it
// is done. A record that goes up for the first time gets its UID (and so its
// href) in its link before it is created, so a pass that was killed after
// the creation finds the same event in its next listing and adopts it
// instead of creating it twice; a write whose answer was lost is known by
// its note as this program's own, not taken for another client's change.
#include "sync/sync_pass.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "calendar/day_number.h"
#include "core/settings_lock.h"
#include "ical/ical_export.h"
#include "reminders/reminder_store.h"
#include "reminders/sync_links.h"
#include "sync/event_mapping.h"
#include "sync/event_text.h"
#include "sync/sync_state.h"

namespace orvanto {

namespace {

// Members fetched with one request.
constexpr std::size_t kFetchBatchSize = 100;
// Rounds of uploads in one pass: a round can leave work for another (a
// conflict copy to create after a refused write).
constexpr int kUploadRounds = 3;
// Writes noted in the state together.
constexpr std::size_t kUploadBatchSize = 50;

// The record identities of lines, as a set.
std::set<std::string> IdentitiesOf(const std::vector<std::string>& lines) {
    std::set<std::string> identities;
    for (const std::string& line : lines) identities.insert(RecordIdentity(line));
    return identities;
}

bool SameRecords(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return IdentitiesOf(a) == IdentitiesOf(b);
}

std::string DayText(int dayNumber) {
    const CivilDate date = DateFromDayNumber(dayNumber);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// How an outcome names an event: its text and date.
std::string EventName(const std::string& line) {
    const auto record = ParseReminder(line);
    if (!record) return line;
    return "\"" + record->text + "\" on " + DayText(record->date);
}

// The records and their links as they are on disk, and the changes a step
// makes to them, written in one rewrite. Used under the settings lock. The
// records are indexed by LinkKey and the links by event, so that a pass over
// thousands of events costs no more than a few reads of each.
class LocalRecords {
public:
    explicit LocalRecords(IniFile& settings)
        : settings_(settings), lines_(ReadReminderLines(settings)), links_(ReadSyncLinks(settings)) {
        keys_.reserve(lines_.size());
        for (const std::string& line : lines_) {
            keys_.push_back(LinkKey(line));
            if (IsMarkedDeleted(line)) continue;
            live_.emplace(keys_.back(), line);
            if (const auto key = ParseReminderKey(KeyOf(line))) ++recordsOfDay_[key->date];
        }
        for (const auto& [key, link] : links_) Index(key, link);
    }

    struct Event {
        std::vector<std::string> liveKeys;    // linked records that are here
        std::vector<std::string> orphanKeys;  // links whose records were deleted here
        bool edited = false;                  // a linked record was edited here
    };

    Event EventOf(const std::string& calendarId, const std::string& uid) const {
        Event event;
        const auto [from, to] = byEvent_.equal_range({calendarId, uid});
        for (auto entry = from; entry != to; ++entry) {
            const std::string& key = entry->second;
            if (IsLive(key)) {
                event.liveKeys.push_back(key);
                event.edited = event.edited || links_.at(key).state == LinkState::kEdited;
            } else {
                event.orphanKeys.push_back(key);
            }
        }
        return event;
    }

    bool IsLive(const std::string& key) const { return live_.contains(key); }

    std::string LineOf(const std::string& key) const {
        const auto found = live_.find(key);
        return found == live_.end() ? std::string() : found->second;
    }

    std::vector<std::string> LinesOf(const std::vector<std::string>& keys) const {
        std::vector<std::string> lines;
        for (const std::string& key : keys) lines.push_back(LineOf(key));
        return lines;
    }

    // Every line of the record (identical records are one) goes.
    void RemoveRecord(const std::string& key) {
        if (live_.erase(key) == 0) return;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (keys_[i] != key || IsMarkedDeleted(lines_[i])) continue;
            if (const auto day = ParseReminderKey(KeyOf(lines_[i]))) --recordsOfDay_[day->date];
            DeleteMark(lines_, i);
        }
        changed_ = true;
    }

    // Adds the record unless it is here already; false when its day is full.
    bool AddRecord(const std::string& line) {
        const std::string key = LinkKey(line);
        if (IsLive(key)) return true;
        const auto record = ParseReminder(line);
        if (!record) return false;
        if (recordsOfDay_[record->date] >= kMaxRecordsPerDay) return false;
        ++recordsOfDay_[record->date];
        lines_.push_back(std::to_string(record->date) + "/" + kSequenceCharacters[0] + "=" +
                         std::string(ValueOf(line)));
        keys_.push_back(key);
        live_.emplace(key, lines_.back());
        changed_ = true;
        return true;
    }

    // The lines of the records no link names.
    std::vector<std::string> UnlinkedLines() const {
        std::vector<std::string> lines;
        for (const auto& [key, line] : live_) {
            if (!links_.contains(key) && ParseReminder(line)) lines.push_back(line);
        }
        return lines;
    }

    const SyncLinks& Links() const { return links_; }

    void SetLink(const std::string& key, SyncLink link) {
        const auto found = links_.find(key);
        if (found != links_.end()) {
            if (found->second == link) return;
            Unindex(key, found->second);
        }
        Index(key, link);
        links_[key] = std::move(link);
        changed_ = true;
    }

    void DropLink(const std::string& key) {
        const auto found = links_.find(key);
        if (found == links_.end()) return;
        Unindex(key, found->second);
        links_.erase(found);
        changed_ = true;
    }

    void MarkSynced(const std::string& key) {
        const auto found = links_.find(key);
        if (found == links_.end() || found->second.state == LinkState::kSynced) return;
        found->second.state = LinkState::kSynced;
        changed_ = true;
    }

    void Write() {
        if (changed_) WriteRemindersAndLinks(lines_, links_, settings_);
        changed_ = false;
    }

private:
    using EventKey = std::pair<std::string, std::string>;  // calendar id, uid

    void Index(const std::string& key, const SyncLink& link) {
        byEvent_.emplace(EventKey{link.calendarId, link.uid}, key);
    }

    void Unindex(const std::string& key, const SyncLink& link) {
        const auto [from, to] = byEvent_.equal_range({link.calendarId, link.uid});
        for (auto entry = from; entry != to; ++entry) {
            if (entry->second == key) {
                byEvent_.erase(entry);
                return;
            }
        }
    }

    IniFile& settings_;
    ReminderLines lines_;
    std::vector<std::string> keys_;            // the LinkKey of each line
    std::map<std::string, std::string> live_;  // the records here, by LinkKey
    SyncLinks links_;
    std::multimap<EventKey, std::string> byEvent_;  // link keys by event
    std::map<int, int> recordsOfDay_;               // lines here by date
    bool changed_ = false;
};

// A UID for a record going up for the first time: the export's UID of the
// record, with a number added where that is taken already (by the same
// record before an edit, or by another calendar).
std::string NewUid(const std::string& line, const std::set<std::string>& taken) {
    const auto record = ParseReminder(line);
    const std::string uid = record ? RecordUid(*record) : "record@orvanto";
    if (!taken.contains(uid)) return uid;
    const std::string stem = uid.substr(0, uid.find('@'));
    const std::string domain = uid.substr(stem.size());
    for (int number = 2;; ++number) {
        const std::string numbered = stem + "-" + std::to_string(number) + domain;
        if (!taken.contains(numbered)) return numbered;
    }
}

// The records, links and sync state of one calendar, read under the
// settings lock, changed by one step of a pass and written before the lock
// is let go.
class LockedStep {
public:
    LockedStep(IniFile& settings, const std::string& calendarId)
        : lock_(settings.FileName()),
          statePath_(SyncStatePath(settings.FileName())),
          state_(ReadSyncState(statePath_)),
          local(settings),
          calendar(state_.calendars[calendarId]) {}

    void StateChanged() { stateChanged_ = true; }

    // The records and links first, then the state: a kill between them is
    // mended by the next pass, which reads the same changes again.
    void Commit() {
        local.Write();
        if (stateChanged_) WriteSyncState(statePath_, state_);
        stateChanged_ = false;
    }

    const SyncState& AllCalendars() const { return state_; }

private:
    SettingsLock lock_;
    std::string statePath_;
    SyncState state_;
    bool stateChanged_ = false;

public:
    LocalRecords local;
    CalendarSyncState& calendar;
};

// The UIDs in use by any link or any synced event.
std::set<std::string> TakenUids(const LockedStep& step) {
    std::set<std::string> taken;
    for (const auto& [key, link] : step.local.Links()) taken.insert(link.uid);
    for (const auto& [id, calendar] : step.AllCalendars().calendars)
        for (const auto& [href, event] : calendar.events) taken.insert(event.uid);
    return taken;
}

class CalendarPass {
public:
    CalendarPass(IniFile& settings, const CalendarEntry& calendar, SyncServer& server, int today,
                 CalendarSyncOutcome& outcome)
        : settings_(settings), calendar_(calendar), server_(server), today_(today), outcome_(outcome) {}

    void Run() {
        const CalendarSyncState known =
            ReadSyncState(SyncStatePath(settings_.FileName())).calendars[calendar_.id];
        knownToken_ = known.token;
        const RemoteChanges changes = server_.ChangesSince(known.token);
        std::vector<std::string> removed = changes.removed;
        std::vector<std::string> wanted;
        std::set<std::string> listed;
        for (const RemoteMember& member : changes.changed) {
            listed.insert(member.href);
            const auto event = known.events.find(member.href);
            if (event == known.events.end() || member.etag.empty() || event->second.etag != member.etag)
                wanted.push_back(member.href);
        }
        if (changes.fullListing) {
            for (const auto& [href, event] : known.events)
                if (!listed.contains(href)) removed.push_back(href);
        } else {
            // An event written here after the token must be among the changes
            // since it; when it is not, another client deleted it meanwhile.
            const std::set<std::string> named(removed.begin(), removed.end());
            for (const auto& [href, event] : known.events)
                if (event.writtenAfterToken && !listed.contains(href) && !named.contains(href))
                    removed.push_back(href);
        }
        ApplyRemote(FetchInBatches(wanted), removed, changes.newToken);
        for (int round = 0; round < kUploadRounds; ++round) {
            if (!UploadRound()) break;
        }
    }

private:
    std::vector<RemoteBody> FetchInBatches(const std::vector<std::string>& hrefs) {
        std::vector<RemoteBody> bodies;
        for (std::size_t from = 0; from < hrefs.size(); from += kFetchBatchSize) {
            const std::size_t to = std::min(hrefs.size(), from + kFetchBatchSize);
            std::vector<RemoteBody> batch =
                server_.Fetch(std::vector<std::string>(hrefs.begin() + static_cast<std::ptrdiff_t>(from),
                                                       hrefs.begin() + static_cast<std::ptrdiff_t>(to)));
            for (RemoteBody& body : batch) bodies.push_back(std::move(body));
        }
        return bodies;
    }

    // The server's changes applied here in one write of the records and their
    // links, then the state (with the new token when one is given).
    void ApplyRemote(const std::vector<RemoteBody>& bodies, const std::vector<std::string>& removed,
                     const std::optional<std::string>& newToken) {
        if (bodies.empty() && removed.empty() && newToken && *newToken == knownToken_) return;
        LockedStep step(settings_, calendar_.id);
        for (const RemoteBody& body : bodies) ApplyRemoteEvent(step, body);
        for (const std::string& href : removed) ApplyRemoteRemoval(step, href);
        if (!bodies.empty() || !removed.empty()) step.StateChanged();
        if (newToken && *newToken != step.calendar.token) {
            step.calendar.token = *newToken;
            // Everything written so far was written before the new token.
            for (auto& [href, event] : step.calendar.events) event.writtenAfterToken = false;
            step.StateChanged();
        }
        step.Commit();
    }

    void AddLinkedRecords(LockedStep& step, const std::vector<std::string>& records, const std::string& uid) {
        for (const std::string& line : records) {
            if (!step.local.AddRecord(line)) {
                outcome_.conflicts.push_back(EventName(line) +
                                             ": no room on that day (36 records), not shown here");
                continue;
            }
            step.local.SetLink(LinkKey(line), SyncLink{calendar_.id, LinkState::kSynced, uid});
        }
    }

    void ApplyRemoteEvent(LockedStep& step, const RemoteBody& body) {
        std::string uid = FirstEventUid(body.icalendar);
        if (uid.empty()) uid = body.href;
        const std::vector<std::string> records = RecordsOfEvent(body.icalendar, today_);
        if (AdoptOwnWrite(step, body, uid, records)) return;
        // The same event under another href (moved on the server) is this one now.
        std::erase_if(step.calendar.events,
                      [&](const auto& entry) { return entry.second.uid == uid && entry.first != body.href; });
        const LocalRecords::Event local = step.local.EventOf(calendar_.id, uid);
        const std::vector<std::string> here = step.local.LinesOf(local.liveKeys);
        const auto known = step.calendar.events.find(body.href);
        if (local.edited && !local.liveKeys.empty() && known != step.calendar.events.end() &&
            SameRecords(known->second.base, records)) {
            // The server's change left the records as they were (a property
            // they do not show, or only its ETag): the edit made here is
            // written onto the new copy, with no conflict.
            known->second.etag = body.etag;
            known->second.text = body.icalendar;
            return;
        }
        if (local.edited && !local.liveKeys.empty()) {
            if (SameRecords(here, records)) {
                // The server holds what would have been uploaded: no conflict.
                for (const std::string& key : local.liveKeys) step.local.MarkSynced(key);
            } else {
                // Changed on both sides: the server's version keeps the event,
                // the version made here stands beside it as a copy.
                for (const std::string& key : local.liveKeys) {
                    const std::string line = step.local.LineOf(key);
                    step.local.RemoveRecord(key);
                    step.local.DropLink(key);
                    step.local.AddRecord(ConflictCopy(line));
                }
                for (const std::string& key : local.orphanKeys) step.local.DropLink(key);
                AddLinkedRecords(step, records, uid);
                ++outcome_.counts.conflicts;
                outcome_.conflicts.push_back(
                    EventName(here.front()) +
                    ": changed here and on the server; the version made here is kept as a copy");
            }
        } else {
            // Not changed here, or deleted here while changed there (the
            // change wins): the server's version comes in.
            if (!SameRecords(here, records) || !local.orphanKeys.empty()) ++outcome_.counts.downloaded;
            for (const std::string& key : local.liveKeys) {
                step.local.RemoveRecord(key);
                step.local.DropLink(key);
            }
            for (const std::string& key : local.orphanKeys) step.local.DropLink(key);
            AddLinkedRecords(step, records, uid);
        }
        step.calendar.events[body.href] = SyncedEvent{body.href, uid, body.etag, body.icalendar, records};
    }

    // The event as this program wrote it in a pass that did not live to
    // hear the answer: noted as synced with what it was written from; an
    // edit made since stays to go up.
    bool AdoptOwnWrite(LockedStep& step, const RemoteBody& body, const std::string& uid,
                       const std::vector<std::string>& records) {
        const auto sent = step.calendar.sent.find(body.href);
        if (sent == step.calendar.sent.end()) return false;
        const SentWrite write = sent->second;
        step.calendar.sent.erase(sent);
        if (!SameRecords(RecordsOfEvent(write.text, today_), records)) return false;
        const std::set<std::string> written = IdentitiesOf(write.lines);
        for (const std::string& key : step.local.EventOf(calendar_.id, uid).liveKeys) {
            if (written.contains(RecordIdentity(step.local.LineOf(key)))) step.local.MarkSynced(key);
        }
        step.calendar.events[body.href] = SyncedEvent{body.href, uid, body.etag, body.icalendar, write.lines};
        return true;
    }

    void ApplyRemoteRemoval(LockedStep& step, const std::string& href) {
        // A creation of a pass that did not hear its answer, deleted since by
        // another client, is a removal of the record's event too.
        std::string uid;
        if (const auto sent = step.calendar.sent.find(href); sent != step.calendar.sent.end()) {
            uid = FirstEventUid(sent->second.text);
            step.calendar.sent.erase(sent);
        }
        const auto event = step.calendar.events.find(href);
        if (event != step.calendar.events.end()) uid = event->second.uid;
        if (uid.empty()) return;
        const LocalRecords::Event local = step.local.EventOf(calendar_.id, uid);
        if (local.edited && !local.liveKeys.empty()) {
            // Deleted there, edited here: the edit stays and goes up again as
            // a new event under the same UID.
            ++outcome_.counts.conflicts;
            outcome_.conflicts.push_back(EventName(step.local.LineOf(local.liveKeys.front())) +
                                         ": deleted on the server and changed here; kept as changed here");
            for (const std::string& key : local.orphanKeys) step.local.DropLink(key);
        } else {
            if (!local.liveKeys.empty()) ++outcome_.counts.deleted;
            for (const std::string& key : local.liveKeys) step.local.RemoveRecord(key);
            for (const std::string& key : local.liveKeys) step.local.DropLink(key);
            for (const std::string& key : local.orphanKeys) step.local.DropLink(key);
        }
        step.calendar.events.erase(href);
    }

    enum class TaskKind { kCreate, kUpdate, kRemove };

    struct Task {
        TaskKind kind;
        std::string href;
        std::string uid;
        std::string etag;
        std::string text;
        std::vector<std::string> keys;   // the links it settles
        std::vector<std::string> lines;  // the records it uploads
    };

    bool UploadsNewRecords() const {
        return calendar_.kind == CalendarKind::kCalDav && DefaultCalendarId(settings_) == calendar_.id;
    }

    // What this calendar owes the server, planned under the lock; the links
    // of records going up for the first time are written before any request.
    std::vector<Task> PlanUploads() {
        LockedStep step(settings_, calendar_.id);
        std::vector<Task> tasks;
        // Writes noted by an earlier pass that its listing did not find never
        // reached the server; they are planned again below where still due.
        if (!step.calendar.sent.empty()) {
            step.calendar.sent.clear();
            step.StateChanged();
        }
        if (UploadsNewRecords()) {
            std::set<std::string> taken = TakenUids(step);
            for (const std::string& line : step.local.UnlinkedLines()) {
                const std::string uid = NewUid(line, taken);
                taken.insert(uid);
                step.local.SetLink(LinkKey(line), SyncLink{calendar_.id, LinkState::kNew, uid});
            }
        }
        for (auto& [href, event] : step.calendar.events) {
            const LocalRecords::Event local = step.local.EventOf(calendar_.id, event.uid);
            if (local.liveKeys.empty()) {
                if (!local.orphanKeys.empty())
                    tasks.push_back(
                        {TaskKind::kRemove, href, event.uid, event.etag, "", local.orphanKeys, {}});
                continue;
            }
            const std::vector<std::string> here = step.local.LinesOf(local.liveKeys);
            if (SameRecords(here, event.base)) {
                for (const std::string& key : local.liveKeys) step.local.MarkSynced(key);
                continue;
            }
            if (!local.edited) {
                // A consumed alarm moved the record on: nothing goes up, and
                // an edit made later is measured from where it now stands.
                event.base = here;
                step.StateChanged();
                continue;
            }
            tasks.push_back({TaskKind::kUpdate, href, event.uid, event.etag, EditText(event, here),
                             local.liveKeys, here});
        }
        PlanCreates(step, tasks);
        step.Commit();
        return tasks;
    }

    // The kept copy with the edit: the record that changed against the one it
    // was (for an event shown as several records, the first that differs).
    static std::string EditText(const SyncedEvent& event, const std::vector<std::string>& here) {
        const std::set<std::string> hereIds = IdentitiesOf(here);
        const std::set<std::string> baseIds = IdentitiesOf(event.base);
        std::string edited = here.front();
        for (const std::string& line : here)
            if (!baseIds.contains(RecordIdentity(line))) {
                edited = line;
                break;
            }
        if (event.base.empty() || event.text.empty()) return EventOfRecord(edited, event.uid);
        std::string base = event.base.front();
        for (const std::string& line : event.base)
            if (!hereIds.contains(RecordIdentity(line))) {
                base = line;
                break;
            }
        return EditedEvent(event.text, base, edited, event.uid);
    }

    // Links of this calendar whose event the server does not have yet: one
    // new event per record (a second record under the same UID gets one of
    // its own).
    void PlanCreates(LockedStep& step, std::vector<Task>& tasks) {
        std::set<std::string> onServer;
        for (const auto& [href, event] : step.calendar.events) onServer.insert(event.uid);
        std::map<std::string, std::vector<std::string>> pending;  // uid -> keys
        for (const auto& [key, link] : step.local.Links()) {
            if (link.calendarId == calendar_.id && !onServer.contains(link.uid))
                pending[link.uid].push_back(key);
        }
        std::set<std::string> taken = TakenUids(step);
        for (const auto& [uid, keys] : pending) {
            bool first = true;
            for (const std::string& key : keys) {
                if (!step.local.IsLive(key)) {
                    step.local.DropLink(key);  // never reached the server
                    continue;
                }
                const std::string line = step.local.LineOf(key);
                std::string eventUid = uid;
                if (!first) {
                    eventUid = NewUid(line, taken);
                    taken.insert(eventUid);
                    step.local.SetLink(key, SyncLink{calendar_.id, LinkState::kNew, eventUid});
                }
                first = false;
                tasks.push_back({TaskKind::kCreate,
                                 server_.HrefFor(eventUid),
                                 eventUid,
                                 "",
                                 EventOfRecord(line, eventUid),
                                 {key},
                                 {line}});
            }
        }
    }

    // One round of uploads, in batches; false when there was nothing to
    // upload.
    bool UploadRound() {
        const std::vector<Task> tasks = PlanUploads();
        for (std::size_t from = 0; from < tasks.size(); from += kUploadBatchSize) {
            const std::size_t to = std::min(tasks.size(), from + kUploadBatchSize);
            UploadBatch(std::vector<Task>(tasks.begin() + static_cast<std::ptrdiff_t>(from),
                                          tasks.begin() + static_cast<std::ptrdiff_t>(to)));
        }
        return !tasks.empty();
    }

    struct Written {
        const Task* task;
        std::string etag;
    };

    // The writes of a batch, noted before they are sent and noted as done
    // together afterwards (also when a server fault stops the batch). A kill
    // in between is mended by the next pass, which finds these events in its
    // listing and knows them as its own.
    void UploadBatch(const std::vector<Task>& batch) {
        NoteSent(batch);
        std::vector<Written> written;
        std::vector<const Task*> refused;
        try {
            for (const Task& task : batch) {
                const WriteOutcome outcome = Write(task);
                const bool gone = task.kind == TaskKind::kRemove && outcome.result == WriteResult::kNotFound;
                if (outcome.result == WriteResult::kDone || gone) {
                    written.push_back({&task, outcome.etag});
                } else {
                    refused.push_back(&task);
                }
            }
        } catch (const ESyncError&) {
            NoteWritten(written);
            throw;
        }
        NoteWritten(written);
        for (const Task* task : refused) RefetchAfterRefusal(*task);
    }

    WriteOutcome Write(const Task& task) {
        switch (task.kind) {
        case TaskKind::kCreate:
            return server_.Create(task.href, task.text);
        case TaskKind::kUpdate:
            return server_.Update(task.href, task.etag, task.text);
        case TaskKind::kRemove:
            break;
        }
        return server_.Remove(task.href, task.etag);
    }

    void NoteSent(const std::vector<Task>& batch) {
        LockedStep step(settings_, calendar_.id);
        for (const Task& task : batch) {
            if (task.kind == TaskKind::kRemove) continue;
            step.calendar.sent[task.href] = SentWrite{task.text, task.lines};
            step.StateChanged();
        }
        step.Commit();
    }

    void ForgetSent(const Task& task) {
        LockedStep step(settings_, calendar_.id);
        if (step.calendar.sent.erase(task.href) > 0) step.StateChanged();
        step.Commit();
    }

    void NoteWritten(std::vector<Written> written) {
        if (written.empty()) return;
        std::vector<std::string> texts;
        for (Written& write : written) {
            texts.push_back(write.task->text);
            if (write.task->kind == TaskKind::kRemove || !write.etag.empty()) continue;
            // The server did not say its new ETag: it is read back.
            const std::vector<RemoteBody> bodies = server_.Fetch({write.task->href});
            if (bodies.empty()) continue;
            write.etag = bodies.front().etag;
            texts.back() = bodies.front().icalendar;
        }
        LockedStep step(settings_, calendar_.id);
        for (std::size_t i = 0; i < written.size(); ++i) {
            const Task& task = *written[i].task;
            step.calendar.sent.erase(task.href);
            if (task.kind == TaskKind::kRemove) {
                step.calendar.events.erase(task.href);
                for (const std::string& key : task.keys) step.local.DropLink(key);
                ++outcome_.counts.deleted;
                continue;
            }
            step.calendar.events[task.href] =
                SyncedEvent{task.href, task.uid, written[i].etag, texts[i], task.lines, true};
            for (const std::string& key : task.keys) step.local.MarkSynced(key);
            ++outcome_.counts.uploaded;
        }
        step.StateChanged();
        step.Commit();
    }

    // A write refused because the server's member is not as this pass
    // thought: it is read again and applied as a change of the server's
    // (an edit here then meets it as a conflict; nothing made here is lost).
    void RefetchAfterRefusal(const Task& task) {
        ForgetSent(task);
        const std::vector<RemoteBody> bodies = server_.Fetch({task.href});
        if (bodies.empty()) {
            if (task.kind != TaskKind::kCreate) ApplyRemote({}, {task.href}, std::nullopt);
            return;
        }
        if (task.kind == TaskKind::kCreate &&
            !SameRecords(RecordsOfEvent(bodies.front().icalendar, today_), task.lines)) {
            // Another event holds the href (one made from an identical record
            // elsewhere and changed since): both are kept, this record under
            // a UID of its own.
            LockedStep step(settings_, calendar_.id);
            const std::string fresh = NewUid(task.lines.front(), TakenUids(step));
            for (const std::string& key : task.keys)
                step.local.SetLink(key, SyncLink{calendar_.id, LinkState::kNew, fresh});
            step.Commit();
        }
        ApplyRemote(bodies, {}, std::nullopt);
    }

    IniFile& settings_;
    const CalendarEntry& calendar_;
    SyncServer& server_;
    int today_;
    CalendarSyncOutcome& outcome_;
    std::string knownToken_;  // the token the listing of this pass was asked from
};

CalendarSyncOutcome OutcomeFor(const CalendarEntry& calendar) {
    CalendarSyncOutcome outcome;
    outcome.calendarId = calendar.id;
    outcome.url = calendar.url;
    return outcome;
}

}  // namespace

std::string SyncStatePath(const std::string& settingsPath) { return settingsPath + ".sync"; }

CalendarSyncOutcome SyncCalendar(IniFile& settings, const CalendarEntry& calendar, SyncServer& server,
                                 int today) {
    CalendarSyncOutcome outcome = OutcomeFor(calendar);
    const int requestsBefore = server.RequestCount();
    if (calendar.kind != CalendarKind::kCalDav) {
        outcome.error = "A subscription is read from its feed, not synced.";
        return outcome;
    }
    try {
        CalendarPass(settings, calendar, server, today, outcome).Run();
        outcome.ok = true;
    } catch (const ESyncError& error) {
        outcome.error = error.what();
    } catch (const EIniFileError& error) {
        outcome.error = error.what();
    }
    outcome.requests = server.RequestCount() - requestsBefore;
    return outcome;
}

CalendarSyncOutcome RefreshSubscription(IniFile& settings, const CalendarEntry& calendar,
                                        const FeedFetch& feed, int today) {
    CalendarSyncOutcome outcome = OutcomeFor(calendar);
    outcome.ok = true;
    if (feed.notModified) return outcome;
    try {
        LockedStep step(settings, calendar.id);
        std::set<std::string> inFeed;
        for (const auto& [uid, text] : EventsByUid(feed.body)) {
            inFeed.insert(uid);
            const auto known = step.calendar.events.find(uid);
            if (known != step.calendar.events.end() && known->second.text == text) continue;
            const std::vector<std::string> records = ShownAs(RecordsOfEvent(text, today), calendar.showAs);
            const LocalRecords::Event local = step.local.EventOf(calendar.id, uid);
            if (!(local.edited && !local.liveKeys.empty())) {
                // Records changed here stay as they are; the others follow the feed.
                for (const std::string& key : local.liveKeys) step.local.RemoveRecord(key);
                for (const std::string& key : local.liveKeys) step.local.DropLink(key);
                for (const std::string& key : local.orphanKeys) step.local.DropLink(key);
                for (const std::string& line : records) {
                    if (step.local.AddRecord(line))
                        step.local.SetLink(LinkKey(line), SyncLink{calendar.id, LinkState::kSynced, uid});
                }
                ++outcome.counts.downloaded;
            }
            step.calendar.events[uid] = SyncedEvent{uid, uid, "", text, records};
        }
        for (auto event = step.calendar.events.begin(); event != step.calendar.events.end();) {
            if (inFeed.contains(event->first)) {
                ++event;
                continue;
            }
            const LocalRecords::Event local = step.local.EventOf(calendar.id, event->second.uid);
            for (const std::string& key : local.liveKeys) {
                const auto link = step.local.Links().find(key);
                if (link == step.local.Links().end() || link->second.state == LinkState::kSynced)
                    step.local.RemoveRecord(key);
            }
            if (!local.liveKeys.empty()) ++outcome.counts.deleted;
            for (const std::string& key : local.liveKeys) step.local.DropLink(key);
            for (const std::string& key : local.orphanKeys) step.local.DropLink(key);
            event = step.calendar.events.erase(event);
        }
        step.calendar.feedEtag = feed.etag;
        step.calendar.feedLastModified = feed.lastModified;
        step.StateChanged();
        step.Commit();
    } catch (const EIniFileError& error) {
        outcome.ok = false;
        outcome.error = error.what();
    }
    return outcome;
}

std::pair<std::string, std::string> FeedValidators(const IniFile& settings, const CalendarEntry& calendar) {
    const SyncState state = ReadSyncState(SyncStatePath(settings.FileName()));
    const auto found = state.calendars.find(calendar.id);
    if (found == state.calendars.end()) return {};
    return {found->second.feedEtag, found->second.feedLastModified};
}

void ForgetCalendar(IniFile& settings, const CalendarEntry& calendar) {
    const SettingsLock lock(settings.FileName());
    LocalRecords local(settings);
    std::vector<std::pair<std::string, SyncLink>> links(local.Links().begin(), local.Links().end());
    for (const auto& [key, link] : links) {
        if (link.calendarId != calendar.id) continue;
        if (link.state == LinkState::kSynced && local.IsLive(key)) local.RemoveRecord(key);
        local.DropLink(key);
    }
    local.Write();
    const std::string statePath = SyncStatePath(settings.FileName());
    SyncState state = ReadSyncState(statePath);
    if (state.calendars.erase(calendar.id) > 0) WriteSyncState(statePath, state);
}

std::vector<CalendarSyncOutcome> SyncAllCalendars(IniFile& settings, const SyncConnections& connections,
                                                  int today) {
    std::vector<CalendarSyncOutcome> outcomes;
    for (const CalendarEntry& calendar : ReadCalendars(settings)) {
        CalendarSyncOutcome outcome = OutcomeFor(calendar);
        try {
            if (calendar.kind == CalendarKind::kSubscription) {
                if (!connections.fetchFeed) throw ESyncError("No way to fetch the feed.");
                const auto [etag, lastModified] = FeedValidators(settings, calendar);
                outcome = RefreshSubscription(settings, calendar,
                                              connections.fetchFeed(calendar, etag, lastModified), today);
            } else {
                std::unique_ptr<SyncServer> server =
                    connections.openServer ? connections.openServer(calendar) : nullptr;
                if (!server) throw ESyncError("No connection to the calendar.");
                outcome = SyncCalendar(settings, calendar, *server, today);
            }
        } catch (const ESyncError& error) {
            outcome.ok = false;
            outcome.error = error.what();
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

}  // namespace orvanto
