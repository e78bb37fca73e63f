// The time service probe over a process folder made for the test, and the
// fake the clock tests use.
#include "platform/time_service_probe.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvanto {
namespace {

class ProcessFolder {
public:
    ProcessFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvanto-proc-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ProcessFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    // A process with its command name and, when given, its arguments.
    void Add(const std::string& folder, const std::string& commandName,
             const std::vector<std::string>& arguments = {}) {
        std::filesystem::create_directories(path_ / folder);
        std::ofstream(path_ / folder / "comm") << commandName << "\n";
        std::ofstream cmdline(path_ / folder / "cmdline", std::ios::binary);
        cmdline << "/usr/sbin/" << commandName << '\0';
        for (const std::string& argument : arguments) cmdline << argument << '\0';
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

std::optional<SystemNtpState> CannotTell() { return std::nullopt; }

TEST(SystemTimeServiceProbe, FindsATimeDaemonAmongTheProcessesWhenNoServiceCanTell) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> processes;
        std::optional<std::string> keeper;
    };
    const Case cases[] = {
        {{{"1", "systemd"}, {"77", "bash"}}, std::nullopt},
        {{{"1", "systemd"}, {"412", "chronyd"}}, "chronyd"},
        {{{"388", "systemd-timesyn"}}, "systemd-timesyncd"},
        {{{"900", "ntpd"}}, "ntpd"},
        // A name that only begins like a daemon's is another program.
        {{{"5", "ntpdate"}, {"6", "chronyc"}}, std::nullopt},
        // Folders that are no process are not read.
        {{{"self", "chronyd"}, {"sys", "ntpd"}}, std::nullopt},
        // Several: the first of the table is named.
        {{{"10", "ntpd"}, {"11", "chronyd"}}, "chronyd"},
    };
    for (const Case& c : cases) {
        ProcessFolder folder;
        for (const auto& [pid, name] : c.processes) folder.Add(pid, name);
        SystemTimeServiceProbe probe(folder.Path(), &CannotTell, [] { return ChronycAnswer::CannotTell; });
        EXPECT_EQ(probe.ClockKeeper(), c.keeper) << (c.processes.empty() ? "" : c.processes.back().second);
    }
}

// The services are asked before the process names: a chronyd started with
// -x never touches the clock, and one that chronyc cannot reach on the
// system's socket is not the system's time service.
TEST(SystemTimeServiceProbe, TheServicesDecideBeforeTheProcessNames) {
    const SystemNtpState off{false, false};
    const SystemNtpState on{true, false};
    const SystemNtpState synchronised{false, true};
    struct Case {
        const char* what;
        std::vector<std::string> chronydArguments;  // empty: no chronyd runs
        std::optional<SystemNtpState> system;
        ChronycAnswer chronyc;
        std::optional<std::string> keeper;
    };
    const std::vector<std::string> plain = {"-F", "1"};
    const std::vector<std::string> leavesAlone = {"-x", "-d", "-f", "/tmp/private.conf"};
    const Case cases[] = {
        {"a private chronyd -x, nothing else can tell", leavesAlone, std::nullopt, ChronycAnswer::CannotTell,
         std::nullopt},
        {"a private chronyd -x, the system says no network time", leavesAlone, off,
         ChronycAnswer::DaemonAnswered, std::nullopt},
        {"the system's chronyd, the system says network time is on", plain, on, ChronycAnswer::DaemonAnswered,
         "chronyd"},
        {"a chronyd, but the system says nobody keeps the clock", plain, off, ChronycAnswer::DaemonAnswered,
         std::nullopt},
        {"the system says synchronised, only a chronyd -x runs", leavesAlone, synchronised,
         ChronycAnswer::NoDaemon, kSystemNtpSynchronisation},
        {"no system service; chronyc reaches the daemon", plain, std::nullopt, ChronycAnswer::DaemonAnswered,
         "chronyd"},
        {"no system service; chronyc reaches no daemon", plain, std::nullopt, ChronycAnswer::NoDaemon,
         std::nullopt},
        {"no system service; chronyc cannot tell", plain, std::nullopt, ChronycAnswer::CannotTell, "chronyd"},
        {"no daemon at all, the system says synchronised",
         {},
         synchronised,
         ChronycAnswer::NoDaemon,
         kSystemNtpSynchronisation},
    };
    for (const Case& c : cases) {
        ProcessFolder folder;
        folder.Add("1", "systemd");
        if (!c.chronydArguments.empty()) folder.Add("412", "chronyd", c.chronydArguments);
        int chronycAsked = 0;
        SystemTimeServiceProbe probe(
            folder.Path(), [&] { return c.system; },
            [&] {
                ++chronycAsked;
                return c.chronyc;
            });
        EXPECT_EQ(probe.ClockKeeper(), c.keeper) << c.what;
        if (c.system) {
            EXPECT_EQ(chronycAsked, 0) << c.what << ": the system's answer is enough";
        }
    }
}

// A second chronyd without -x beside a private one keeps the clock.
TEST(SystemTimeServiceProbe, OneChronydThatMayTouchTheClockIsEnough) {
    ProcessFolder folder;
    folder.Add("300", "chronyd", {"-x", "-f", "/tmp/private.conf"});
    folder.Add("301", "chronyd", {"-F", "1"});
    EXPECT_EQ(SystemTimeServiceProbe::RunningTimeDaemons(folder.Path()),
              (std::vector<RunningDaemon>{{"chronyd", false}}));
    folder.Add("302", "ntpd", {"-x"});  // ntpd's -x only slews: it keeps the clock
    EXPECT_EQ(SystemTimeServiceProbe::RunningTimeDaemons(folder.Path()),
              (std::vector<RunningDaemon>{{"chronyd", false}, {"ntpd", false}}));
}

TEST(SystemTimeServiceProbe, ReadsTheAnswerOfTimedatectl) {
    struct Case {
        const char* output;
        std::optional<SystemNtpState> state;
    };
    const Case cases[] = {
        {"NTP=yes\nNTPSynchronized=yes\n", SystemNtpState{true, true}},
        {"NTP=no\nNTPSynchronized=no\n", SystemNtpState{false, false}},
        {"NTP=yes\nNTPSynchronized=no\n", SystemNtpState{true, false}},
        {"NTPSynchronized=yes\n", SystemNtpState{false, true}},
        {"", std::nullopt},
        {"System has not been booted with systemd as init system (PID 1). Can't operate.\n", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemTimeServiceProbe::ParseNtpState(c.output), c.state) << c.output;
}

TEST(SystemTimeServiceProbe, AMissingProcessFolderFindsNoDaemon) {
    EXPECT_EQ(SystemTimeServiceProbe::RunningTimeDaemon("/nonexistent/orvanto-proc"), std::nullopt);
}

// Where neither timedatectl nor chronyc can be found, the probe cannot tell
// and says so, rather than taking a failed start for an answer.
TEST(SystemTimeServiceProbe, WithoutTheProgramsTheQueriesCannotTell) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toUtf8());
    const std::optional<SystemNtpState> state = SystemTimeServiceProbe::TimedatectlNtpState();
    const ChronycAnswer chronyc = SystemTimeServiceProbe::ChronycTracking();
    qputenv("PATH", path);
    EXPECT_EQ(state, std::nullopt);
    EXPECT_EQ(chronyc, ChronycAnswer::CannotTell);
}

TEST(FakeTimeServiceProbe, AnswersAsToldAndCounts) {
    FakeTimeServiceProbe probe;
    EXPECT_EQ(probe.ClockKeeper(), std::nullopt);
    probe.SetKeeper("chronyd");
    EXPECT_EQ(probe.ClockKeeper(), std::string("chronyd"));
    EXPECT_EQ(probe.Asked(), 2);
}

}  // namespace
}  // namespace orvanto
