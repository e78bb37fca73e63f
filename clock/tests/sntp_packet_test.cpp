/*
 * Checks the pure functions the SNTP client is built on, from raw bytes to serial dates. A request
 * carries a counter and the sender's tick in its transmit field, and the server echoes them in the
 * originate field. The arrival judgement matches that counter, takes the sender's acceptance as
 * given and requires exactly 48 bytes. It then reads the echoed tick to get a round trip modulo a
 * 30-bit tick. A matched reply is decoded field by field and judged valid or not separately, and
 * its receive and transmit times combine with the round trip into an estimated net time.
 */
#include "clock/sntp_packet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace orvanto {
namespace {

constexpr double kMsPerDay = 86400000.0;

// Builds a timestamp in network order, most significant byte first: the seconds, then the fraction
// of a second in units of 2^-32.
std::array<std::uint8_t, 8> Timestamp(std::uint32_t seconds, std::uint32_t fraction) {
    return {static_cast<std::uint8_t>(seconds >> 24),  static_cast<std::uint8_t>(seconds >> 16),
            static_cast<std::uint8_t>(seconds >> 8),   static_cast<std::uint8_t>(seconds),
            static_cast<std::uint8_t>(fraction >> 24), static_cast<std::uint8_t>(fraction >> 16),
            static_cast<std::uint8_t>(fraction >> 8),  static_cast<std::uint8_t>(fraction)};
}

TEST(NtpTimestamp, SecondsAndHalfASecondGiveTheSerialDate) {
    // A fraction of 2^31 is half a second; the serial date is 2 plus seconds over 86400.
    const auto bytes = Timestamp(3489660928u, 2147483648u);
    EXPECT_DOUBLE_EQ(NtpTimestampToSerial(bytes.data()), 2.0 + (3489660928.0 + 0.5) / 86400.0);
}

TEST(NtpTimestamp, ErasFollowTheTopBitOfTheSeconds) {
    struct Case {
        std::uint32_t seconds;
        double serial;  // expected, from the calendar
    };
    // 1968-01-20 03:14:08 is 2^31 seconds after 1900; 2036-02-07 06:28:16
    // begins era 1. Serial dates: 24857.134814814... and 49710.269629629...
    const Case cases[] = {
        {0x80000000u, 2.0 + 2147483648.0 / 86400.0},
        {0xFFFFFFFFu, 2.0 + 4294967295.0 / 86400.0},
        {0x00000000u + 1u, 2.0 + 4294967297.0 / 86400.0},
        {0x7FFFFFFFu, 2.0 + (4294967296.0 + 2147483647.0) / 86400.0},
    };
    // Top bit set means era 0 as is; clear means era 1, so 2^32 is added: seconds 1 gives
    // 4294967297, and 0x7FFFFFFF gives 2^32 + 2^31 - 1.
    for (const Case& c : cases) {
        const auto bytes = Timestamp(c.seconds, 0);
        EXPECT_DOUBLE_EQ(NtpTimestampToSerial(bytes.data()), c.serial) << c.seconds;
    }
    // The first second of era 1 follows the last of era 0.
    const auto last = Timestamp(0xFFFFFFFFu, 0);
    // An all-zero timestamp is read as the epoch, so the first second of era 1 gets a small
    // fraction, 1 << 8 because the last byte is ignored; it adds about 6e-8 s, well inside the
    // 1e-6 s allowed.
    const auto first = Timestamp(0, 1u << 8);
    EXPECT_GT(NtpTimestampToSerial(first.data()), NtpTimestampToSerial(last.data()));
    EXPECT_NEAR((NtpTimestampToSerial(first.data()) - NtpTimestampToSerial(last.data())) * 86400.0, 1.0,
                1e-6);
}

TEST(NtpTimestamp, AZeroTimestampIsTheEpochItself) {
    // Though seconds 0 with a fraction fall in era 1, all zeros stay at serial date 2.
    const auto bytes = Timestamp(0, 0);
    EXPECT_DOUBLE_EQ(NtpTimestampToSerial(bytes.data()), 2.0);
}

TEST(NtpTimestamp, TheLastFractionByteIsIgnored) {
    // The low byte of the fraction, up to 255 units of 2^-32 s, makes no difference to the serial
    // date.
    const auto with = Timestamp(3489660928u, 0x800000FFu);
    const auto without = Timestamp(3489660928u, 0x80000000u);
    EXPECT_DOUBLE_EQ(NtpTimestampToSerial(with.data()), NtpTimestampToSerial(without.data()));
}

TEST(NtpFixedPoint, SignAndMagnitude) {
    struct Case {
        std::array<std::uint8_t, 4> bytes;
        double seconds;
    };
    // The top bit is the sign and the other 31 bits a 16.16 magnitude: 0x00008000 is 32768 / 65536
    // = 0.5 s, and 0x80000000 is minus zero, 0.
    const Case cases[] = {
        {{0x80, 0x01, 0x00, 0x00}, -1.0},
        {{0x00, 0x00, 0x80, 0x00}, 0.5},
        {{0x00, 0x01, 0x00, 0x00}, 1.0},
        {{0x80, 0x00, 0x00, 0x00}, 0.0},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -(2147483647.0 / 65536.0)},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(NtpFixedPointToSeconds(c.bytes.data()), c.seconds);
}

SntpPacket ValidReply() {
    // Stratum 2 and a nonzero transmit time make it valid; every other byte past the header stays
    // zero.
    SntpPacket reply{};
    reply[0] = 0x24;  // leap 0, version 4, mode 4
    reply[1] = 2;
    const auto transmit = Timestamp(3900000000u, 0);
    std::copy(transmit.begin(), transmit.end(), reply.begin() + 40);
    return reply;
}

TEST(SntpValidity, UnsynchronisedOrTimelessRepliesAreInvalid) {
    struct Case {
        const char* what;
        std::function<void(SntpPacket&)> change;
        bool invalid;
    };
    // Leap 3, stratum 0 or 16 and above, a zero transmit time, any mode but 4 and any version
    // outside 1 to 4 fail; leap 1 and stratum 15 pass.
    const Case cases[] = {
        {"a good reply", [](SntpPacket&) {}, false},
        {"leap indicator 3", [](SntpPacket& p) { p[0] |= 0xC0; }, true},
        {"leap indicator 1", [](SntpPacket& p) { p[0] |= 0x40; }, false},
        {"stratum 0", [](SntpPacket& p) { p[1] = 0; }, true},
        {"stratum 15", [](SntpPacket& p) { p[1] = 15; }, false},
        {"stratum 16", [](SntpPacket& p) { p[1] = 16; }, true},
        {"stratum 255", [](SntpPacket& p) { p[1] = 255; }, true},
        {"zero transmit time", [](SntpPacket& p) { std::fill(p.begin() + 40, p.end(), 0); }, true},
        // RFC 4330: only a server's reply (mode 4) of versions 1 to 4.
        {"mode 3, a client's request reflected", [](SntpPacket& p) { p[0] = 0x23; }, true},
        {"mode 5, broadcast", [](SntpPacket& p) { p[0] = 0x25; }, true},
        {"mode 0", [](SntpPacket& p) { p[0] = 0x20; }, true},
        {"mode 7", [](SntpPacket& p) { p[0] = 0x27; }, true},
        {"version 0", [](SntpPacket& p) { p[0] = 0x04; }, true},
        {"version 1", [](SntpPacket& p) { p[0] = 0x0C; }, false},
        {"version 3", [](SntpPacket& p) { p[0] = 0x1C; }, false},
        {"version 5", [](SntpPacket& p) { p[0] = 0x2C; }, true},
        {"version 7", [](SntpPacket& p) { p[0] = 0x3C; }, true},
        {"transmit time only in its last byte",
         [](SntpPacket& p) {
             // Validity looks at the raw transmit bytes, so a time nonzero only in the byte the
             // conversion ignores still counts as a time.
             std::fill(p.begin() + 40, p.end(), 0);
             p[47] = 1;
         },
         false},
    };
    for (const Case& c : cases) {
        SntpPacket reply = ValidReply();
        c.change(reply);
        EXPECT_EQ(IsInvalidSntpReply(reply), c.invalid) << c.what;
    }
}

TEST(SntpDecode, TheFieldsOfAReply) {
    SntpPacket reply = ValidReply();
    // Decoding does not judge validity: a mode 3 header is read out as it stands.
    reply[0] = 0x63;  // leap 1, version 4, mode 3
    reply[1] = 3;
    reply[2] = 0xFA;  // poll -6
    reply[3] = 0xE9;  // precision -23
    const std::uint8_t delay[] = {0x00, 0x00, 0x80, 0x00};
    // The delay is +0.5 s; the dispersion has the sign bit set and reads -1 s.
    const std::uint8_t dispersion[] = {0x80, 0x01, 0x00, 0x00};
    std::memcpy(reply.data() + 4, delay, 4);
    std::memcpy(reply.data() + 8, dispersion, 4);
    const auto receive = Timestamp(3489660928u, 2147483648u);
    std::copy(receive.begin(), receive.end(), reply.begin() + 32);

    const SntpReplyFields fields = DecodeSntpReply(reply);
    EXPECT_EQ(fields.leapIndicator, 1);
    EXPECT_EQ(fields.versionNumber, 4);
    EXPECT_EQ(fields.mode, 3);
    EXPECT_EQ(fields.stratum, 3);
    EXPECT_EQ(fields.poll, -6);
    EXPECT_EQ(fields.precision, -23);
    EXPECT_DOUBLE_EQ(fields.rootDelay, 0.5);
    EXPECT_DOUBLE_EQ(fields.rootDispersion, -1.0);
    EXPECT_DOUBLE_EQ(fields.receiveTime, 2.0 + (3489660928.0 + 0.5) / 86400.0);
    EXPECT_DOUBLE_EQ(fields.transmitTime, 2.0 + 3900000000.0 / 86400.0);
}

TEST(SntpRequest, LayoutCounterAndTickInHostOrder) {
    const SntpPacket request = BuildSntpRequest(0x01020304u, 0xA0B0C0D0u);
    // Only the header byte is set in the first 40 bytes; the counter and tick go into bytes 40 and
    // 44 in host order, as memcpy reads them back, not swapped to network order.
    EXPECT_EQ(request[0], 0x0B);
    for (std::size_t i = 1; i < 40; ++i) EXPECT_EQ(request[i], 0) << i;
    std::uint32_t counter = 0;
    std::uint32_t tick = 0;
    std::memcpy(&counter, request.data() + 40, 4);
    std::memcpy(&tick, request.data() + 44, 4);
    EXPECT_EQ(counter, 0x01020304u);
    EXPECT_EQ(tick, 0xA0B0C0D0u);

    // A server copies the transmit field into the originate field.
    SntpPacket reply{};
    // The echoed values are read from the originate field, the counter at byte 24 and the tick at
    // byte 28.
    std::memcpy(reply.data() + 24, request.data() + 40, 8);
    EXPECT_EQ(EchoedCounter(reply), 0x01020304u);
    EXPECT_EQ(EchoedTick(reply), 0xA0B0C0D0u);
}

TEST(SntpRequest, TheCounterWrapsBeforeTheLargestSignedValue) {
    // The counter wraps to 0 after 2147483646, so it never reaches 2147483647, the largest signed
    // 32-bit value.
    EXPECT_EQ(NextRequestCounter(0), 1u);
    EXPECT_EQ(NextRequestCounter(2147483645u), 2147483646u);
    EXPECT_EQ(NextRequestCounter(2147483646u), 0u);
}

TEST(RoundTrip, ThirtyBitTicks) {
    struct Case {
        std::uint32_t arrival;
        std::uint32_t sent;
        int roundTrip;
    };
    // Ticks are compared modulo 2^30: 0x40000005 - 0x3FFFFFFB is 10, and 0x10 - 0xFFFFFFF0 is 32
    // under either width.
    const Case cases[] = {
        {1100, 1000, 100},
        {1000, 1000, 0},
        {0x00000010u, 0xFFFFFFF0u, 32},  // the 32-bit tick wrapped
        {0x40000005u, 0x3FFFFFFBu, 10},  // the 30-bit tick wrapped
        {0x12345678u + 250, 0x12345678u, 250},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundTripMs(c.arrival, c.sent), c.roundTrip) << c.arrival;
}

TEST(SntpArrival, OnlyTheAnswerToTheWaitingRequestFromAnAcceptedSenderCounts) {
    constexpr std::uint32_t kCounter = 77;
    // A sent tick near the top of the 30-bit range, so an arrival at 0x40000010 wraps: 0x110, 272
    // ms, within the 500 allowed.
    constexpr std::uint32_t kSentTick = 0x3FFFFF00u;
    std::vector<std::uint8_t> answer(kSntpPacketSize);
    // Counter and tick sit in the originate field as a server would echo them; the judgement reads
    // the sent tick from there, as no argument carries it.
    std::memcpy(answer.data() + 24, &kCounter, 4);
    std::memcpy(answer.data() + 28, &kSentTick, 4);
    std::vector<std::uint8_t> otherCounter = answer;
    otherCounter[24] ^= 1;
    std::vector<std::uint8_t> shorter(answer.begin(), answer.end() - 1);
    std::vector<std::uint8_t> longer = answer;
    longer.push_back(0);

    struct Case {
        const char* what;
        const std::vector<std::uint8_t>& datagram;
        bool acceptedSender;
        std::uint32_t arrivalTick;
        SntpArrivalKind kind;
    };
    // Exactly 500 ms is still a reply and 501 is too late; a wrong counter, an unaccepted sender
    // or a size other than 48 is not ours.
    const Case cases[] = {
        {"the answer in time", answer, true, kSentTick + 120, SntpArrivalKind::Reply},
        {"exactly at the time allowed", answer, true, kSentTick + 500, SntpArrivalKind::Reply},
        {"one millisecond after it", answer, true, kSentTick + 501, SntpArrivalKind::TooLate},
        {"the 30-bit tick wrapped in between", answer, true, 0x40000010u, SntpArrivalKind::Reply},
        {"another request's counter", otherCounter, true, kSentTick + 120, SntpArrivalKind::NotOurs},
        {"another sender", answer, false, kSentTick + 120, SntpArrivalKind::NotOurs},
        {"47 bytes", shorter, true, kSentTick + 120, SntpArrivalKind::NotOurs},
        {"49 bytes", longer, true, kSentTick + 120, SntpArrivalKind::NotOurs},
    };
    for (const Case& c : cases) {
        const SntpArrival arrival =
            JudgeSntpArrival(c.datagram, c.acceptedSender, kCounter, c.arrivalTick, 500);
        EXPECT_EQ(arrival.kind, c.kind) << c.what;
        // A late reply still reports its round trip and bytes, as one in time does; NotOurs is
        // checked for its kind alone.
        if (c.kind == SntpArrivalKind::NotOurs) continue;
        EXPECT_EQ(arrival.roundTripMs, RoundTripMs(c.arrivalTick, kSentTick)) << c.what;
        EXPECT_TRUE(std::equal(arrival.reply.begin(), arrival.reply.end(), answer.begin())) << c.what;
    }
}

TEST(NetTime, HalfTheNetworkDelayAfterTheTransmitTime) {
    const double t3 = 46000.5;
    // The estimate is T3 plus half of what the network took, (100 - (T3 - T2)) / 2: 50 ms when the
    // server held nothing.
    EXPECT_NEAR((EstimatedNetTime(t3, t3, 100) - t3) * kMsPerDay, 50.0, 1e-3);
    // The server held the request 40 ms: the network took 60 of the 100 ms.
    const double t2 = t3 - 40.0 / kMsPerDay;
    EXPECT_NEAR((EstimatedNetTime(t2, t3, 100) - t3) * kMsPerDay, 30.0, 1e-3);
}

}  // namespace
}  // namespace orvanto
