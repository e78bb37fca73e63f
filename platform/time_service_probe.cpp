/*
 * Decides which time service, if any, keeps the machine's clock. ClockKeeper first asks the
 * handed-in NTP state query, which by default runs timedatectl through RunProgram and reads it
 * with ParseNtpState; when that query answers, it alone decides. Otherwise the daemons decide.
 * RunningTimeDaemons finds them by matching each process's comm file against kTimeDaemons, and a
 * daemon counts only if its cmdline lacks a leave-alone option. The chronyc query is asked before
 * chronyd is named.
 */
#include "platform/time_service_probe.h"

#include <QProcess>
#include <QStandardPaths>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace orvanto {

namespace {

// The row order in kTimeDaemons sets the order of RunningTimeDaemons, and so which name
// ClockKeeper gives first.
struct TimeDaemon {
    const char* commandName;  // as /proc/<pid>/comm holds it (at most 15 characters)
    const char* shownName;
    // A command-line argument with which the daemon never touches the clock.
    const char* leavesClockAloneOption;
};

// comm holds the shortened "systemd-timesyn". With ntpd and chronyd both running, chronyd comes
// first. A null option means the daemon never counts as leaving the clock alone.
constexpr std::array<TimeDaemon, 3> kTimeDaemons = {{
    {"chronyd", "chronyd", "-x"},
    {"systemd-timesyn", "systemd-timesyncd", nullptr},
    {"ntpd", "ntpd", nullptr},
}};

// Each wait in RunProgram uses this limit, so one run may take about six seconds.
constexpr int kQueryLimitMs = 2000;

// Only all-digit names are processes, so "self" and "sys" are skipped.
bool IsProcessFolderName(const std::string& name) {
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

std::string CommandNameOf(const std::filesystem::path& processFolder) {
    // Only the first line is read; a missing file gives an empty name, which matches no daemon.
    std::ifstream in(processFolder / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// The arguments of /proc/<pid>/cmdline (NUL-separated), the program first.
std::vector<std::string> CommandLineOf(const std::filesystem::path& processFolder) {
    std::ifstream in(processFolder / "cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::string argument;
    // Each NUL ends an argument: "/usr/sbin/chronyd\0-x\0" gives {"/usr/sbin/chronyd", "-x"}. A
    // last argument without a closing NUL is still kept.
    for (const char c : all) {
        if (c == '\0') {
            arguments.push_back(argument);
            argument.clear();
        } else {
            argument += c;
        }
    }
    if (!argument.empty()) arguments.push_back(argument);
    return arguments;
}

bool HasArgument(const std::vector<std::string>& arguments, const char* wanted) {
    if (!wanted) return false;
    // Index 0 is the program itself, not an argument.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == wanted) return true;
    }
    return false;
}

struct ProcessRun {
    bool started = false;
    bool finished = false;
    int exitCode = -1;
    std::string output;
};

// Runs a program found on the search path, waiting at most the limit.
ProcessRun RunProgram(const char* name, const QStringList& arguments) {
    ProcessRun run;
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
    // When the program is not on the search path, the run is returned unstarted, which both
    // queries read as unable to tell.
    if (program.isEmpty()) return run;
    QProcess process;
    // Channels are merged, so chronyc's "Cannot talk to daemon" is found whichever channel it was
    // written to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    run.started = process.waitForStarted(kQueryLimitMs);
    if (!run.started) return run;
    if (!process.waitForFinished(kQueryLimitMs)) {
        // An overrunning process is killed and reaped; the run stays unfinished and its output is
        // dropped.
        process.kill();
        process.waitForFinished(kQueryLimitMs);
        return run;
    }
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = process.readAll().toStdString();
    return run;
}

}  // namespace

SystemTimeServiceProbe::SystemTimeServiceProbe(std::string processFolder, NtpStateQuery ntpState,
                                               ChronycQuery chronyc)
    : processFolder_(std::move(processFolder)),
      ntpState_(std::move(ntpState)),
      chronyc_(std::move(chronyc)) {}

std::optional<std::string> SystemTimeServiceProbe::ClockKeeper() {
    const std::vector<RunningDaemon> daemons = RunningTimeDaemons(processFolder_);
    std::vector<std::string> mayTouch;
    for (const RunningDaemon& daemon : daemons) {
        if (!daemon.leavesClockAlone) mayTouch.push_back(daemon.name);
    }

    // A null query counts as unable to tell. If network time is off and the clock is
    // unsynchronised, nothing keeps it, even while a daemon runs. Otherwise the first daemon that
    // may touch the clock is named, or kSystemNtpSynchronisation when there is none. chronyc is
    // not asked on this path.
    if (const std::optional<SystemNtpState> state = ntpState_ ? ntpState_() : std::nullopt) {
        if (!state->ntp && !state->synchronised) return std::nullopt;
        return mayTouch.empty() ? std::string(kSystemNtpSynchronisation) : mayTouch.front();
    }
    // chronyd is passed over only on NoDaemon, so CannotTell still names it. It is listed at most
    // once, so this costs at most one chronyc run.
    for (const std::string& name : mayTouch) {
        // A chronyd that chronyc cannot reach on the system's socket is not
        // the system's time service (a private one, say).
        if (name == "chronyd" && chronyc_ && chronyc_() == ChronycAnswer::NoDaemon) continue;
        return name;
    }
    return std::nullopt;
}

std::vector<RunningDaemon> SystemTimeServiceProbe::RunningTimeDaemons(const std::string& processFolder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(processFolder, error);
    // A missing or unreadable folder gives no daemons.
    if (error) return {};
    // Per known daemon: found at all, and whether every one found leaves the
    // clock alone.
    std::array<std::optional<bool>, kTimeDaemons.size()> found;
    for (const auto& entry : entries) {
        if (!IsProcessFolderName(entry.path().filename().string())) continue;
        const std::string name = CommandNameOf(entry.path());
        for (std::size_t i = 0; i < kTimeDaemons.size(); ++i) {
            if (name != kTimeDaemons[i].commandName) continue;
            const bool alone =
                HasArgument(CommandLineOf(entry.path()), kTimeDaemons[i].leavesClockAloneOption);
            // A daemon leaves the clock alone only while every process of it does. Example: pid
            // 300 with -x gives true, then pid 301 without -x makes it false for good.
            found[i] = found[i].value_or(true) && alone;
        }
    }
    std::vector<RunningDaemon> daemons;
    // Results follow the table order, not the folder order, with each daemon once.
    for (std::size_t i = 0; i < kTimeDaemons.size(); ++i) {
        if (found[i]) daemons.push_back({kTimeDaemons[i].shownName, *found[i]});
    }
    return daemons;
}

std::optional<std::string> SystemTimeServiceProbe::RunningTimeDaemon(const std::string& processFolder) {
    const std::vector<RunningDaemon> daemons = RunningTimeDaemons(processFolder);
    if (daemons.empty()) return std::nullopt;
    return daemons.front().name;
}

std::optional<SystemNtpState> SystemTimeServiceProbe::ParseNtpState(const std::string& output) {
    SystemNtpState state;
    bool ntpSeen = false;
    bool synchronisedSeen = false;
    std::istringstream lines(output);
    // Lines without '=' are skipped. Only an exact "yes" is true, and a missing key stays false,
    // so "NTPSynchronized=yes" alone gives {false, true}.
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const bool yes = line.substr(equals + 1) == "yes";
        if (key == "NTP") {
            state.ntp = yes;
            ntpSeen = true;
        } else if (key == "NTPSynchronized") {
            state.synchronised = yes;
            synchronisedSeen = true;
        }
    }
    if (!ntpSeen && !synchronisedSeen) return std::nullopt;
    return state;
}

std::optional<SystemNtpState> SystemTimeServiceProbe::TimedatectlNtpState() {
    const ProcessRun run =
        RunProgram("timedatectl", {QStringLiteral("show"), QStringLiteral("-p"), QStringLiteral("NTP"),
                                   QStringLiteral("-p"), QStringLiteral("NTPSynchronized")});
    // An unfinished run or a nonzero exit gives nothing, whatever was printed.
    if (!run.finished || run.exitCode != 0) return std::nullopt;
    return ParseNtpState(run.output);
}

ChronycAnswer SystemTimeServiceProbe::ChronycTracking() {
    const ProcessRun run = RunProgram("chronyc", {QStringLiteral("-n"), QStringLiteral("tracking")});
    // Not found, not started, overrun or crashed means unable to tell. Any other nonzero exit is
    // NoDaemon only when the unreachable-daemon message appears.
    if (!run.finished) return ChronycAnswer::CannotTell;
    if (run.exitCode == 0) return ChronycAnswer::DaemonAnswered;
    // "506 Cannot talk to daemon": nothing listens on the command socket.
    if (run.output.find("Cannot talk to daemon") != std::string::npos) return ChronycAnswer::NoDaemon;
    return ChronycAnswer::CannotTell;
}

}  // namespace orvanto
