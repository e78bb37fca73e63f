// A datagram as the SNTP client meets it: the first 13 bytes of the input
// set the scene (whether the sender is accepted, the waiting request's
// counter, the arrival tick, the time allowed), the rest is the datagram of
// any length. The receive rules judge it; what they take as a reply is
// decoded and checked as the client would.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "clock/sntp_packet.h"

using namespace orvanto;

namespace {

constexpr std::size_t kSceneSize = 13;

std::uint32_t Take32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kSceneSize) return 0;
    const bool acceptedSender = data[0] & 1;
    const std::uint32_t counter = Take32(data + 1);
    const std::uint32_t arrivalTick = Take32(data + 5);
    // The client's timeouts are whole milliseconds from 0 up.
    const int timeoutMs = static_cast<int>(Take32(data + 9) & 0x7FFFFFFFu);
    const std::span<const std::uint8_t> datagram(data + kSceneSize, size - kSceneSize);

    const SntpArrival arrival = JudgeSntpArrival(datagram, acceptedSender, counter, arrivalTick, timeoutMs);
    if (arrival.kind == SntpArrivalKind::NotOurs) {
        const bool couldBeOurs =
            acceptedSender && datagram.size() == kSntpPacketSize && Take32(datagram.data() + 24) == counter;
        if (couldBeOurs) std::abort();
        return 0;
    }
    if (!acceptedSender || datagram.size() != kSntpPacketSize || EchoedCounter(arrival.reply) != counter ||
        !std::equal(datagram.begin(), datagram.end(), arrival.reply.begin()))
        std::abort();
    if (arrival.roundTripMs < 0 ||
        (arrival.kind == SntpArrivalKind::Reply) != (arrival.roundTripMs <= timeoutMs))
        std::abort();

    const SntpReplyFields fields = DecodeSntpReply(arrival.reply);
    (void)IsInvalidSntpReply(arrival.reply);
    (void)EstimatedNetTime(fields.receiveTime, fields.transmitTime, arrival.roundTripMs);
    (void)NextRequestCounter(counter);
    return 0;
}
