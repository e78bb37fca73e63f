// End-to-end tests of "orvanto-cli sntp": the built program asks a real
// chronyd on 127.0.0.1, a silent port and a fake peer on 127.0.0.1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_run.h"
#include "test_support/child_process.h"
#include "test_support/chronyd.h"

// Declared so that posix_spawn can hand the test's own environment to chronyd.
extern char** environ;

namespace {

using orvanto::test::CliRun;
using orvanto::test::ReadFile;
using orvanto::test::TempFolder;

// Runs the built program's "sntp" command in the given folder. The shared helper is given no input
// text and no extra environment.
CliRun RunCli(const TempFolder& dir, const std::vector<std::string>& args) {
    return orvanto::test::RunCli(dir, "sntp", args);
}

// A UDP socket on 127.0.0.1 at a port of the system's choice.
class LoopbackSocket {
public:
    // Leaves the port at 0 when the socket or the bind fails, and each test checks the port before
    // it relies on the socket. The zeroed address asks for port 0, so the system picks a free one,
    // and getsockname reads that port back.
    LoopbackSocket() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    // Closes only a descriptor that was really opened.
    ~LoopbackSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Copies are refused because two copies would close the same descriptor twice.
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    int Fd() const { return fd_; }
    int Port() const { return port_; }

private:
    // The defaults -1 and 0 mean "no socket" and "no port" until the constructor succeeds.
    int fd_ = -1;
    int port_ = 0;
};

// Answers the first request it gets with the bytes the function makes of
// it, on a thread of its own that gives up after a few seconds.
class OneShotPeer {
public:
    using Answer = std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>& request)>;
    // The thread starts in the body, after socket_ and answer_ are built (they are declared before
    // thread_), so Serve always finds the socket bound and the function set.
    explicit OneShotPeer(Answer answer) : answer_(std::move(answer)) {
        thread_ = std::thread([this] { Serve(); });
    }
    // Joining waits for Serve. When no request ever arrives, that takes up to the five-second poll
    // limit.
    ~OneShotPeer() { thread_.join(); }
    int Port() const { return socket_.Port(); }

private:
    // Waits up to 5000 ms for one datagram. On a timeout, an error or an empty datagram it returns
    // without sending anything. Otherwise it passes exactly the received bytes to the function and
    // sends the result back to the sender's address. A second request is never read.
    void Serve() {
        pollfd waiting{socket_.Fd(), POLLIN, 0};
        if (::poll(&waiting, 1, 5000) <= 0) return;
        std::array<std::uint8_t, 1500> buffer{};
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t got = ::recvfrom(socket_.Fd(), buffer.data(), buffer.size(), 0,
                                       reinterpret_cast<sockaddr*>(&from), &size);
        if (got <= 0) return;
        const auto reply = answer_(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + got));
        ::sendto(socket_.Fd(), reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), size);
    }

    LoopbackSocket socket_;
    Answer answer_;
    std::thread thread_;
};

// A reply to a request: stratum 2, the originate field echoed, and the
// current time as receive and transmit time.
std::vector<std::uint8_t> ReplyTo(const std::vector<std::uint8_t>& request, std::uint8_t stratum) {
    // The reply is a zeroed 48 bytes. A request of any other length leaves the echoed bytes 24..31
    // zero.
    std::vector<std::uint8_t> reply(48, 0);
    reply[0] = 0x24;
    reply[1] = stratum;
    if (request.size() == 48) std::memcpy(reply.data() + 24, request.data() + 40, 8);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Whole seconds and fraction are taken from the current time plus a fixed offset. The fraction
    // is scaled by 2^32: 0.25 s becomes 1073741824, or 0x40000000.
    const double seconds = std::chrono::duration<double>(now).count() + 2208988800.0;
    const auto whole = static_cast<std::uint32_t>(seconds);
    const auto fraction = static_cast<std::uint32_t>((seconds - whole) * 4294967296.0);
    // Writes the same timestamp at bytes 32 and 40, most significant byte first. For example,
    // whole 0x01020304 gives 01 02 03 04.
    for (int at : {32, 40}) {
        for (int i = 0; i < 4; ++i) {
            reply[at + i] = static_cast<std::uint8_t>(whole >> (24 - 8 * i));
            reply[at + 4 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
        }
    }
    return reply;
}

// Returns the text after "name: " on the first line that starts with it. The ": " in the match
// keeps "Mode" from matching any longer name. "(missing)" makes a failed comparison readable.
std::string FieldOf(const std::string& out, const std::string& name) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + ": ", 0) == 0) return line.substr(name.size() + 2);
    }
    return "(missing)";
}

