// A calendar collection kept in memory, served through the SyncServer
// interface the way a CalDAV server answers: members by href with ETags, a
// sync token per change, conditional writes. Faults on request: a failure or
// a kill after a number of requests, refused writes (412), a refused token.
// Several devices may share one collection; an independent writer changes it
// directly (Put, Delete) without counting requests.
#pragma once

#include <cctype>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sync/sync_server.h"

namespace orvanto::test {

// The process killed in the middle of a pass: not a server fault, so nothing
// in the pass catches it.
class SimulatedKill : public std::runtime_error {
public:
    SimulatedKill() : std::runtime_error("killed") {}
};

class MemoryCalDavCollection : public SyncServer {
public:
    struct Member {
        std::string etag;
        std::string text;
        long changedAt = 0;
    };

    // How a fault strikes: the request fails with ESyncError, or the pass is
    // killed before the request reaches the server, or after the server did
    // what it asked (its answer lost).
    enum class Fault { kFail, kKillBefore, kKillAfterAnswer };
    // The next writes answer 412 without writing.
    int refuseWrites = 0;
    // Sync tokens are refused: every listing is full.
    bool refuseTokens = false;
    // A member created and deleted after a token is not named among the
    // changes since it (the server never had it at that token), as some
    // servers answer.
    bool omitShortLivedMembers = false;
    // Runs once before the next write is carried out: another client's
    // change that comes between a pass's listing and its write.
    std::function<void()> beforeNextWrite;

    RemoteChanges ChangesSince(const std::string& token) override {
        Request();
        RemoteChanges changes;
        changes.newToken = "t" + std::to_string(counter_);
        const long since = TokenValue(token);
        if (since < 0 || refuseTokens) {
            changes.fullListing = true;
            for (const auto& [href, member] : members) changes.changed.push_back({href, member.etag});
            return Answer(changes);
        }
        for (const auto& [href, member] : members)
            if (member.changedAt > since) changes.changed.push_back({href, member.etag});
        for (const auto& [href, at] : removedAt_) {
            const bool bornAfterToken = createdAt_.contains(href) && createdAt_.at(href) > since;
            if (omitShortLivedMembers && bornAfterToken) continue;
            if (at > since && !members.contains(href)) changes.removed.push_back(href);
        }
        return Answer(changes);
    }

    std::vector<RemoteBody> Fetch(const std::vector<std::string>& hrefs) override {
        Request();
        ++fetches;
        std::vector<RemoteBody> bodies;
        for (const std::string& href : hrefs) {
            const auto member = members.find(href);
            if (member != members.end()) bodies.push_back({href, member->second.etag, member->second.text});
        }
        return Answer(bodies);
    }

    WriteOutcome Create(const std::string& href, const std::string& icalendar) override {
        Request();
        if (Refused() || members.contains(href)) return {WriteResult::kPreconditionFailed, ""};
        ++creates;
        return Answer(WriteOutcome{WriteResult::kDone, Put(href, icalendar)});
    }

    WriteOutcome Update(const std::string& href, const std::string& etag,
                        const std::string& icalendar) override {
        Request();
        const bool refused = Refused();
        const auto member = members.find(href);
        if (member == members.end()) return {WriteResult::kNotFound, ""};
        if (refused || member->second.etag != etag) return {WriteResult::kPreconditionFailed, ""};
        ++updates;
        return Answer(WriteOutcome{WriteResult::kDone, Put(href, icalendar)});
    }

    WriteOutcome Remove(const std::string& href, const std::string& etag) override {
        Request();
        const bool refused = Refused();
        const auto member = members.find(href);
        if (member == members.end()) return {WriteResult::kNotFound, ""};
        if (refused || member->second.etag != etag) return {WriteResult::kPreconditionFailed, ""};
        ++removes;
        Delete(href);
        return Answer(WriteOutcome{WriteResult::kDone, ""});
    }

    std::string HrefFor(const std::string& uid) const override {
        std::string name;
        for (const char c : uid) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
        return "/cal/" + name + ".ics";
    }

    int RequestCount() const override { return requests_; }

    // The independent writer: a member written or deleted on the server.
    std::string Put(const std::string& href, const std::string& text) {
        ++counter_;
        if (!members.contains(href)) createdAt_[href] = counter_;
        Member& member = members[href];
        member.etag = "\"e" + std::to_string(counter_) + "\"";
        member.text = text;
        member.changedAt = counter_;
        return member.etag;
    }

    void Delete(const std::string& href) {
        ++counter_;
        members.erase(href);
        removedAt_[href] = counter_;
    }

    // A fault at the request after `requests` more (counted from now), and
    // at every request after it; Heal ends it.
    void FailAfter(int requests, Fault fault) {
        faultAt_ = requests_ + requests;
        fault_ = fault;
    }
    void Heal() { faultAt_ = -1; }

    std::map<std::string, Member> members;
    int fetches = 0;
    int creates = 0;
    int updates = 0;
    int removes = 0;

private:
    bool Faulty() const { return faultAt_ >= 0 && requests_ >= faultAt_; }

    void Request() {
        if (Faulty() && fault_ == Fault::kFail) throw ESyncError("The server did not answer.");
        if (Faulty() && fault_ == Fault::kKillBefore) throw SimulatedKill();
        ++requests_;
    }

    // The answer of a request the server has carried out.
    template <typename T>
    T Answer(T answer) {
        if (faultAt_ >= 0 && requests_ - 1 >= faultAt_ && fault_ == Fault::kKillAfterAnswer)
            throw SimulatedKill();
        return answer;
    }

    bool Refused() {
        if (beforeNextWrite) std::exchange(beforeNextWrite, nullptr)();
        if (refuseWrites <= 0) return false;
        --refuseWrites;
        return true;
    }

    static long TokenValue(const std::string& token) {
        if (token.size() < 2 || token[0] != 't') return -1;
        try {
            return std::stol(token.substr(1));
        } catch (const std::exception&) {
            return -1;
        }
    }

    int requests_ = 0;
    int faultAt_ = -1;
    Fault fault_ = Fault::kFail;
    long counter_ = 0;
    std::map<std::string, long> removedAt_;
    std::map<std::string, long> createdAt_;
};

}  // namespace orvanto::test
