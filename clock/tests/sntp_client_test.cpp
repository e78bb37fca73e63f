// The SNTP client against a fake peer on loopback: well-formed, malformed,
// hostile, late and missing replies.
#include "clock/sntp_client.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <cstring>
#include <string>
#include <vector>

#include "clock/tests/sntp_test_support.h"
#include "core/clock.h"
#include "platform/host_lookup.h"

namespace orvanto {
namespace {

using test::Bytes;
using test::FakeSntpPeer;
using test::NtpTimestampOf;
using test::ReplyTo;
using test::SpinFor;
using test::SpinUntil;

// Serial dates count days, so a difference of serial dates times this is milliseconds: 50 ms is 50
// / kMsPerDay of a day.
constexpr double kMsPerDay = 86400000.0;
// 2026-12-11 12:00:00 UTC as a serial date.
constexpr double kNoon = 46367.5;

// What the client reported, in order.
struct EventLog {
    // Names of the callbacks in the order they fired; OnFinished is counted apart because some
    // exchanges end with it alone and no event.
    std::vector<std::string> events;
    int finished = 0;
    // The net time the extended data callback was given, compared with NetTime() after the
    // exchange.
    double netTimeOfExt = 0.0;

    // Hooks every client callback to this log; the callbacks only record, so the tests read the
    // client's own accessors for the results.
    void Attach(TSNTPClient& client) {
        client.OnDataAvailable = [this](TSNTPClient&, std::uint16_t) { events.push_back("DataAvailable"); };
        client.OnDataAvailableExt = [this](TSNTPClient&, double netTime, std::uint16_t) {
            events.push_back("DataAvailableExt");
            netTimeOfExt = netTime;
        };
        client.OnTimeout = [this](TSNTPClient&) { events.push_back("Timeout"); };
        client.OnWinsockError = [this](TSNTPClient&, std::uint16_t) { events.push_back("WinsockError"); };
        client.OnResolveError = [this](TSNTPClient&) { events.push_back("ResolveError"); };
        client.OnReceiveError = [this](TSNTPClient&) { events.push_back("ReceiveError"); };
        client.OnFinished = [this](TSNTPClient&) { ++finished; };
    }
};

class SntpClientTest : public ::testing::Test {
protected:
    // clock_ and lookup_ are declared before client_ and so are built before it is handed them;
    // peer_ is declared first so its port exists when the body reads it.
    SntpClientTest() : clock_(kNoon), lookup_({"192.0.2.10"}), client_(clock_, lookup_) {
        log_.Attach(client_);
        client_.SetHostAddr("127.0.0.1");
        client_.SetHostPort(peer_.PortText());
        // A short time-out keeps the tests that wait for one quick; tests that depend on it read
        // Timeout() rather than 300.
        client_.SetTimeout(300);
        // The fake tick starts at 1000 ms and moves only when a test sets it, so round trips come
        // from the answers below and not from real time.
        clock_.SetTick(1000);
    }

    // A good reply whose server held the request `holdMs`, the client's
    // tick moving on by `roundTripMs` before it arrives.
    void AnswerWell(int roundTripMs, int holdMs = 0, double transmit = kNoon) {
        // The tick is moved on inside the answer, before the reply goes out, so the client
        // measures exactly roundTripMs; with holdMs 40 the receive time T2 lies 40 ms, as a
        // fraction of a day, before the transmit time T3.
        peer_.SetAnswer([=, this](const FakeSntpPeer::Request& request) {
            clock_.SetTick(clock_.TickMs() + static_cast<std::uint32_t>(roundTripMs));
            const double receive = transmit - holdMs / kMsPerDay;
            return Bytes(
                ReplyTo(FakeSntpPeer::Packet(request), NtpTimestampOf(receive), NtpTimestampOf(transmit)));
        });
    }

    // Waits on the finished count rather than on an event, since dropped replies finish with no
    // event; false when limitMs of real time pass first.
    bool QueryAndWait(int limitMs = 2000) {
        const int before = log_.finished;
        client_.Query();
        return SpinUntil([&] { return log_.finished > before; }, limitMs);
    }