// The exact order of the output lines for a good reply. ALocalChronydAnswers compares it item by
// item, so any extra, missing or reordered line fails.
const std::vector<std::string> kFields = {"LeapIndicator", "VersionNumber", "Mode",         "Stratum",
                                          "Poll",          "Precision",     "RootDelay",    "RootDispersion",
                                          "ReferenceTime", "ReceiveTime",   "TransmitTime", "NetTime",
                                          "RoundTrip",     "ServerIP",      "InvalidReply", "Offset"};

// Each case must end with status 2 and the command's prefix on stderr. The failure message names
// the last argument, or "(none)".
TEST(SntpCommand, BadArgumentsAreUsageErrors) {
    TempFolder dir{"orvanto-sntp"};
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--port", "123"},
        {"127.0.0.1", "--port", "0"},
        {"127.0.0.1", "--port", "65536"},
        {"127.0.0.1", "--port", "12x"},
        {"127.0.0.1", "--timeout", "-1"},
        {"127.0.0.1", "--timeout"},
        {"127.0.0.1", "127.0.0.2"},
        {"127.0.0.1", "--set-clock"},
    };
    for (const auto& args : cases) {
        const CliRun run = RunCli(dir, args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "(none)" : args.back());
        EXPECT_NE(run.err.find("orvanto-cli sntp: "), std::string::npos);
    }
}

