/*
 * Converts IPv4 addresses between dotted text and 32-bit numbers, and resolves host names without
 * blocking through QHostInfo. LookUp answers dotted text and empty names before it returns. Any
 * other name gets a PendingLookup that is parented to the caller's context. Its resolver reply
 * races a kNameLookupLimitMs timer, and the first of the two is handed to the answer. OwnAddresses
 * reads the network interfaces directly, so it never asks a name server.
 */
#include "platform/host_lookup.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTimer>

#include <charconv>

namespace orvanto {

std::string DottedFromIPv4(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::optional<std::uint32_t> IPv4FromDotted(const std::string& text) {
    std::uint32_t result = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at == end || *at != '.') return std::nullopt;
            ++at;
        }
        // An empty part, as in "1..2.3", stops here before from_chars is reached.
        if (at == end || *at < '0' || *at > '9') return std::nullopt;
        unsigned value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        // The three-digit cap rejects "0001" while "010" still reads as 10.
        if (error != std::errc{} || value > 255 || next - at > 3) return std::nullopt;
        at = next;
        result = (result << 8) | value;
    }
    if (at != end) return std::nullopt;
    return result;
}

bool IsLoopbackIPv4(std::uint32_t address) { return (address >> 24) == 127; }

namespace {

// The first IPv4 entry in the resolver's order wins, so a name with only IPv6 addresses gives
// nothing.
std::optional<std::uint32_t> FirstIPv4(const QHostInfo& info) {
    if (info.error() != QHostInfo::NoError) return std::nullopt;
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) return address.toIPv4Address();
    }
    return std::nullopt;
}

// One name on its way: answered by the resolver or by the time limit,
// whichever comes first; it goes with its context.
class PendingLookup : public QObject {
public:
    // Because the context is the parent, destroying the context deletes this object, and neither
    // callback below runs after that.
    PendingLookup(QObject* context, HostLookup::Answer answer)
        : QObject(context), answer_(std::move(answer)) {}

    void Start(const QString& name) {
        id_ = QHostInfo::lookupHost(name, this, [this](const QHostInfo& info) { Finish(FirstIPv4(info)); });
        QTimer::singleShot(kNameLookupLimitMs, this, [this] {
            QHostInfo::abortHostLookup(id_);
            Finish(std::nullopt);
        });
    }

private:
    // The answer is moved out and cleared first, so whichever of the reply or the timer arrives
    // second returns at once. The answer is called last, after deleteLater.
    void Finish(std::optional<std::uint32_t> address) {
        if (!answer_) return;
        const HostLookup::Answer answer = std::move(answer_);
        answer_ = nullptr;
        deleteLater();
        answer(address);
    }

    HostLookup::Answer answer_;
    int id_ = -1;
};

}  // namespace

void SystemHostLookup::LookUp(const std::string& name, QObject* context, Answer answer) {
    if (const auto dotted = IPv4FromDotted(name)) {
        answer(dotted);
        return;
    }
    // An empty name is refused without asking the resolver.
    if (name.empty()) {
        answer(std::nullopt);
        return;
    }
    (new PendingLookup(context, std::move(answer)))->Start(QString::fromStdString(name));
}

std::string SystemHostLookup::LocalHostName() { return QHostInfo::localHostName().toStdString(); }

std::vector<std::string> SystemHostLookup::OwnAddresses() {
    std::vector<std::string> result;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        // Loopback is excluded twice: by the interface flag here and by the address check below.
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress& address = entry.ip();
            if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback()) continue;
            result.push_back(address.toString().toStdString());
        }
    }
    // A machine without any up, non-loopback IPv4 address still gets one entry.
    if (result.empty()) result.push_back("127.0.0.1");
    return result;
}

}  // namespace orvanto
