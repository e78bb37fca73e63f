/*
 * Checks host lookup: strict reading and writing of dotted IPv4 addresses, the loopback block, and
 * two lookups that answer through a callback. Dotted text is answered inside LookUp, while names
 * are answered later from the event loop, which test::Application and SpinUntil keep running while
 * a test waits. A lookup given a context object must stay silent once that context is destroyed.
 * The system side also reports its own addresses and host name.
 */
#include "platform/host_lookup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>

#include "platform/tests/event_loop_support.h"

namespace orvanto {
namespace {

TEST(DottedAddress, BothWays) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> address;
    };
    const Case cases[] = {
        {"127.0.0.1", 0x7F000001u},
        {"0.0.0.0", 0u},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"192.0.2.10", 0xC000020Au},
        {"256.0.0.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"-1.2.3.4", std::nullopt},
        {"0001.2.3.4", std::nullopt},
        {"pool.ntp.org", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IPv4FromDotted(c.text), c.address) << c.text;
        if (c.address) {
            // Writing back is checked only for accepted texts, which are all in canonical
            // spelling.
            EXPECT_EQ(DottedFromIPv4(*c.address), c.text);
        }
    }
}

// 0x7FFFFFFE has 127 as its first byte and lies in the block; 0x80000001 starts with 128 and does
// not.
TEST(DottedAddress, LoopbackIsTheWholeBlock) {
    EXPECT_TRUE(IsLoopbackIPv4(0x7F000001u));
    EXPECT_TRUE(IsLoopbackIPv4(0x7FFFFFFEu));
    EXPECT_FALSE(IsLoopbackIPv4(0x80000001u));
}

using test::Application;
using test::SpinUntil;

// Both answers arrive before LookUp returns, so no event loop is needed; empty text yields
// nullopt.
TEST(SystemHostLookup, DottedAddressesAreAnsweredAtOnceWithoutANameServer) {
    SystemHostLookup lookup;
    std::vector<std::optional<std::uint32_t>> answers;
    lookup.LookUp("127.0.0.1", nullptr, [&](std::optional<std::uint32_t> a) { answers.push_back(a); });
    lookup.LookUp("", nullptr, [&](std::optional<std::uint32_t> a) { answers.push_back(a); });
    EXPECT_EQ(answers, (std::vector<std::optional<std::uint32_t>>{0x7F000001u, std::nullopt}));
}

// "localhost" comes from the hosts file: no name server is asked. The
// answer comes from the event loop, not inside LookUp.
TEST(SystemHostLookup, ANameIsAnsweredFromTheEventLoop) {
    Application();
    SystemHostLookup lookup;
    QObject context;
    bool answered = false;
    std::optional<std::uint32_t> address;
    lookup.LookUp("localhost", &context, [&](std::optional<std::uint32_t> a) {
        answered = true;
        address = a;
    });
    // Right after LookUp the callback has not run yet.
    EXPECT_FALSE(answered);
    // The lookup's own time limit plus a one-second margin.
    ASSERT_TRUE(SpinUntil([&] { return answered; }, kNameLookupLimitMs + 1000));
    // A failed lookup is tolerated; only an address that did come must be loopback.
    if (address) {
        EXPECT_TRUE(IsLoopbackIPv4(*address)) << DottedFromIPv4(*address);
    }
}

TEST(FakeHostLookup, NamesAreAnsweredLaterAndNeverAfterTheContextIsGone) {
    Application();
    FakeHostLookup lookup;
    lookup.AddName("slow.test", "127.0.0.3");
    lookup.SetAnswerDelay(300);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // A 20 ms ticker gives about 15 ticks over the 300 ms delay; at least 8 are required, which
    // leaves slack for a busy machine.
    ticker.start(20);
    std::optional<std::uint32_t> address;
    bool answered = false;
    lookup.LookUp("slow.test", nullptr, [&](std::optional<std::uint32_t> a) {
        answered = true;
        address = a;
    });
    EXPECT_EQ(lookup.Pending(), 1);
    ASSERT_TRUE(SpinUntil([&] { return answered; }, 2000));
    EXPECT_EQ(address, 0x7F000003u);
    EXPECT_GE(ticks, 8) << "the loop ran while the name was looked up";

    int late = 0;
    {
        QObject context;
        lookup.LookUp("slow.test", &context, [&](std::optional<std::uint32_t>) { ++late; });
    }
    // The wait outlasts the 300 ms delay, so the answer would have come by now if the destroyed
    // context did not stop it.
    SpinUntil([] { return false; }, 400);
    EXPECT_EQ(late, 0);
}

TEST(SystemHostLookup, OwnAddressesAreNeverEmptyAndHoldLoopbackOnlyAlone) {
    SystemHostLookup lookup;
    const std::vector<std::string> own = lookup.OwnAddresses();
    ASSERT_FALSE(own.empty());
    if (own.size() > 1 || own.front() != "127.0.0.1") {
        for (const std::string& address : own) {
            const auto number = IPv4FromDotted(address);
            ASSERT_TRUE(number) << address;
            EXPECT_FALSE(IsLoopbackIPv4(*number)) << address;
        }
    }
    EXPECT_FALSE(lookup.LocalHostName().empty());
}

}  // namespace
}  // namespace orvanto
