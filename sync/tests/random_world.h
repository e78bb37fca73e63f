// Two devices and another client change one calendar at random, with passes
// stopped at random requests; after a last pass of each device the server
// and both devices hold the same events, every change that was not undone
// by a later one is there, and nothing is there twice. The calendar is a
// collection in memory or one on a real server.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "sync/sync_pass.h"
#include "sync/tests/sync_test_support.h"

namespace orvanto::sync_test {

using Fault = test::MemoryCalDavCollection::Fault;

// The calendar the world changes: the server the devices sync with (with
// faults on request) and the other client's view and writes.
class SharedCalendar {
public:
    virtual ~SharedCalendar() = default;
    virtual SyncServer& Server() = 0;
    // Every event as the server holds it, by href.
    virtual std::map<std::string, std::string> Members() = 0;
    virtual void Put(const std::string& href, const std::string& text) = 0;
    virtual void Delete(const std::string& href) = 0;
    // Where the other client puts a new event of this name.
    virtual std::string HrefOfName(const std::string& name) const = 0;
    // A fault at the device's request after `requests` more, until Heal.
    virtual void FailAfter(int requests, Fault fault) = 0;
    virtual void Heal() = 0;
    virtual int RequestCount() const = 0;
};

inline constexpr int kRounds = 200;
inline constexpr unsigned kSeed = 20261213;
inline const std::string kCopyMark = " (conflict copy)";

// A text without the conflict marks it gathered: the change it stands for.
inline std::string ChangeOf(std::string text) {
    while (text.ends_with(kCopyMark)) text.resize(text.size() - kCopyMark.size());
    return text;
}

inline std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

inline std::string ForeignEvent(const std::string& uid, const std::string& summary, int dayOffset) {
    const CivilDate date = DateFromDayNumber(kToday + dayOffset);
    char start[16];
    std::snprintf(start, sizeof start, "%04d%02d%02d", date.year, date.month, date.day);
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:" + start + "\r\nSUMMARY:" + summary +
           "\r\nDESCRIPTION:Written by another client\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

class RandomWorld {
public:
    explicit RandomWorld(SharedCalendar& calendar, int rounds = kRounds)
        : random_(kSeed), calendar_(calendar), rounds_(rounds) {}

    void Run() {
        for (int round = 0; round < rounds_; ++round) Round(round);
        SettleAndCheck();
    }

    void Round(int round) {
        const std::string text = "change " + std::to_string(round);
        switch (Pick(10)) {
        case 0:
        case 1:
            AddOn(AnyDevice(), text);
            break;
        case 2:
            EditOn(AnyDevice(), text);
            break;
        case 3:
            DeleteOn(AnyDevice());
            break;
        case 4:
            ConsumeOn(AnyDevice());
            break;
        case 5:
            OtherClientChanges(text);
            break;
        default:
            SyncWithFaults(AnyDevice());
            break;
        }
    }

    void SettleAndCheck() {
        calendar_.Heal();
        for (int i = 0; i < 2; ++i) {
            for (Device* device : {&phone_, &laptop_}) {
                const CalendarSyncOutcome outcome = device->Sync();
                ASSERT_TRUE(outcome.ok) << outcome.error;
                conflicts_ += outcome.counts.conflicts;
            }
        }
        const std::vector<std::string> onServer = sync_test::Summaries(calendar_.Members());
        std::vector<std::string> changes;
        for (const std::string& summary : onServer) changes.push_back(ChangeOf(summary));
        changes = Sorted(changes);
        const std::vector<std::string> expected(expected_.begin(), expected_.end());
        std::vector<std::string> lost, resurrected, twice;
        std::set_difference(expected.begin(), expected.end(), changes.begin(), changes.end(),
                            std::back_inserter(lost));
        std::set_difference(changes.begin(), changes.end(), expected.begin(), expected.end(),
                            std::back_inserter(resurrected));
        for (std::size_t i = 1; i < changes.size(); ++i)
            if (changes[i] == changes[i - 1]) twice.push_back(changes[i]);
        EXPECT_EQ(lost, std::vector<std::string>{}) << "changes lost";
        // A change undone by another client may come back only where a pass
        // that carried it died not knowing whether the server took it: the
        // change is then kept rather than risked.
        std::vector<std::string> undoubted;
        for (const std::string& change : resurrected)
            if (!inDoubt_.contains(change)) undoubted.push_back(change);
        EXPECT_EQ(undoubted, std::vector<std::string>{}) << "changes undone that came back";
        EXPECT_EQ(twice, std::vector<std::string>{}) << "changes there twice";
        for (Device* device : {&phone_, &laptop_}) {
            const std::vector<std::string> here = Sorted(device->Texts());
            std::vector<std::string> missing, extra;
            std::set_difference(onServer.begin(), onServer.end(), here.begin(), here.end(),
                                std::back_inserter(missing));
            std::set_difference(here.begin(), here.end(), onServer.begin(), onServer.end(),
                                std::back_inserter(extra));
            EXPECT_EQ(missing, std::vector<std::string>{}) << "on the server, not on " << device->Name();
            EXPECT_EQ(extra, std::vector<std::string>{}) << "on " << device->Name() << ", not on the server";
        }
        std::printf(
            "[ figures  ] %d rounds: %zu events, %d passes (%d stopped), %d conflicts, %zu undone changes "
            "kept "
            "after a stopped pass, %d requests\n",
            rounds_, onServer.size(), passes_, stopped_, conflicts_, resurrected.size(),
            calendar_.RequestCount());
    }

private:
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    Device& AnyDevice() { return Pick(2) == 0 ? phone_ : laptop_; }

    std::optional<std::string> AnyRecord(Device& device, bool weeklyOnly = false) {
        std::vector<std::string> lines;
        for (const std::string& line : device.Records()) {
            const auto record = ParseReminder(line);
            if (record && (!weeklyOnly || record->code == "11012")) lines.push_back(line);
        }
        if (lines.empty()) return std::nullopt;
        return lines[static_cast<std::size_t>(Pick(static_cast<int>(lines.size())))];
    }

    void AddOn(Device& device, const std::string& text) {
        static const char* const kCodes[] = {"10000", "11012", "11010"};
        static const char* const kTimes[] = {"9999", "0800", "1730"};
        device.Add(At(kToday + 1 + Pick(60),
                      std::string(kCodes[Pick(3)]) + ",0," + kTimes[Pick(3)] + ",00000000," + text));
        expected_.insert(text);
    }

    void EditOn(Device& device, const std::string& text) {
        const auto line = AnyRecord(device);
        if (!line) return;
        const auto record = ParseReminder(*line);
        ReminderRecord edited = *record;
        edited.text = text;
        if (Pick(2) == 0) edited.date = kToday + 1 + Pick(60);
        device.Edit(*line, FormatReminderLine(edited));
        expected_.erase(ChangeOf(record->text));
        expected_.insert(text);
    }

    void DeleteOn(Device& device) {
        const auto line = AnyRecord(device);
        if (!line) return;
        device.Delete(*line);
        expected_.erase(ChangeOf(ParseReminder(*line)->text));
    }

    // An answered alarm of a weekly reminder: it moves to next week.
    void ConsumeOn(Device& device) {
        const auto line = AnyRecord(device, true);
        if (!line) return;
        ReminderRecord next = *ParseReminder(*line);
        next.date += 7;
        device.Consume(*line, FormatReminderLine(next));
    }

    void OtherClientChanges(const std::string& text) {
        const std::map<std::string, std::string> members = calendar_.Members();
        const int what = members.empty() ? 0 : Pick(3);
        if (what == 0) {
            const std::string name = "other-" + std::to_string(++otherEvents_);
            calendar_.Put(calendar_.HrefOfName(name), ForeignEvent(name + "@x", text, 1 + Pick(60)));
            expected_.insert(text);
            return;
        }
        auto member = members.begin();
        std::advance(member, Pick(static_cast<int>(members.size())));
        const std::string href = member->first;
        const std::string old = sync_test::Summaries({*member}).front();
        expected_.erase(ChangeOf(old));
        if (what == 1) {
            calendar_.Delete(href);
            return;
        }
        std::string body = member->second;
        const std::size_t at = body.find("\nSUMMARY:") + 9;
        body.replace(at, body.find('\r', at) - at, text);
        calendar_.Put(href, body);
        expected_.insert(text);
    }

    // The changes the device has to upload: new or edited records.
    void NoteChangesInFlight(Device& device) {
        const SyncLinks links = device.Links();
        for (const std::string& line : device.Records()) {
            const auto link = links.find(LinkKey(line));
            if (link == links.end() || link->second.state != LinkState::kSynced)
                inDoubt_.insert(ChangeOf(ParseReminder(line)->text));
        }
    }

    // A pass, now and then stopped at a random request.
    void SyncWithFaults(Device& device) {
        ++passes_;
        if (Pick(2) == 0) {
            NoteChangesInFlight(device);
            static const Fault kFaults[] = {Fault::kFail, Fault::kKillBefore, Fault::kKillAfterAnswer};
            const int after = Pick(5);
            calendar_.FailAfter(after, kFaults[Pick(3)]);
        }
        try {
            const CalendarSyncOutcome outcome = device.Sync();
            if (!outcome.ok) ++stopped_;
            conflicts_ += outcome.counts.conflicts;
        } catch (const test::SimulatedKill&) {
            ++stopped_;
        }
        calendar_.Heal();
    }

    sync_test::ZoneScope zone_{"Europe/Madrid"};
    std::mt19937 random_;
    SharedCalendar& calendar_;
    int rounds_;
    Device phone_{calendar_.Server(), "phone"};
    Device laptop_{calendar_.Server(), "laptop"};
    std::set<std::string> expected_;
    std::set<std::string> inDoubt_;  // changes in flight in a pass that was stopped
    int otherEvents_ = 0;
    int passes_ = 0;
    int stopped_ = 0;
    int conflicts_ = 0;
};

}  // namespace orvanto::sync_test
