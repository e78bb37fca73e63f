// Pinger: one ICMP echo to a host, timed in milliseconds, without blocking
// the thread: the answer comes from the thread's event loop.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_lookup.h"

namespace orvanto {

class Pinger {
public:
    // The time in milliseconds until the echo reply came back; nothing when
    // the name does not resolve, the echo cannot be sent or no reply came
    // within the limit.
    using Answer = std::function<void(std::optional<int> milliseconds)>;

    virtual ~Pinger() = default;
    // Starts one echo. The answer comes once: at once when the echo cannot
    // start, otherwise from this thread's event loop, within about the name
    // lookup's limit and timeoutMs; never after `context` is destroyed or the
    // pinger itself is gone.
    virtual void Ping(const std::string& host, int timeoutMs, QObject* context, Answer answer) = 0;
};

// ICMP echo over an unprivileged ICMP datagram socket, or over a raw socket
// when the system refuses the datagram kind (net.ipv4.ping_group_range). The
// reply is awaited with a socket notifier and a timer on this thread.
class IcmpPinger : public Pinger {
public:
    enum class SocketKind { Automatic, Datagram, Raw };
    explicit IcmpPinger(HostLookup& lookup, SocketKind kind = SocketKind::Automatic)
        : lookup_(lookup), kind_(kind) {}
    void Ping(const std::string& host, int timeoutMs, QObject* context, Answer answer) override;

private:
    void StartEcho(std::uint32_t address, int timeoutMs, QObject* context, Answer answer);

    HostLookup& lookup_;
    SocketKind kind_;
    unsigned short sequence_ = 0;
    // Owns the echoes on their way: they end with the pinger.
    QObject echoes_;
};

// A pinger that answers from a table (a name missing from it fails) and
// records every name it was asked for: at once, or from the event loop after
// a delay a test sets to stand for a slow network.
class FakePinger : public Pinger {
public:
    void SetTime(const std::string& host, std::optional<int> milliseconds) { times_[host] = milliseconds; }
    void SetAnswerDelay(int milliseconds) { delayMs_ = milliseconds; }
    void Ping(const std::string& host, int timeoutMs, QObject* context, Answer answer) override {
        asked_.push_back(host);
        limits_.push_back(timeoutMs);
        const auto found = times_.find(host);
        const std::optional<int> result = found == times_.end() ? std::nullopt : found->second;
        if (delayMs_ < 0) {
            answer(result);
            return;
        }
        ++pending_;
        auto later = [this, result, answer = std::move(answer)] {
            --pending_;
            answer(result);
        };
        if (context)
            QTimer::singleShot(delayMs_, context, std::move(later));
        else
            QTimer::singleShot(delayMs_, std::move(later));
    }
    const std::vector<std::string>& Asked() const { return asked_; }
    const std::vector<int>& Limits() const { return limits_; }
    // Pings not answered yet.
    int Pending() const { return pending_; }

private:
    std::map<std::string, std::optional<int>> times_;
    std::vector<std::string> asked_;
    std::vector<int> limits_;
    int delayMs_ = -1;  // answer at once
    int pending_ = 0;
};

}  // namespace orvanto