// The socket is bound but never read, and it stays open for the whole test so its port is not
// reused. The 200 ms limit must yield status 1 and only "Timeout".
TEST(SntpCommand, ASilentServerIsATimeout) {
    TempFolder dir{"orvanto-sntp"};
    LoopbackSocket silent;
    ASSERT_NE(silent.Port(), 0);
    const CliRun run =
        RunCli(dir, {"127.0.0.1", "--port", std::to_string(silent.Port()), "--timeout", "200"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Timeout\n");
}

// A reply cut to 47 bytes, one short of the full size, must give status 1 and "NoReply".
TEST(SntpCommand, AMalformedReplyEndsWithoutAnswer) {
    TempFolder dir{"orvanto-sntp"};
    OneShotPeer peer([](const std::vector<std::uint8_t>& request) {
        auto reply = ReplyTo(request, 2);
        reply.resize(47);
        return reply;
    });
    const CliRun run = RunCli(dir, {"127.0.0.1", "--port", std::to_string(peer.Port()), "--timeout", "1000"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "NoReply\n");
}

// A stratum-0 reply is still printed with status 0, but it is flagged as InvalidReply.
TEST(SntpCommand, AnInvalidReplyIsPrintedAsSuch) {
    TempFolder dir{"orvanto-sntp"};
    OneShotPeer peer([](const std::vector<std::uint8_t>& request) { return ReplyTo(request, 0); });
    const CliRun run = RunCli(dir, {"127.0.0.1", "--port", std::to_string(peer.Port()), "--timeout", "1000"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(FieldOf(run.out, "Stratum"), "0");
    EXPECT_EQ(FieldOf(run.out, "InvalidReply"), "true");
}

// chronyd in the foreground on 127.0.0.1 with a private configuration that
// never touches the clock; stopped at the end.
class Chronyd {
public:
    // Without a chronyd program, pid_ stays 0, so Started() is false and the test skips. The probe
    // socket is closed at the end of its block, so chronyd can bind the port it was given.
    explicit Chronyd(const TempFolder& dir) {
        std::string program = orvanto::test::ChronydProgram();
        if (program.empty()) return;
        {
            LoopbackSocket probe;
            port_ = probe.Port();
        }
        const std::string config = (dir.Path() / "chrony.conf").string();
        std::ofstream(config) << orvanto::test::ChronydConfig(port_, dir.Path());
        const std::string log = (dir.Path() / "chronyd.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // chronyd's stdout goes to the log and stderr is duplicated onto it, so one file holds all
        // its output for the skip message.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<std::string> args = {program, "-x", "-d", "-f", config};
        std::vector<char*> argv;
        // argv points into the strings of args. Both stay alive until posix_spawn has returned.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // A spawn that fails leaves pid_ at 0. A spawn that succeeds does not prove chronyd keeps
        // running, which Running() checks.
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    // Hands the pid to StopChild with a five-second limit.
    ~Chronyd() { orvanto::test::StopChild(pid_, std::chrono::seconds(5)); }
    Chronyd(const Chronyd&) = delete;
    Chronyd& operator=(const Chronyd&) = delete;

    bool Started() const { return pid_ > 0; }
    // waitpid with WNOHANG returns 0 while the child lives. Once it has exited, the call reaps it,
    // and any later call returns -1, so Running() stays false.
    bool Running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    int Port() const { return port_; }

private:
    pid_t pid_ = 0;
    int port_ = 0;
};

// The private chronyd writes nothing outside its folder: chronyd's command
// socket (by default in /run/chrony, made when missing) is off, and its pid and
// drift files lie in the folder.
TEST(SntpCommand, ThePrivateChronydKeepsItsFilesInItsFolder) {
    // Only the generated text is inspected here; no chronyd is started.
    const std::string config = orvanto::test::ChronydConfig(12300, "/tmp/orvanto-chronyd");
    std::istringstream lines(config);
    std::vector<std::string> paths;
    for (std::string line; std::getline(lines, line);) {
        // The directive is the text up to the first space, and the path is everything after that
        // space.
        const std::string directive = line.substr(0, line.find(' '));
        if (directive == "pidfile" || directive == "driftfile")
            paths.push_back(line.substr(line.find(' ') + 1));
    }
    EXPECT_THAT(config, testing::HasSubstr("\nbindcmdaddress /\n"));
    EXPECT_THAT(config, testing::HasSubstr("\ncmdport 0\n"));
    EXPECT_THAT(
        paths, testing::ElementsAre("/tmp/orvanto-chronyd/chronyd.pid", "/tmp/orvanto-chronyd/chrony.drift"));
}

TEST(SntpCommand, ALocalChronydAnswers) {
    TempFolder dir{"orvanto-sntp"};
    Chronyd server(dir);
    if (!server.Started()) GTEST_SKIP() << "chronyd cannot be started";
    CliRun run;
    // chronyd may not answer at once, so the command is tried up to 20 times. The loop stops early
    // on success or as soon as chronyd has exited.
    for (int attempt = 0; attempt < 20; ++attempt) {
        run = RunCli(dir, {"127.0.0.1", "--port", std::to_string(server.Port())});
        if (run.status == 0 || !server.Running()) break;
    }
    if (!server.Running() && run.status != 0)
        GTEST_SKIP() << "chronyd stopped: " << ReadFile(dir.Path() / "chronyd.log");
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    std::vector<std::string> names;
    std::istringstream lines(run.out);
    // Each line's name is the text before its first colon.
    for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(names, kFields) << run.out;
    EXPECT_EQ(FieldOf(run.out, "Stratum"), "8");
    EXPECT_EQ(FieldOf(run.out, "Mode"), "4");
    EXPECT_EQ(FieldOf(run.out, "InvalidReply"), "false");
    EXPECT_EQ(FieldOf(run.out, "ServerIP"), "127.0.0.1");
    const std::string offset = FieldOf(run.out, "Offset");
    // An offset such as "-3 ms" has at least four characters. stoi reads the leading integer and
    // stops at the space, so its absolute value must be below 10.
    ASSERT_GE(offset.size(), 4u);
    EXPECT_EQ(offset.substr(offset.size() - 3), " ms");
    EXPECT_LT(std::abs(std::stoi(offset)), 10) << offset;
    EXPECT_LT(std::stoi(FieldOf(run.out, "RoundTrip")), 500);
}

}  // namespace
