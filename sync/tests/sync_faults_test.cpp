// A pass stopped at every request it makes (a server fault, a kill before a
// request, a kill after the server carried a request out and before its
// answer arrived), followed by clean passes: nothing is lost, nothing is
// doubled.
#include <gtest/gtest.h>

#include <algorithm>

#include "sync/sync_pass.h"
#include "sync/tests/sync_test_support.h"

namespace orvanto {
namespace {

using sync_test::At;
using sync_test::Device;
using sync_test::kToday;
using sync_test::ServerSummaries;
using Fault = test::MemoryCalDavCollection::Fault;

std::string Event(const std::string& uid, const std::string& summary) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20261220\r\nSUMMARY:" + summary +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

// A device and a server that both have work for the next pass: on the device
// a new record, an edit and a deletion; on the server a new event, an edit
// and a deletion.
struct Scenario {
    sync_test::ZoneScope zone{"Europe/Madrid"};
    test::MemoryCalDavCollection server;
    Device phone{server, "phone"};

    Scenario() {
        for (const char* text : {"Bike repair", "Call mum"})
            phone.Add(At(kToday + 2, "10000,0,9999,00000000," + std::string(text)));
        server.Put("/cal/eye.ics", Event("eye@x", "Eye doctor"));
        server.Put("/cal/flowers.ics", Event("flowers@x", "Flowers"));
        phone.Sync();
        phone.Sync();

        phone.Add(At(kToday + 5, "11010,2,0800,00000000,Anniversary"));
        phone.Edit(*phone.Find("Bike repair"), At(kToday + 2, "10000,0,1700,00000000,Bike repair at 5"));
        phone.Delete(*phone.Find("Call mum"));
        server.Put("/cal/dinner.ics", Event("dinner@x", "Dinner"));
        server.Put("/cal/eye.ics", Event("eye@x", "Eye doctor moved"));
        server.Delete("/cal/flowers.ics");
    }

    static std::vector<std::string> Expected() {
        return {"Anniversary", "Bike repair at 5", "Dinner", "Eye doctor moved"};
    }
};

TEST(SyncFaultsTest, APassStoppedAtAnyRequestConvergesWithoutLossOrDuplicate) {
    constexpr int kMostRequests = 40;
    for (const Fault fault : {Fault::kFail, Fault::kKillBefore, Fault::kKillAfterAnswer}) {
        bool reachedTheEnd = false;
        for (int n = 0; n < kMostRequests && !reachedTheEnd; ++n) {
            SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at request " +
                         std::to_string(n));
            Scenario scenario;
            scenario.server.FailAfter(n, fault);
            try {
                const CalendarSyncOutcome stopped = scenario.phone.Sync();
                reachedTheEnd = stopped.ok;
                if (!stopped.ok) {
                    EXPECT_EQ(stopped.error, "The server did not answer.");
                }
            } catch (const test::SimulatedKill&) {
            }
            scenario.server.Heal();
            const CalendarSyncOutcome first = scenario.phone.Sync();
            ASSERT_TRUE(first.ok) << first.error;
            ASSERT_TRUE(scenario.phone.Sync().ok);
            EXPECT_EQ(first.counts.conflicts, 0);
            EXPECT_EQ(ServerSummaries(scenario.server), Scenario::Expected());
            EXPECT_EQ(Sorted(scenario.phone.Texts()), Scenario::Expected());
            // A device that comes new to the calendar sees the same, once each.
            Device laptop(scenario.server, "laptop");
            ASSERT_TRUE(laptop.Sync().ok);
            EXPECT_EQ(Sorted(laptop.Texts()), Scenario::Expected());
            // And the phone has nothing left to do: one request, no write.
            const CalendarSyncOutcome settled = scenario.phone.Sync();
            EXPECT_EQ(settled.requests, 1);
            EXPECT_EQ(settled.counts.uploaded + settled.counts.downloaded + settled.counts.deleted, 0);
        }
        EXPECT_TRUE(reachedTheEnd) << "a pass of this scenario takes more than " << kMostRequests
                                   << " requests";
    }
}

TEST(SyncFaultsTest, AServerFaultStopsThePassAndKeepsWhatWasDone) {
    Scenario scenario;
    // The listing and the fetch succeed, the first write fails.
    scenario.server.FailAfter(2, Fault::kFail);
    const CalendarSyncOutcome outcome = scenario.phone.Sync();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "The server did not answer.");
    EXPECT_EQ(outcome.requests, 2);
    EXPECT_EQ(outcome.counts.downloaded, 2);
    EXPECT_EQ(outcome.counts.deleted, 1);
    EXPECT_TRUE(scenario.phone.Find("Dinner"));
    EXPECT_TRUE(scenario.phone.Find("Eye doctor moved"));
    EXPECT_FALSE(scenario.phone.Find("Flowers"));
}

}  // namespace
}  // namespace orvanto
