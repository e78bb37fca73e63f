/*
 * Runs one SNTP exchange as a chain of event-loop steps: Query looks up the server, Resolved
 * starts the time limit and sends, and ReceiveStep or TimeoutStep finishes. exchange_ numbers the
 * exchanges. Any event handler may call Query again from inside the step, so after each handler a
 * step continues only if exchange_ is unchanged, and an older exchange never ends a newer one.
 * Every ending goes through EndExchange and OnFinished.
 */
#include "clock/sntp_client.h"

#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include <charconv>
#include <vector>

namespace orvanto {

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;  // 127.0.0.1
// The largest datagram read in full; anything longer is refused anyway.
constexpr qint64 kLargestDatagram = 65536;

// Shared by every client of the process, so that a late reply to an
// abandoned request of any client never matches a newer one.
std::uint32_t requestCounter = 0;

// A server port: 1..65535.
std::optional<quint16> PortNumber(const std::string& text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // end must reach the text's end, so "123x" fails; from_chars on unsigned rejects "-1" and
    // "+1"; "0" and "70000" parse but fail the range test.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value == 0 ||
        value > 65535)
        return std::nullopt;
    return static_cast<quint16>(value);
}

std::uint16_t ErrorCode(QAbstractSocket::SocketError error) {
    // Events carry 16 bits, so the enum keeps its low half: UnknownSocketError (-1) becomes
    // 0xFFFF.
    return static_cast<std::uint16_t>(static_cast<int>(error) & 0xFFFF);
}

}  // namespace

TSNTPClient::TSNTPClient(const Clock& clock, HostLookup& lookup, QObject* parent)
    : QObject(parent), clock_(clock), lookup_(lookup) {}

TSNTPClient::~TSNTPClient() = default;

std::uint32_t TSNTPClient::RequestCounter() { return requestCounter; }

void TSNTPClient::CreateSocket() {
    // Created on the first Query only; both objects are children of this client and are deleted
    // with it.
    client_ = new QUdpSocket(this);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(client_, &QUdpSocket::readyRead, this, [this] { ReceiveStep(client_); });
    connect(client_, &QUdpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) { ErrorStep(ErrorCode(error)); });
    connect(timer_, &QTimer::timeout, this, [this] { TimeoutStep(); });
}

void TSNTPClient::CloseSocket() {
    if (client_) client_->close();
}

void TSNTPClient::Query() {
    if (!timer_) {
        CreateSocket();
    } else {
        // Closing the socket and stopping the timer keeps a late datagram or time limit of the
        // abandoned exchange out of the new one.
        CloseSocket();
        timer_->stop();
    }
    ++exchange_;
    timedOut_ = false;
    waiting_ = true;

    // Cleared so that an address resolved for the previous server is no longer accepted as a
    // sender.
    serverIP_ = "0.0.0.0";
    serverAddress_.reset();
    const std::vector<std::string> own = lookup_.OwnAddresses();
    machineAddress_ = own.empty() ? "127.0.0.1" : own.front();

    // A machine without a network resolves nothing; it can still ask a
    // server on 127.0.0.1. Loopback addresses are used as they resolve, so
    // that a server listening on loopback only is reached and nothing goes
    // out on the network. The name is looked up without blocking: the
    // exchange goes on when the answer comes (a newer Query drops it).
    if (machineAddress_ == "127.0.0.1") {
        Resolved(std::nullopt);
        return;
    }
    const std::uint64_t exchange = exchange_;
    lookup_.LookUp(hostAddr_, this, [this, exchange](std::optional<std::uint32_t> address) {
        if (exchange == exchange_) Resolved(address);
    });
}

void TSNTPClient::Resolved(std::optional<std::uint32_t> address) {
    serverAddress_ = address;
    if (serverAddress_) serverIP_ = DottedFromIPv4(*serverAddress_);

    // A failed lookup is an error unless the host equals the machine's own address.
    if (!serverAddress_ && hostAddr_ != machineAddress_) {
        waiting_ = false;
        const std::uint64_t exchange = exchange_;
        if (OnResolveError) OnResolveError(*this);
        if (exchange == exchange_) EndExchange();
        return;
    }

    replyReceived_ = false;
    timer_->start(timeout_);

    if (serverAddress_ || hostAddr_ == "127.0.0.1") {
        Send(serverAddress_ ? serverIP_ : hostAddr_);
    } else {
        timer_->stop();
        waiting_ = false;
        EndExchange();
    }
}

