/*
 * Builds the client's SNTP request and reads a server's reply. The request hides a counter and the
 * sending tick in its transmit field, which a server copies into the originate field of its reply;
 * EchoedCounter and EchoedTick read them back in the same host byte order. JudgeSntpArrival uses
 * that echo to tell this exchange's answer from stray datagrams and to time the round trip.
 * DecodeSntpReply and IsInvalidSntpReply read the header bits and the big-endian fields, and
 * timestamps become serial dates in days, which EstimatedNetTime combines with a roundtrip in
 * milliseconds.
 */
#include "clock/sntp_packet.h"

#include <algorithm>
#include <cstring>

namespace orvanto {

namespace {

// NextRequestCounter wraps to 0 at this limit, so counters stay in 0 to 2147483646.
constexpr std::uint32_t kCounterLimit = 2147483647u;
constexpr double kSecondsPerDay = 86400.0;
// Serial date of 1 January 1900, the NTP epoch.
constexpr double kNtpEpochSerial = 2.0;
// Seconds from the NTP epoch to the start of era 1 (7 February 2036).
constexpr double kEraSeconds = 4294967296.0;
// Ticks are compared on their low 30 bits only; adding the modulus to a negative difference undoes
// one wrap of those bits.
constexpr std::uint32_t kTickMask = 0x3FFFFFFF;
constexpr int kTickModulus = 0x40000000;
constexpr int kServerMode = 4;
constexpr int kLowestVersion = 1;
constexpr int kHighestVersion = 4;

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}

// Read in host order, the echoed counter and tick match the values BuildSntpRequest stored with
// memcpy, on either kind of machine.
std::uint32_t HostOrder32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Two's complement of one byte: 255 gives -1 and 128 gives -128.
int Signed8(std::uint8_t byte) { return byte < 128 ? byte : byte - 256; }

}  // namespace

// The addition is unsigned, so 4294967295 wraps to 0, and 2147483646 gives 2147483647, which
// reaches the limit and also gives 0.
std::uint32_t NextRequestCounter(std::uint32_t counter) {
    const std::uint32_t next = counter + 1;
    return next >= kCounterLimit ? 0 : next;
}

SntpPacket BuildSntpRequest(std::uint32_t counter, std::uint32_t tick) {
    SntpPacket request{};
    request[0] = 0x0B;
    std::memcpy(request.data() + 40, &counter, sizeof counter);
    std::memcpy(request.data() + 44, &tick, sizeof tick);
    return request;
}

std::uint32_t EchoedCounter(const SntpPacket& reply) { return HostOrder32(reply.data() + 24); }
std::uint32_t EchoedTick(const SntpPacket& reply) { return HostOrder32(reply.data() + 28); }

double NtpTimestampToSerial(const std::uint8_t* bytes) {
    const std::uint32_t seconds = BigEndian32(bytes);
    // Shifting drops the low 8 bits, so the fraction has 24 bits and is divided by 2^24 below.
    const std::uint32_t fraction24 = BigEndian32(bytes + 4) >> 8;
    // The "no time" test looks at the full 32-bit fraction, not only the 24 bits kept.
    if (seconds == 0 && BigEndian32(bytes + 4) == 0) return kNtpEpochSerial;
    const double era = (seconds & 0x80000000u) ? 0.0 : kEraSeconds;
    // With seconds 0x80000000 the era is 0 and the total is 2147483648 s, about 24855.13 days, so
    // the result is about 24857.13.
    const double total = era + static_cast<double>(seconds) + fraction24 / 16777216.0;
    return kNtpEpochSerial + total / kSecondsPerDay;
}

double NtpFixedPointToSeconds(const std::uint8_t* bytes) {
    const std::uint32_t raw = BigEndian32(bytes);
    // Raw 0x00018000 gives 1.5 s, and 0x80018000 gives -1.5 s.
    const double magnitude = static_cast<double>(raw & 0x7FFFFFFFu) / 65536.0;
    return (raw & 0x80000000u) ? -magnitude : magnitude;
}

SntpReplyFields DecodeSntpReply(const SntpPacket& reply) {
    SntpReplyFields fields;
    // Byte 0 holds leap in bits 7-6, version in bits 5-3 and mode in bits 2-0; 0x24 gives leap 0,
    // version 4, mode 4.
    fields.leapIndicator = reply[0] >> 6;
    fields.versionNumber = (reply[0] >> 3) & 0x07;
    fields.mode = reply[0] & 0x07;
    fields.stratum = reply[1];
    fields.poll = Signed8(reply[2]);
    fields.precision = Signed8(reply[3]);
    fields.rootDelay = NtpFixedPointToSeconds(reply.data() + 4);
    fields.rootDispersion = NtpFixedPointToSeconds(reply.data() + 8);
    fields.referenceTime = NtpTimestampToSerial(reply.data() + 16);
    fields.originateTime = NtpTimestampToSerial(reply.data() + 24);
    fields.receiveTime = NtpTimestampToSerial(reply.data() + 32);
    fields.transmitTime = NtpTimestampToSerial(reply.data() + 40);
    return fields;
}

bool IsInvalidSntpReply(const SntpPacket& reply) {
    const int leapIndicator = reply[0] >> 6;
    const int version = (reply[0] >> 3) & 0x07;
    const int mode = reply[0] & 0x07;
    const int stratum = reply[1];
    bool transmitZero = true;
    // Each of the eight bytes 40-47 must be zero for the transmit timestamp to count as zero.
    for (std::size_t i = 40; i < 48; ++i) transmitZero = transmitZero && reply[i] == 0;
    return leapIndicator == 3 || stratum == 0 || stratum > 15 || transmitZero || mode != kServerMode ||
           version < kLowestVersion || version > kHighestVersion;
}

int RoundTripMs(std::uint32_t arrivalTick, std::uint32_t sentTick) {
    int difference = static_cast<int>(arrivalTick & kTickMask) - static_cast<int>(sentTick & kTickMask);
    if (difference < 0) difference += kTickModulus;
    return difference;
}

double EstimatedNetTime(double receiveTime, double transmitTime, int roundTripMs) {
    const double roundTripDays = roundTripMs / (kSecondsPerDay * 1000.0);
    // With the server holding the request 20 ms and a 100 ms roundtrip, the result is T3 plus 40
    // ms, all in days.
    return transmitTime + (roundTripDays - (transmitTime - receiveTime)) / 2.0;
}

SntpArrival JudgeSntpArrival(std::span<const std::uint8_t> datagram, bool acceptedSender,
                             std::uint32_t counter, std::uint32_t arrivalTick, int timeoutMs) {
    SntpArrival arrival;
    if (datagram.size() != kSntpPacketSize || !acceptedSender) return arrival;
    std::copy(datagram.begin(), datagram.end(), arrival.reply.begin());
    // A counter that does not match returns a fresh NotOurs arrival, so the copied bytes are not
    // handed back.
    if (EchoedCounter(arrival.reply) != counter) return SntpArrival{};
    arrival.roundTripMs = RoundTripMs(arrivalTick, EchoedTick(arrival.reply));
    // A roundtrip equal to timeoutMs is still a Reply; only a larger one is TooLate.
    arrival.kind = arrival.roundTripMs > timeoutMs ? SntpArrivalKind::TooLate : SntpArrivalKind::Reply;
    return arrival;
}

}  // namespace orvanto
