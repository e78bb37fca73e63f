// ICMP echo request and reply (RFC 792) over a Linux ICMP socket, awaited
// on the event loop.
#include "platform/pinger.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace orvanto {

namespace {

constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kPayloadSize = 56;

// The Internet checksum of RFC 1071: the ones' complement of the ones'
// complement sum of the 16-bit words.
std::uint16_t InternetChecksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += (data[i] << 8) | data[i + 1];
    if (size % 2 == 1) sum += data[size - 1] << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

bool IsRefusal(int error) { return error == EACCES || error == EPERM || error == EPROTONOSUPPORT; }

int OpenIcmpSocket(IcmpPinger::SocketKind kind, bool& raw) {
    if (kind != IcmpPinger::SocketKind::Raw) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd >= 0 || kind == IcmpPinger::SocketKind::Datagram || !IsRefusal(errno)) {
            raw = false;
            return fd;
        }
    }
    raw = true;
    return ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
}

std::array<std::uint8_t, kHeaderSize + kPayloadSize> EchoRequest(std::uint16_t id, std::uint16_t sequence) {
    std::array<std::uint8_t, kHeaderSize + kPayloadSize> packet{};
    packet[0] = kEchoRequest;
    packet[4] = static_cast<std::uint8_t>(id >> 8);
    packet[5] = static_cast<std::uint8_t>(id & 0xFF);
    packet[6] = static_cast<std::uint8_t>(sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(sequence & 0xFF);
    for (std::size_t i = 0; i < kPayloadSize; ++i) packet[kHeaderSize + i] = static_cast<std::uint8_t>(i);
    const std::uint16_t checksum = InternetChecksum(packet.data(), packet.size());
    packet[2] = static_cast<std::uint8_t>(checksum >> 8);
    packet[3] = static_cast<std::uint8_t>(checksum & 0xFF);
    return packet;
}

// Whether a received datagram is the reply to our request. A raw socket sees
// the IP header and every ICMP message of the host; a datagram socket sees
// only the ICMP message, with the identifier set by the kernel.
bool IsOurReply(const std::uint8_t* data, std::size_t size, bool raw, std::uint16_t id,
                std::uint16_t sequence) {
    if (raw) {
        if (size < 20) return false;
        const std::size_t ipHeader = static_cast<std::size_t>(data[0] & 0x0F) * 4;
        if (ipHeader < 20 || size < ipHeader + kHeaderSize) return false;
        data += ipHeader;
        size -= ipHeader;
    }
    if (size < kHeaderSize || data[0] != kEchoReply || data[1] != 0) return false;
    const std::uint16_t replyId = static_cast<std::uint16_t>((data[4] << 8) | data[5]);
    const std::uint16_t replySequence = static_cast<std::uint16_t>((data[6] << 8) | data[7]);
    return replySequence == sequence && (!raw || replyId == id);
}

struct EchoMatch {
    in_addr_t from;  // network byte order
    bool raw;
    std::uint16_t id;
    std::uint16_t sequence;
};

// One echo on its way: the socket, a notifier of arriving datagrams and the
// time limit; answered once, by our reply or by the limit, then gone. The
// answer is dropped when the context went first.
class PendingEcho : public QObject {
public:
    PendingEcho(QObject* owner, QObject* context, int fd, EchoMatch match, Pinger::Answer answer)
        : QObject(owner),
          context_(context),
          hasContext_(context != nullptr),
          fd_(fd),
          match_(match),
          answer_(std::move(answer)),
          notifier_(fd, QSocketNotifier::Read, this) {}
    ~PendingEcho() override { CloseSocket(); }

    void Start(int timeoutMs) {
        sent_.start();
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { ReadReplies(); });
        QTimer::singleShot(timeoutMs, this, [this] { Finish(std::nullopt); });
    }

private:
    void ReadReplies() {
        std::array<std::uint8_t, 1500> buffer{};
        // Bounded: every round takes one datagram off the socket.
        while (answer_) {
            sockaddr_in from{};
            socklen_t fromSize = sizeof from;
            const ssize_t got = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                           reinterpret_cast<sockaddr*>(&from), &fromSize);
            if (got < 0) return;
            if (from.sin_addr.s_addr != match_.from) continue;
            if (!IsOurReply(buffer.data(), static_cast<std::size_t>(got), match_.raw, match_.id,
                            match_.sequence))
                continue;
            Finish(static_cast<int>(sent_.elapsed()));
        }
    }

    void Finish(std::optional<int> milliseconds) {
        if (!answer_) return;
        const Pinger::Answer answer = std::move(answer_);
        answer_ = nullptr;
        notifier_.setEnabled(false);
        CloseSocket();
        deleteLater();
        if (hasContext_ && !context_) return;
        answer(milliseconds);
    }

    void CloseSocket() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    QPointer<QObject> context_;
    bool hasContext_;
    int fd_;
    EchoMatch match_;
    Pinger::Answer answer_;
    QSocketNotifier notifier_;
    QElapsedTimer sent_;
};

}  // namespace

void IcmpPinger::Ping(const std::string& host, int timeoutMs, QObject* context, Answer answer) {
    // The echo waits on the lookup's answer; both go with the context.
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    lookup_.LookUp(host, &echoes_,
                   [this, timeoutMs, guard, hasContext,
                    answer = std::move(answer)](std::optional<std::uint32_t> address) {
                       if (hasContext && !guard) return;
                       if (!address) {
                           answer(std::nullopt);
                           return;
                       }
                       StartEcho(*address, timeoutMs, guard.data(), answer);
                   });
}

void IcmpPinger::StartEcho(std::uint32_t address, int timeoutMs, QObject* context, Answer answer) {
    bool raw = false;
    const int fd = OpenIcmpSocket(kind_, raw);
    if (fd < 0) {
        answer(std::nullopt);
        return;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address);
    const std::uint16_t id = static_cast<std::uint16_t>(::getpid() & 0xFFFF);
    const std::uint16_t sequence = ++sequence_;
    const auto request = EchoRequest(id, sequence);
    if (::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target) < 0) {
        ::close(fd);
        answer(std::nullopt);
        return;
    }
    auto* echo = new PendingEcho(&echoes_, context, fd, EchoMatch{target.sin_addr.s_addr, raw, id, sequence},
                                 std::move(answer));
    echo->Start(timeoutMs < 0 ? 0 : timeoutMs);
}

}  // namespace orvanto
