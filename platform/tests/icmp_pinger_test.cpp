// ICMP echo to 127.0.0.1 only; the answers come from the event loop.
#include "platform/pinger.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/tests/event_loop_support.h"

namespace orvanto {
namespace {

using test::Application;
using test::SpinUntil;

// Tells whether this process may open an ICMP socket of the given type; the socket is closed again
// at once.
bool CanOpen(int type) {
    const int fd = ::socket(AF_INET, type, IPPROTO_ICMP);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// One ping and its answer, if one came.
struct PingResult {
    bool answered = false;
    std::optional<int> milliseconds;
};

PingResult PingAndWait(Pinger& pinger, const std::string& host, int limitMs = 3000) {
    // Shared ownership keeps the result alive if the callback runs after this function has given
    // up waiting and returned.
    auto result = std::make_shared<PingResult>();
    pinger.Ping(host, limitMs, nullptr, [result](std::optional<int> ms) {
        result->answered = true;
        result->milliseconds = ms;
    });
    // The wait allows the ping's own limit plus two seconds; if it runs out, answered stays false.
    SpinUntil([&] { return result->answered; }, limitMs + 2000);
    return *result;
}

TEST(IcmpPinger, LoopbackAnswersQuicklyFromTheEventLoop) {
    // Skips when neither socket kind may be opened, since no echo could be sent at all.
    if (!CanOpen(SOCK_DGRAM) && !CanOpen(SOCK_RAW)) GTEST_SKIP() << "no ICMP socket may be opened here";
    Application();
    FakeHostLookup lookup;
    IcmpPinger pinger(lookup);
    bool answered = false;
    std::optional<int> ms;
    pinger.Ping("127.0.0.1", 3000, nullptr, [&](std::optional<int> got) {
        answered = true;
        ms = got;
    });
    // Checked before the event loop has run even once.
    EXPECT_FALSE(answered) << "the reply is awaited on the event loop, not inside Ping";
    ASSERT_TRUE(SpinUntil([&] { return answered; }, 5000));
    ASSERT_TRUE(ms);
    EXPECT_GE(*ms, 0);
    // The round trip lies between zero and the 3000 ms limit given to Ping.
    EXPECT_LT(*ms, 3000);
}

TEST(IcmpPinger, EachSocketKindWhereThisMachineAllowsIt) {
    struct Case {
        IcmpPinger::SocketKind kind;
        int type;
    };
    const Case cases[] = {{IcmpPinger::SocketKind::Datagram, SOCK_DGRAM},
                          {IcmpPinger::SocketKind::Raw, SOCK_RAW}};
    for (const Case& c : cases) {
        FakeHostLookup lookup;
        // The socket kind is forced, instead of being left to the pinger's default.
        IcmpPinger pinger(lookup, c.kind);
        const PingResult first = PingAndWait(pinger, "127.0.0.1");
        ASSERT_TRUE(first.answered) << c.type;
        if (!CanOpen(c.type)) {
            // A kind this machine refuses must still answer, with no time.
            EXPECT_FALSE(first.milliseconds) << c.type;  // refused: a failed ping, not a crash
            continue;
        }
        ASSERT_TRUE(first.milliseconds) << c.type;
        // The sequence moves on: a second echo is matched to its own reply.
        EXPECT_TRUE(PingAndWait(pinger, "127.0.0.1").milliseconds) << c.type;
    }
}

// The fake lookup knows no names, so resolving fails and the ping answers with no time.
TEST(IcmpPinger, ANameThatDoesNotResolveFails) {
    FakeHostLookup lookup;
    IcmpPinger pinger(lookup);
    const PingResult result = PingAndWait(pinger, "unknown.test");
    EXPECT_TRUE(result.answered);
    EXPECT_EQ(result.milliseconds, std::nullopt);
    // The name was passed to the lookup exactly once.
    EXPECT_EQ(lookup.Resolved(), std::vector<std::string>{"unknown.test"});
}

// While a slow name server keeps the lookup waiting, the event loop runs on:
// a timer keeps firing, and the echo follows the answer.
TEST(IcmpPinger, TheEventLoopRunsWhileTheNameIsLookedUp) {
    if (!CanOpen(SOCK_DGRAM) && !CanOpen(SOCK_RAW)) GTEST_SKIP() << "no ICMP socket may be opened here";
    Application();
    FakeHostLookup lookup;
    lookup.AddName("slow.test", "127.0.0.1");
    // Over the 600 ms delay the 20 ms ticker fires about 30 times; 15 are required.
    lookup.SetAnswerDelay(600);
    IcmpPinger pinger(lookup);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    const PingResult result = PingAndWait(pinger, "slow.test");
    EXPECT_TRUE(result.milliseconds);
    EXPECT_GE(ticks, 15) << "the timer fired while the name was looked up";
}

// No answer comes after the context or the pinger is gone.
TEST(IcmpPinger, NoAnswerAfterTheContextOrThePingerIsGone) {
    Application();
    FakeHostLookup lookup;
    lookup.AddName("slow.test", "127.0.0.1");
    lookup.SetAnswerDelay(100);
    int answers = 0;
    {
        auto context = std::make_unique<QObject>();
        IcmpPinger pinger(lookup);
        pinger.Ping("slow.test", 3000, context.get(), [&](std::optional<int>) { ++answers; });
        // The context goes before the 100 ms answer is due, and the 300 ms wait outlasts that
        // delay.
        context.reset();
        SpinUntil([] { return false; }, 300);
    }
    {
        auto pinger = std::make_unique<IcmpPinger>(lookup);
        pinger->Ping("slow.test", 3000, nullptr, [&](std::optional<int>) { ++answers; });
        // Destroying the pinger with a ping still in flight must drop its callback as well.
        pinger.reset();
        SpinUntil([] { return false; }, 300);
    }
    EXPECT_EQ(answers, 0);
}

TEST(FakePinger, AnswersFromItsTableAtOnceOrLater) {
    Application();
    FakePinger pinger;
    pinger.SetTime("a.test", 120);
    std::vector<std::optional<int>> answers;
    // Without a delay, a known host answers its set time inside Ping, and an unknown host answers
    // with no time.
    pinger.Ping("a.test", 3000, nullptr, [&](std::optional<int> ms) { answers.push_back(ms); });
    pinger.Ping("b.test", 3000, nullptr, [&](std::optional<int> ms) { answers.push_back(ms); });
    EXPECT_EQ(answers, (std::vector<std::optional<int>>{120, std::nullopt}));
    EXPECT_EQ(pinger.Asked(), (std::vector<std::string>{"a.test", "b.test"}));

    // With a delay the answer is deferred: the count stays at two and one ping waits until the
    // loop delivers it.
    pinger.SetAnswerDelay(50);
    pinger.Ping("a.test", 3000, nullptr, [&](std::optional<int> ms) { answers.push_back(ms); });
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(pinger.Pending(), 1);
    EXPECT_TRUE(SpinUntil([&] { return answers.size() == 3; }, 2000));
    EXPECT_EQ(answers.back(), 120);
}

}  // namespace
}  // namespace orvanto
