// Two devices and another client change a calendar in memory at random,
// with passes stopped at random requests, and converge.
#include "sync/tests/random_world.h"

namespace orvanto {
namespace {

using sync_test::Fault;

// Plays the same shared calendar against one in-memory collection. The devices and the other
// client all act on the same server_ object, and faults are set on it directly.
class MemoryCalendar : public sync_test::SharedCalendar {
public:
    SyncServer& Server() override { return server_; }
    // Reads the member texts straight from the collection, without going through a sync request.
    std::map<std::string, std::string> Members() override {
        std::map<std::string, std::string> members;
        for (const auto& [href, member] : server_.members) members[href] = member.text;
        return members;
    }
    void Put(const std::string& href, const std::string& text) override { server_.Put(href, text); }
    void Delete(const std::string& href) override { server_.Delete(href); }
    // For example, "a" becomes "/cal/a.ics".
    std::string HrefOfName(const std::string& name) const override { return "/cal/" + name + ".ics"; }
    void FailAfter(int requests, Fault fault) override { server_.FailAfter(requests, fault); }
    void Heal() override { server_.Heal(); }
    int RequestCount() const override { return server_.RequestCount(); }

private:
    test::MemoryCalDavCollection server_;
};

TEST(SyncConvergenceTest, TwoDevicesAndAnotherClientConvergeThroughRandomChangesAndKills) {
    MemoryCalendar calendar;
    sync_test::RandomWorld(calendar).Run();
}

}  // namespace
}  // namespace orvanto
