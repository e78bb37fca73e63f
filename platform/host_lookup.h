// HostLookup: turns server names into IPv4 addresses and tells the machine's
// own addresses. The SNTP client, the pinger and the connection check use it;
// tests hand in a fake so that no name is ever sent to a name server.
//
// A name is looked up without blocking the thread: the answer comes later
// from the thread's event loop, so that a window keeps answering while a
// name server is slow or unreachable.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvanto {

// "a.b.c.d" for an IPv4 address held as a number (a is the top byte).
std::string DottedFromIPv4(std::uint32_t address);
// The number of a dotted IPv4 address; nothing for any other text.
std::optional<std::uint32_t> IPv4FromDotted(const std::string& text);
// True for the loopback block 127.0.0.0/8.
bool IsLoopbackIPv4(std::uint32_t address);

// The time a name lookup may take: the system resolver's own default (two
// tries of five seconds); a lookup still open then counts as failed.
inline constexpr int kNameLookupLimitMs = 10000;

class HostLookup {
public:
    // The first IPv4 address of the name; nothing when it cannot be resolved.
    using Answer = std::function<void(std::optional<std::uint32_t> address)>;

    virtual ~HostLookup() = default;
    // Looks a dotted address or a host name up. A dotted address (and an
    // empty name) is answered at once, before LookUp returns; a name later,
    // from this thread's event loop, within kNameLookupLimitMs. The answer
    // comes once, and never after `context` is destroyed.
    virtual void LookUp(const std::string& name, QObject* context, Answer answer) = 0;
    // The machine's own host name.
    virtual std::string LocalHostName() = 0;
    // The machine's own IPv4 addresses as dotted text: those of the network
    // interfaces that are up, other than loopback; just "127.0.0.1" when
    // there is none (a machine without a network).
    virtual std::vector<std::string> OwnAddresses() = 0;
};

// The real lookup: QHostInfo for names, QNetworkInterface for the machine's
// own addresses (so asking for them never needs a name server).
class SystemHostLookup : public HostLookup {
public:
    void LookUp(const std::string& name, QObject* context, Answer answer) override;
    std::string LocalHostName() override;
    std::vector<std::string> OwnAddresses() override;
};

// A lookup that knows only the names it was given. Dotted addresses resolve
// to themselves at once, as with the real lookup; names are answered from the
// event loop after a delay (0 by default: at its next turn), which a test
// sets to stand for a slow name server.
class FakeHostLookup : public HostLookup {
public:
    explicit FakeHostLookup(std::vector<std::string> ownAddresses = {"127.0.0.1"},
                            std::string hostName = "testhost")
        : own_(std::move(ownAddresses)), hostName_(std::move(hostName)) {}

    void AddName(const std::string& name, const std::string& dotted) { names_[name] = dotted; }
    void SetOwnAddresses(std::vector<std::string> addresses) { own_ = std::move(addresses); }
    void SetAnswerDelay(int milliseconds) { delayMs_ = milliseconds; }

    void LookUp(const std::string& name, QObject* context, Answer answer) override {
        resolved_.push_back(name);
        if (const auto dotted = IPv4FromDotted(name)) {
            answer(dotted);
            return;
        }
        if (name.empty()) {
            answer(std::nullopt);
            return;
        }
        const auto found = names_.find(name);
        const std::optional<std::uint32_t> address =
            found == names_.end() ? std::nullopt : IPv4FromDotted(found->second);
        ++pending_;
        auto later = [this, address, answer = std::move(answer)] {
            --pending_;
            answer(address);
        };
        if (context)
            QTimer::singleShot(delayMs_, context, std::move(later));
        else
            QTimer::singleShot(delayMs_, std::move(later));
    }
    std::string LocalHostName() override { return hostName_; }
    std::vector<std::string> OwnAddresses() override { return own_; }

    // Every name asked for, in order.
    const std::vector<std::string>& Resolved() const { return resolved_; }
    // Names asked for and not answered yet.
    int Pending() const { return pending_; }

private:
    std::vector<std::string> own_;
    std::string hostName_;
    std::map<std::string, std::string> names_;
    std::vector<std::string> resolved_;
    int delayMs_ = 0;
    int pending_ = 0;
};

}  // namespace orvanto
