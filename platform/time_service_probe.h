// TimeServiceProbe: whether another time service keeps this machine's clock.
// Two programs stepping one clock fight each other, so the clock correction
// only measures the offset while another service keeps the clock.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvanto {

class TimeServiceProbe {
public:
    virtual ~TimeServiceProbe() = default;
    // The name of the service that keeps the clock, or nothing.
    virtual std::optional<std::string> ClockKeeper() = 0;
};

// The name shown when the system says a service keeps its clock but no
// daemon known by name runs.
inline constexpr const char* kSystemNtpSynchronisation = "NTP synchronisation";

// What the system's time settings service tells ("timedatectl show -p NTP
// -p NTPSynchronized"): whether network time is switched on, and whether
// the clock is synchronised.
struct SystemNtpState {
    bool ntp = false;
    bool synchronised = false;
    bool operator==(const SystemNtpState&) const = default;
};

// What "chronyc -n tracking" found on the system's command socket.
enum class ChronycAnswer {
    DaemonAnswered,  // the system's chronyd answered
    NoDaemon,        // chronyc ran, but no chronyd answered it
    CannotTell,      // no chronyc, or it failed otherwise
};

// A time daemon among the running processes.
struct RunningDaemon {
    std::string name;  // as shown ("chronyd", "systemd-timesyncd", "ntpd")
    // Its command line says it never touches the clock (chronyd -x).
    bool leavesClockAlone = false;
    bool operator==(const RunningDaemon&) const = default;
};

// The real probe. The services are asked first, the process names only when
// they cannot tell:
// 1. when the system's time settings service answers, a service keeps the
//    clock exactly when network time is on or the clock is synchronised;
//    it is named after the daemon that runs (or "NTP synchronisation");
// 2. otherwise the running daemons that may touch the clock count (a
//    chronyd started with -x does not), and a chronyd among them only when
//    chronyc reaches it on the system's socket or cannot tell.
// The process folder and both queries are handed in so that tests can stand
// in for them.
class SystemTimeServiceProbe : public TimeServiceProbe {
public:
    using NtpStateQuery = std::function<std::optional<SystemNtpState>()>;
    using ChronycQuery = std::function<ChronycAnswer()>;
    explicit SystemTimeServiceProbe(std::string processFolder = "/proc",
                                    NtpStateQuery ntpState = &TimedatectlNtpState,
                                    ChronycQuery chronyc = &ChronycTracking);
    std::optional<std::string> ClockKeeper() override;

    // The known time daemons whose command name appears in
    // `processFolder`/<pid>/comm, in the order of the known daemons
    // (chronyd, systemd-timesyncd, ntpd), each once.
    static std::vector<RunningDaemon> RunningTimeDaemons(const std::string& processFolder);
    // The first of them, whatever its command line.
    static std::optional<std::string> RunningTimeDaemon(const std::string& processFolder);
    // "timedatectl show -p NTP -p NTPSynchronized" (waits at most two
    // seconds); nothing when it cannot answer (no program, no service).
    static std::optional<SystemNtpState> TimedatectlNtpState();
    // Reads the answer of that command; nothing when it holds neither value.
    static std::optional<SystemNtpState> ParseNtpState(const std::string& output);
    // "chronyc -n tracking" (waits at most two seconds).
    static ChronycAnswer ChronycTracking();

private:
    std::string processFolder_;
    NtpStateQuery ntpState_;
    ChronycQuery chronyc_;
};

// A probe that answers as told and counts the questions.
class FakeTimeServiceProbe : public TimeServiceProbe {
public:
    explicit FakeTimeServiceProbe(std::optional<std::string> keeper = std::nullopt)
        : keeper_(std::move(keeper)) {}
    std::optional<std::string> ClockKeeper() override {
        ++asked_;
        return keeper_;
    }
    void SetKeeper(std::optional<std::string> keeper) { keeper_ = std::move(keeper); }
    int Asked() const { return asked_; }

private:
    std::optional<std::string> keeper_;
    int asked_ = 0;
};

}  // namespace orvanto