void TSNTPClient::Send(const std::string& peer) {
    const std::uint64_t exchange = exchange_;

    // Port 0: the system chooses a free port; the reply comes back to it.
    if (!client_->bind(QHostAddress::AnyIPv4, 0)) {
        if (exchange != exchange_) return;  // an error handler started a new exchange
    }

    // Advanced before the request is built, so the request and JudgeSntpArrival compare the same
    // counter.
    requestCounter = NextRequestCounter(requestCounter);
    sentTick_ = clock_.TickMs();
    // Kept to become OriginateTime once a reply is accepted.
    sentLocalTime_ = clock_.LocalNow();
    const SntpPacket request = BuildSntpRequest(requestCounter, sentTick_);

    const auto port = PortNumber(hostPort_);
    // The timer already runs, so after the error report the exchange still ends through
    // TimeoutStep.
    if (!port) {
        ErrorStep(ErrorCode(QAbstractSocket::SocketAddressNotAvailableError));
        return;
    }
    client_->writeDatagram(reinterpret_cast<const char*>(request.data()), static_cast<qint64>(request.size()),
                           QHostAddress(QString::fromStdString(peer)), *port);
}

bool TSNTPClient::AcceptedSender(std::uint32_t sender) const {
    // Loopback replies are accepted from any server, besides the resolved address.
    return sender == kLoopback || (serverAddress_ && sender == *serverAddress_);
}

void TSNTPClient::ReceiveStep(QUdpSocket* socket) {
    // Taken before any other work, so reading and decoding do not add to the measured arrival.
    const std::uint32_t arrivalTick = clock_.TickMs();
    // Late notifications after CloseSocket, or with nothing queued, are ignored.
    if (socket->state() != QAbstractSocket::BoundState || !socket->hasPendingDatagrams()) return;

    timer_->stop();
    // Set so that a timeout already queued on the event loop does nothing.
    replyReceived_ = true;

    const qint64 pending = socket->pendingDatagramSize();
    // Capped at 64 KiB and at least one byte, also when the pending size is unknown (negative) or
    // zero.
    std::vector<char> buffer(static_cast<std::size_t>(pending < 0 ? 0 : std::min(pending, kLargestDatagram)) +
                             1);
    QHostAddress sender;
    const qint64 got = socket->readDatagram(buffer.data(), static_cast<qint64>(buffer.size()), &sender);
    if (got < 0) {
        CloseSocket();
        waiting_ = false;
        const std::uint64_t exchange = exchange_;
        if (OnReceiveError) OnReceiveError(*this);
        if (exchange == exchange_) EndExchange();
        return;
    }

    bool isIPv4 = false;
    const std::uint32_t senderAddress = sender.toIPv4Address(&isIPv4);
    const SntpArrival arrival = JudgeSntpArrival(
        std::span(reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::size_t>(got)),
        isIPv4 && AcceptedSender(senderAddress), requestCounter, arrivalTick, timeout_);
    // The socket closes after the first datagram, so an exchange judges one reply at most.
    CloseSocket();
    waiting_ = false;
    if (arrival.kind == SntpArrivalKind::NotOurs) {
        // A foreign datagram leaves the previous results untouched and fires no event.
        EndExchange();
        return;
    }

    rawReply_ = arrival.reply;
    fields_ = DecodeSntpReply(arrival.reply);
    roundTrip_ = arrival.roundTripMs;
    if (arrival.kind == SntpArrivalKind::TooLate) {
        // A late reply still updates the fields and RoundTrip and sets TimedOut, but fires no
        // OnTimeout.
        timedOut_ = true;
        EndExchange();
        return;
    }

    serverTime_ = fields_.transmitTime;
    netTime_ = EstimatedNetTime(fields_.receiveTime, fields_.transmitTime, roundTrip_);
    invalidReply_ = IsInvalidSntpReply(arrival.reply);
    // Replaced by the local send time, so OriginateTime reports this machine's clock rather than
    // the field the server sent.
    fields_.originateTime = sentLocalTime_;
    const std::uint64_t exchange = exchange_;
    if (OnDataAvailable) OnDataAvailable(*this, 0);
    if (exchange == exchange_ && OnDataAvailableExt) OnDataAvailableExt(*this, netTime_, 0);
    if (exchange == exchange_) EndExchange();
}

void TSNTPClient::TimeoutStep() {
    if (replyReceived_) return;
    timedOut_ = true;
    timer_->stop();
    CloseSocket();
    waiting_ = false;
    const std::uint64_t exchange = exchange_;
    if (OnTimeout) OnTimeout(*this);
    if (exchange == exchange_) EndExchange();
}

void TSNTPClient::ErrorStep(std::uint16_t error) {
    // Only reports: the exchange is not ended and Busy stays true.
    if (OnWinsockError) OnWinsockError(*this, error);
}

void TSNTPClient::EndExchange() {
    if (OnFinished) OnFinished(*this);
}

}  // namespace orvanto