    FakeSntpPeer peer_;
    FakeClock clock_;
    FakeHostLookup lookup_;
    TSNTPClient client_;
    EventLog log_;
};

TEST_F(SntpClientTest, AGoodReplyIsDecodedAndReported) {
    // The local clock runs an hour ahead of the server's, which shows up only in the originate
    // time below.
    clock_.SetLocal(kNoon + 1.0 / 24.0);
    AnswerWell(100);
    ASSERT_TRUE(QueryAndWait());

    EXPECT_EQ(log_.events, (std::vector<std::string>{"DataAvailable", "DataAvailableExt"}));
    // 100 is the tick difference the answer made, 1100 minus 1000.
    EXPECT_EQ(client_.RoundTrip(), 100);
    // These header values are those ReplyTo writes, reported back as decoded.
    EXPECT_EQ(client_.Stratum(), 2);
    EXPECT_EQ(client_.VersionNumber(), 4);
    EXPECT_EQ(client_.Mode(), 4);
    EXPECT_EQ(client_.Poll(), 6);
    EXPECT_EQ(client_.Precision(), -20);
    EXPECT_FALSE(client_.InvalidReply());
    EXPECT_FALSE(client_.TimedOut());
    EXPECT_EQ(client_.ServerIP(), "127.0.0.1");
    EXPECT_NEAR((client_.ServerTime() - kNoon) * kMsPerDay, 0.0, 0.01);
    EXPECT_DOUBLE_EQ(client_.ServerTime(), client_.TransmitTime());
    // T2 = T3 and a roundtrip of 100 ms: the server's time is T3 + 50 ms.
    EXPECT_NEAR((client_.NetTime() - client_.TransmitTime()) * kMsPerDay, 50.0, 0.01);
    EXPECT_DOUBLE_EQ(log_.netTimeOfExt, client_.NetTime());
    // The originate time is the local date-time of sending.
    EXPECT_DOUBLE_EQ(client_.OriginateTime(), kNoon + 1.0 / 24.0);
    // Exactly one request goes out; there is no resend.
    ASSERT_EQ(peer_.Requests().size(), 1u);
    const SntpPacket request = FakeSntpPeer::Packet(peer_.Requests()[0]);
    EXPECT_EQ(request[0], 0x0B);
    // The counter sits at byte 40, the request's transmit field, in the byte order the host stores
    // it, and equals the class-wide counter the query just used.
    std::uint32_t counter = 0;
    std::memcpy(&counter, request.data() + 40, 4);
    EXPECT_EQ(counter, TSNTPClient::RequestCounter());
    // Byte 1 of the raw reply is the stratum, the same 2 that Stratum() gives.
    EXPECT_EQ(client_.RawReply()[1], 2);
}

// T3 - T2 is 40 ms, leaving 60 of the 100 ms to the network; half of that, 30 ms, is added to T3.
TEST_F(SntpClientTest, TheServersHoldingTimeIsTakenOffTheDelay) {
    AnswerWell(100, 40);
    ASSERT_TRUE(QueryAndWait());
    EXPECT_NEAR((client_.NetTime() - client_.TransmitTime()) * kMsPerDay, 30.0, 0.01);
}

// From 0xFFFFFFF0 to 0x10 the tick passes zero; the difference taken modulo the tick's width is
// 0x20, that is 32 ms.
TEST_F(SntpClientTest, ATickThatWrapsInTheExchangeGivesASmallRoundTrip) {
    clock_.SetTick(0xFFFFFFF0u);
    peer_.SetAnswer([this](const FakeSntpPeer::Request& request) {
        clock_.SetTick(0x10);
        return Bytes(ReplyTo(FakeSntpPeer::Packet(request), NtpTimestampOf(kNoon), NtpTimestampOf(kNoon)));
    });
    ASSERT_TRUE(QueryAndWait());
    EXPECT_EQ(log_.events.front(), "DataAvailable");
    EXPECT_EQ(client_.RoundTrip(), 32);
}

// These replies answer the request and are the right size, so both events still fire; only
// InvalidReply() marks them.
TEST_F(SntpClientTest, RepliesFailingTheValidityTestAreDeliveredMarkedInvalid) {
    struct Case {
        const char* what;
        std::function<void(SntpPacket&)> change;
    };
    const Case cases[] = {
        {"leap indicator 3", [](SntpPacket& p) { p[0] |= 0xC0; }},
        {"stratum 0", [](SntpPacket& p) { p[1] = 0; }},
        {"stratum 16", [](SntpPacket& p) { p[1] = 16; }},
        {"zero transmit time", [](SntpPacket& p) { std::fill(p.begin() + 40, p.end(), 0); }},
        // A client's request (mode 3) with the originate field echoed, as a
        // reflector or a second client would send it.
        {"mode 3", [](SntpPacket& p) { p[0] = 0x23; }},
        {"version 0", [](SntpPacket& p) { p[0] = 0x04; }},
        {"version 5", [](SntpPacket& p) { p[0] = 0x2C; }},
    };
    // Only the event list is cleared; QueryAndWait compares the finished count with its own
    // earlier value, so the growing count does no harm.
    for (const Case& c : cases) {
        log_.events.clear();
        // The answer captures c by reference, which holds because each query finishes within its
        // iteration.
        peer_.SetAnswer([&](const FakeSntpPeer::Request& request) {
            SntpPacket reply =
                ReplyTo(FakeSntpPeer::Packet(request), NtpTimestampOf(kNoon), NtpTimestampOf(kNoon));
            c.change(reply);
            return Bytes(reply);
        });
        ASSERT_TRUE(QueryAndWait()) << c.what;
        EXPECT_EQ(log_.events, (std::vector<std::string>{"DataAvailable", "DataAvailableExt"})) << c.what;
        EXPECT_TRUE(client_.InvalidReply()) << c.what;
    }
}

// Malformed and hostile answers: each ends the exchange without an event,
// and no time-out follows either.
TEST_F(SntpClientTest, MalformedOrForeignDatagramsEndTheExchangeWithoutAnEvent) {
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>(const SntpPacket& request)> reply;
    };
    // A well-formed reply to the request, which each case then spoils.
    auto good = [](const SntpPacket& request) {
        return Bytes(ReplyTo(request, NtpTimestampOf(kNoon), NtpTimestampOf(kNoon)));
    };
    // Unlike the invalid cases above, none of these both matches the request and is 48 bytes long.
    // A reflected request keeps zeros in bytes 24 to 31, so it is dropped here, while the mode 3
    // reply above echoes the counter and is delivered.
    const Case cases[] = {
        {"an empty datagram", [](const SntpPacket&) { return std::vector<std::uint8_t>{}; }},
        {"47 bytes",
         [&](const SntpPacket& request) {
             auto bytes = good(request);
             bytes.pop_back();
             return bytes;
         }},
        {"49 bytes",
         [&](const SntpPacket& request) {
             auto bytes = good(request);
             bytes.push_back(0);
             return bytes;
         }},
        {"a 1400-byte datagram",
         [&](const SntpPacket& request) {
             auto bytes = good(request);
             bytes.resize(1400, 0xFF);
             return bytes;
         }},
        {"another request's counter",
         [&](const SntpPacket& request) {
             auto bytes = good(request);
             // Byte 24 starts the originate field, where the server echoes the counter; one
             // flipped bit makes it another request's.
             bytes[24] ^= 0x01;
             return bytes;
         }},
        {"an originate field of zeros",
         [&](const SntpPacket& request) {
             auto bytes = good(request);
             std::fill(bytes.begin() + 24, bytes.begin() + 32, 0);
             return bytes;
         }},
        {"the request itself, reflected", [](const SntpPacket& request) { return Bytes(request); }},
    };
    for (const Case& c : cases) {
        // A fresh log for each case, so the finished count must come out exactly 1.
        log_ = EventLog{};
        log_.Attach(client_);
        peer_.SetAnswer(
            [&](const FakeSntpPeer::Request& request) { return c.reply(FakeSntpPeer::Packet(request)); });
        ASSERT_TRUE(QueryAndWait()) << c.what;
        // Waiting past the time-out shows that a dropped datagram ends the exchange outright: no
        // Timeout event follows.
        SpinFor(client_.Timeout() + 100);
        EXPECT_TRUE(log_.events.empty())
            << c.what << ": " << (log_.events.empty() ? "" : log_.events.front());
        EXPECT_EQ(log_.finished, 1) << c.what;
        EXPECT_FALSE(client_.Busy()) << c.what;
    }
}

TEST_F(SntpClientTest, AReplyFromAnotherAddressIsDropped) {
    FakeSntpPeer peer("127.0.0.3");
    lookup_.AddName("timeserver.test", "127.0.0.3");
    client_.SetHostAddr("timeserver.test");
    client_.SetHostPort(peer.PortText());
    peer.ReplyFrom("127.0.0.2");
    peer.SetAnswer([](const FakeSntpPeer::Request& request) {
        return Bytes(ReplyTo(FakeSntpPeer::Packet(request), NtpTimestampOf(kNoon), NtpTimestampOf(kNoon)));
    });
    ASSERT_TRUE(QueryAndWait());
    SpinFor(client_.Timeout() + 100);
    EXPECT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(client_.ServerIP(), "127.0.0.3");
    EXPECT_TRUE(log_.events.empty());
}

TEST_F(SntpClientTest, AReplyFromTheResolvedAddressOr127001IsTaken) {
    for (const char* from : {"127.0.0.3", "127.0.0.1"}) {
        log_.events.clear();
        FakeSntpPeer peer("127.0.0.3");
        lookup_.AddName("timeserver.test", "127.0.0.3");
        client_.SetHostAddr("timeserver.test");
        client_.SetHostPort(peer.PortText());
        if (std::string(from) != "127.0.0.3") peer.ReplyFrom(from);
        peer.SetAnswer([](const FakeSntpPeer::Request& request) {
            return Bytes(
                ReplyTo(FakeSntpPeer::Packet(request), NtpTimestampOf(kNoon), NtpTimestampOf(kNoon)));
        });
        ASSERT_TRUE(QueryAndWait()) << from;
        EXPECT_EQ(log_.events.front(), "DataAvailable") << from;
    }
}

TEST_F(SntpClientTest, AReplyLaterThanTheTimeoutIsDroppedAsTimedOut) {
    // The answer moves the tick 301 ms against a 300 ms limit: the reply is dropped and TimedOut()
    // is set, yet no Timeout event fires.
    AnswerWell(client_.Timeout() + 1);
    ASSERT_TRUE(QueryAndWait());
    SpinFor(client_.Timeout() + 100);
    EXPECT_TRUE(log_.events.empty());
    EXPECT_TRUE(client_.TimedOut());
}

TEST_F(SntpClientTest, AReplyJustWithinTheTimeoutIsTaken) {
    // At exactly 300 ms the reply is still taken, so the limit is inclusive.
    AnswerWell(client_.Timeout());
    ASSERT_TRUE(QueryAndWait());
    EXPECT_EQ(log_.events.front(), "DataAvailable");
    EXPECT_EQ(client_.RoundTrip(), client_.Timeout());
}

TEST_F(SntpClientTest, NoReplyTimesOut) {
    // peer_ has no answer set here and stays silent; one request goes out and only the Timeout
    // event follows.
    client_.SetTimeout(150);
    ASSERT_TRUE(QueryAndWait());
    EXPECT_EQ(log_.events, std::vector<std::string>{"Timeout"});
    EXPECT_TRUE(client_.TimedOut());
    EXPECT_EQ(peer_.Requests().size(), 1u);
}

TEST_F(SntpClientTest, EachQueryUsesTheTimeoutSetBeforeIt) {
    // The first query times out at 100 ms; had that value stuck, the second, answered 400 ms
    // later, would time out too.
    client_.SetTimeout(100);
    ASSERT_TRUE(QueryAndWait());
    ASSERT_EQ(log_.events, std::vector<std::string>{"Timeout"});

    // Now a server that takes 400 ms of real time to answer, within 2000 ms.
    log_.events.clear();
    client_.SetTimeout(2000);
    // Returning an empty optional sends nothing now; a timer sends the reply after 400 ms of real
    // time, and it copies request and bytes because the answer function has returned by then.
    peer_.SetAnswer([this](const FakeSntpPeer::Request& request) {
        const auto bytes =
            Bytes(ReplyTo(FakeSntpPeer::Packet(request), NtpTimestampOf(kNoon), NtpTimestampOf(kNoon)));
        QTimer::singleShot(400, [this, request, bytes] { peer_.SendTo(request, bytes); });
        return std::optional<std::vector<std::uint8_t>>{};
    });
    ASSERT_TRUE(QueryAndWait(3000));
    EXPECT_EQ(log_.events.front(), "DataAvailable");
}

TEST_F(SntpClientTest, ANameThatDoesNotResolveIsAResolveErrorAndNothingIsSent) {
    // An unknown name ends with ResolveError alone, ServerIP keeps its default, and 50 ms later
    // still nothing has reached the peer.
    client_.SetHostAddr("unknown.test");
    ASSERT_TRUE(QueryAndWait());
    EXPECT_EQ(log_.events, std::vector<std::string>{"ResolveError"});
    EXPECT_EQ(client_.ServerIP(), "0.0.0.0");
    SpinFor(50);
    EXPECT_TRUE(peer_.Requests().empty());
}

// The server name is looked up without blocking: while a slow name server
// keeps the lookup waiting the event loop runs on (a timer keeps firing),
// and the exchange follows the answer.
TEST_F(SntpClientTest, TheEventLoopRunsWhileTheServerNameIsLookedUp) {
    lookup_.AddName("slow.test", "127.0.0.1");
    // Lookups of this name take 600 ms, in which the 20 ms ticker below would fire about 30 times;
    // 15 are required.
    lookup_.SetAnswerDelay(600);
    client_.SetHostAddr("slow.test");
    AnswerWell(10);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    client_.Query();
    // Right after Query the client is busy, with the one lookup still pending.
    EXPECT_TRUE(client_.Busy());
    EXPECT_EQ(lookup_.Pending(), 1);
    ASSERT_TRUE(SpinUntil([&] { return log_.finished > 0; }, 3000));
    EXPECT_EQ(log_.events.front(), "DataAvailable");
    EXPECT_EQ(client_.ServerIP(), "127.0.0.1");
    EXPECT_GE(ticks, 15) << "the timer fired while the name was looked up";
    EXPECT_FALSE(client_.Busy());
}

// A new exchange drops the answer of the old one's lookup; a slow name
// that never resolves is a resolve error, after the wait.
TEST_F(SntpClientTest, ALookupOfAnAbandonedExchangeIsDropped) {
    lookup_.AddName("slow.test", "127.0.0.1");
    lookup_.SetAnswerDelay(200);
    client_.SetHostAddr("nowhere.test");
    // nowhere.test is unknown, so its lookup would end with a resolve error after the 200 ms
    // delay; the second Query abandons it before that.
    client_.Query();
    client_.SetHostAddr("slow.test");
    AnswerWell(10);
    client_.Query();  // while the first name is still looked up
    ASSERT_TRUE(SpinUntil([&] { return log_.finished > 0; }, 3000));
    // Waiting 300 ms more lets the abandoned lookup answer, and that answer must add no event and
    // no second finish.
    SpinFor(300);
    EXPECT_EQ(log_.events, (std::vector<std::string>{"DataAvailable", "DataAvailableExt"}));
    EXPECT_EQ(log_.finished, 1);

    log_ = EventLog{};
    log_.Attach(client_);
    client_.SetHostAddr("nowhere.test");
    ASSERT_TRUE(QueryAndWait());
    EXPECT_EQ(log_.events, std::vector<std::string>{"ResolveError"});
    // The only request the peer has seen is the one for slow.test.
    EXPECT_EQ(peer_.Requests().size(), 1u) << "nothing sent for the name that did not resolve";
}

TEST_F(SntpClientTest, AMachineWithoutANetworkStillAsks127001) {
    lookup_.SetOwnAddresses({"127.0.0.1"});
    AnswerWell(5);
    ASSERT_TRUE(QueryAndWait());
    EXPECT_EQ(log_.events.front(), "DataAvailable");
    EXPECT_EQ(client_.ServerIP(), "0.0.0.0");
    EXPECT_TRUE(lookup_.Resolved().empty());

    log_.events.clear();
    // A name, even one the lookup knows, is a resolve error on such a machine.
    lookup_.AddName("timeserver.test", "127.0.0.1");
    client_.SetHostAddr("timeserver.test");
    ASSERT_TRUE(QueryAndWait());
    EXPECT_EQ(log_.events, std::vector<std::string>{"ResolveError"});
}

// A client needs no fixed port: the request leaves from a port the system
// chooses and the reply comes back to it. Nothing binds the server port 123,
// which only a privileged process may bind (and a time daemon may hold): an
// ordinary user's exchange reports no socket error. The port is held here
// where this process may (as root), so that a client binding it would fail
// for every user.
TEST_F(SntpClientTest, TheClientUsesAPortTheSystemChoosesAndNeedsNoPrivilege) {
    QUdpSocket port123;
    // The bind succeeds only for a process allowed to take port 123; held only labels the outcome,
    // and the expectations hold either way.
    const bool held = port123.bind(QHostAddress::AnyIPv4, 123, QUdpSocket::DontShareAddress);
    AnswerWell(10);
    ASSERT_TRUE(QueryAndWait());
    EXPECT_EQ(log_.events, (std::vector<std::string>{"DataAvailable", "DataAvailableExt"}))
        << (held ? "port 123 held by the test" : "port 123 not bindable here");
    ASSERT_EQ(peer_.Requests().size(), 1u);
    // The request left from a port the system chose, neither 123 nor one below 1024.
    EXPECT_NE(peer_.Requests()[0].port, 123);
    EXPECT_GE(peer_.Requests()[0].port, 1024);
}

TEST_F(SntpClientTest, ANewQueryAbandonsTheOldExchange) {
    client_.Query();  // the peer stays silent
    ASSERT_TRUE(SpinUntil([&] { return peer_.Requests().size() == 1; }));
    const FakeSntpPeer::Request first = peer_.Requests()[0];
    // The counter is class-wide; this is its value for the first request.
    const std::uint32_t firstCounter = TSNTPClient::RequestCounter();

    client_.Query();
    ASSERT_TRUE(SpinUntil([&] { return peer_.Requests().size() == 2; }));
    // The second query moved the counter on by exactly one step.
    EXPECT_EQ(TSNTPClient::RequestCounter(), NextRequestCounter(firstCounter));
    // A late answer to the first request, sent to where the second came from.
    FakeSntpPeer::Request target = peer_.Requests()[1];
    const SntpPacket late =
        ReplyTo(FakeSntpPeer::Packet(first), NtpTimestampOf(kNoon), NtpTimestampOf(kNoon));
    // The late reply echoes the first request's counter, so it is dropped and the exchange
    // finishes with no event.
    peer_.SendTo(target, Bytes(late));
    ASSERT_TRUE(SpinUntil([&] { return log_.finished > 0; }));
    EXPECT_TRUE(log_.events.empty());
}

TEST_F(SntpClientTest, ANegativeTimeoutIsStoredAsZero) {
    // A negative time-out is clamped to 0, not stored as given.
    client_.SetTimeout(-5);
    EXPECT_EQ(client_.Timeout(), 0);
}

TEST_F(SntpClientTest, TheDefaultsAreThoseOfTheProtocol) {
    FakeClock clock;
    FakeHostLookup lookup;
    // A client fresh from its constructor, with nothing set on it.
    TSNTPClient fresh(clock, lookup);
    EXPECT_EQ(fresh.HostPort(), "123");
    EXPECT_EQ(fresh.Timeout(), 500);
    EXPECT_EQ(fresh.ServerIP(), "0.0.0.0");
}

}  // namespace
}  // namespace orvanto
