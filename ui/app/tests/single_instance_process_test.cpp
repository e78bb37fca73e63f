// The built program as the desktop starts it: two starts for one settings
// file on a private session bus (the second hands over and ends), a second
// calendar for another file, "-C" beside a running calendar, and a run
// under a bare X server without any session bus that must leave no bus
// behind.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/single_instance.h"
#include "test_support/private_session_bus.h"
#include "test_support/temp_folder.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

namespace fs = std::filesystem;

// The time allowed for any started program that is expected to end by itself; every such
// waitForFinished uses it.
constexpr int kEndLimitMs = 15000;

std::string WriteSettings(const fs::path& path) {
    // The temporary ofstream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path) << "[Settings]\nMinToTray=0\nIgnorePending=1\n"
                           "[Location]\nLatitude=40.42\nLongitude=-3.7\n[Reminders]\n";
    return path.string();
}

// Gives each test its own HOME and runtime directory inside a temp folder. Every program started
// through Start is kept in programs_ so TearDown can end it.
class ProgramInstances : public ::testing::Test {
protected:
    void SetUp() override {
        test::Application();
        home_ = folder_.Path() / "home";
        runtime_ = folder_.Path() / "runtime";
        fs::create_directories(home_);
        // The XDG base directory rules require the runtime directory to be usable by its owner
        // only, hence the chmod to 0700 that follows.
        fs::create_directories(runtime_);
        ::chmod(runtime_.c_str(), 0700);
    }
    // Asks each still-running program to terminate and kills it after 5 s. Dropping the named
    // connection makes the next test's connectToBus open a fresh one instead of reusing the old
    // one.
    void TearDown() override {
        for (QProcess* program : programs_) {
            if (program->state() != QProcess::NotRunning) {
                program->terminate();
                if (!program->waitForFinished(5000)) program->kill();
                program->waitForFinished(5000);
            }
            delete program;
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("program-instances"));
    }

    // Moves every per-user folder into the test folder and removes the session bus address and the
    // desktop activation tokens. A program started with this environment sees a bus only when
    // BusEnvironment adds one back.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", QString::fromStdString(home_.string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home_ / ".config").string()));
        environment.insert("XDG_DATA_HOME", QString::fromStdString((home_ / ".local/share").string()));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.string()));
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        environment.remove("XDG_ACTIVATION_TOKEN");
        environment.remove("DESKTOP_STARTUP_ID");
        return environment;
    }

    // The QProcess lives on the heap and is owned through programs_, so the returned reference
    // stays valid until TearDown. A failed start is only an EXPECT, so the test goes on.
    QProcess& Start(const QStringList& arguments, const QProcessEnvironment& environment,
                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) {
        auto* program = new QProcess;
        programs_.push_back(program);
        program->setProgram(QStringLiteral(ORVANTO_BIN_DIR "/orvanto"));
        program->setArguments(arguments);
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(channels);
        program->start();
        EXPECT_TRUE(program->waitForStarted(5000));
        return *program;
    }

    test::TempFolder folder_{"orvanto-instances"};
    fs::path home_;
    fs::path runtime_;
    std::vector<QProcess*> programs_;
};

// Runs a private bus per test and connects to it under the name "program-instances", so the test
// can watch name ownership and read the calendar's properties.
class ProgramOnPrivateBus : public ProgramInstances {
protected:
    void SetUp() override {
        ProgramInstances::SetUp();
        // GTEST_SKIP inside SetUp also skips the test body.
        if (!bus_.Running()) GTEST_SKIP() << "dbus-daemon is not installed here";
        connection_ = QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()),
                                                    QStringLiteral("program-instances"));
        ASSERT_TRUE(connection_.isConnected());
    }

    QProcessEnvironment BusEnvironment() const {
        QProcessEnvironment environment = Environment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus_.Address()));
        return environment;
    }
    QProcess& StartOnBus(const QStringList& arguments) { return Start(arguments, BusEnvironment()); }

    // The name of the calendar of a settings file that is not the default one.
    static std::string NameOf(const std::string& settingsPath) {
        return InstanceBusName(settingsPath, "/nonexistent/ORVANTO.INI");
    }

    // Polls 200 times at 50 ms intervals, about 10 s in all. With owned false, it waits instead
    // for the name to be released.
    bool WaitForOwner(const std::string& name, bool owned = true) {
        for (int i = 0; i < 200; ++i) {
            if (NameHasOwner(connection_, name) == owned) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Calls the standard Properties.Get method on the instance's object. A failed or timed-out
    // call carries no arguments, so the result is then an empty string.
    QString CalendarProperty(const std::string& name, const char* property) {
        QDBusMessage get = QDBusMessage::createMethodCall(QString::fromStdString(name),
                                                          QString::fromStdString(InstanceObjectPath(name)),
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QString::fromLatin1(kCalendarInterface) << QString::fromLatin1(property);
        const QDBusMessage reply = connection_.call(get, QDBus::Block, 5000);
        return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
    }

    // Polls 100 times at 50 ms intervals, about 5 s in all.
    bool WaitForWindowState(const std::string& name, const QString& state) {
        for (int i = 0; i < 100; ++i) {
            if (CalendarProperty(name, "WindowState") == state) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    test::PrivateSessionBus bus_;
    // QDBusConnection needs a name to be constructed; SetUp replaces this placeholder with the
    // real connection.
    QDBusConnection connection_{QStringLiteral("none")};
};

TEST_F(ProgramOnPrivateBus, SecondStartHandsOverRaisesTheFirstAndEnds) {
    const std::string settings = WriteSettings(folder_.Path() / "cal.INI");
    const std::string name = NameOf(settings);
    QProcess& first = StartOnBus({"-M", QString::fromStdString(settings)});
    ASSERT_TRUE(WaitForOwner(name)) << "the first calendar took no name";
    EXPECT_EQ(CalendarProperty(name, "SettingsFile").toStdString(), settings);
    // The first start used -M, so "minimized" must show first. That makes the later change to
    // "normal" the proof that the second start raised it.
    ASSERT_TRUE(WaitForWindowState(name, "minimized"));

    // "-M" again: the calendar stays as it is.
    QProcess& minimized = StartOnBus({"-M", QString::fromStdString(settings)});
    ASSERT_TRUE(minimized.waitForFinished(kEndLimitMs));
    EXPECT_EQ(minimized.exitCode(), 0);
    EXPECT_EQ(CalendarProperty(name, "WindowState"), "minimized");

    QElapsedTimer timer;
    timer.start();
    QProcess& second = StartOnBus({QString::fromStdString(settings)});
    ASSERT_TRUE(second.waitForFinished(kEndLimitMs)) << "the second start did not end";
    // The hand-over time is only printed, not asserted.
    std::cout << "second start handed over and ended in " << timer.elapsed() << " ms\n";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(WaitForWindowState(name, "normal")) << "the first calendar was not raised";
    // The first calendar still running shows that the second start handed over rather than taking
    // its place.
    EXPECT_EQ(first.state(), QProcess::Running);

    // "-C" beside a running calendar: it checks the reminders already.
    timer.restart();
    QProcess& check = StartOnBus({"-C", QString::fromStdString(settings)});
    ASSERT_TRUE(check.waitForFinished(kEndLimitMs));
    std::cout << "-C beside a running calendar ended in " << timer.elapsed() << " ms\n";
    EXPECT_EQ(check.exitCode(), 0);

    // A desktop action goes to the running calendar too.
    QProcess& action = StartOnBus({"--action", "events", QString::fromStdString(settings)});
    ASSERT_TRUE(action.waitForFinished(kEndLimitMs));
    EXPECT_EQ(action.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(kEndLimitMs));
    // After the calendar ends, its bus name must be released.
    EXPECT_TRUE(WaitForOwner(name, false)) << "the name outlived the calendar";
}

TEST_F(ProgramOnPrivateBus, CalendarForAnotherSettingsFileStillRuns) {
    const std::string settings = WriteSettings(folder_.Path() / "cal.INI");
    const std::string other = WriteSettings(folder_.Path() / "other.INI");
    QProcess& first = StartOnBus({QString::fromStdString(settings)});
    ASSERT_TRUE(WaitForOwner(NameOf(settings)));
    QProcess& second = StartOnBus({QString::fromStdString(other)});
    ASSERT_TRUE(WaitForOwner(NameOf(other)));
    // A second calendar for another file is still alive after 1 s, so it runs beside the first
    // instead of handing over.
    EXPECT_FALSE(second.waitForFinished(1000)) << "the second calendar ended";
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(ProgramOnPrivateBus, UnknownActionIsRefusedWithTheParameterMessage) {
    const std::string settings = WriteSettings(folder_.Path() / "cal.INI");
    // MergedChannels lets the program's stderr be read through readAll.
    QProcess& program = Start({"--action", "format", QString::fromStdString(settings)}, BusEnvironment(),
                              QProcess::MergedChannels);
    // The box waits for an answer offscreen: the same message on the terminal tells.
    QByteArray output;
    // Reads output for up to 100 waits of 50 ms each, stopping as soon as the message appears.
    for (int i = 0; i < 100 && !output.contains("Invalid parameter"); ++i) {
        program.waitForReadyRead(50);
        output += program.readAll();
    }
    // The expected text shows the refused arguments in upper case.
    EXPECT_TRUE(output.contains("orvanto: Invalid parameter: --ACTION FORMAT")) << output.toStdString();
    EXPECT_FALSE(NameHasOwner(connection_, NameOf(settings))) << "a refused start took the name";
}

// The processes of a bus started for a run: their environment has the run's HOME.
std::vector<pid_t> BusProcessesOf(const fs::path& home) {
    // Scans /proc for processes named dbus-daemon or dbus-launch and picks those whose
    // NUL-separated environment holds exactly this test's HOME. An environment that cannot be read
    // gives no lines, so that process is skipped.
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        // Only the numeric entries of /proc are processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != "dbus-daemon" && name != "dbus-launch") continue;
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        std::string variable;
        while (std::getline(environ, variable, '\0')) {
            if (variable == "HOME=" + home.string()) found.push_back(std::stoi(pid));
        }
    }
    return found;
}

// Under a bare X server with no session bus, libdbus would start one through
// X11 autolaunch and leave it running after the program ends.
TEST_F(ProgramInstances, NoSessionBusIsLeftBehindUnderABareXServer) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    if (QStandardPaths::findExecutable("dbus-launch").isEmpty())
        std::cout << "dbus-launch is not installed: nothing here could start a bus\n";
    // Picks a display from the process id in the range 200..799, then steps past displays whose
    // socket already exists. For example, pid 1234 gives 200 + 34 = 234.
    int display = 200 + ::getpid() % 600;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) ++display;
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral(":%1").arg(display), "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.waitForStarted(5000));
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
    // A started Xvfb process is not yet listening; this waits up to 5 s for its socket to appear.
    for (int i = 0; i < 100 && !fs::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!fs::exists(socket)) {
        server.kill();
        server.waitForFinished(5000);
        GTEST_SKIP() << "Xvfb did not start here";
    }
    QProcessEnvironment environment = Environment();
    // Environment already removed the session bus address, so the program runs on xcb against this
    // display with no bus at all.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", QStringLiteral(":%1").arg(display));
    const std::string settings = WriteSettings(folder_.Path() / "cal.INI");

    QProcess& check = Start({"-C", QString::fromStdString(settings)}, environment);
    EXPECT_TRUE(check.waitForFinished(kEndLimitMs));
    EXPECT_EQ(check.exitCode(), 0);
    QProcess& calendar = Start({QString::fromStdString(settings)}, environment);
    // The calendar must still be running after 2 s before it is terminated.
    EXPECT_FALSE(calendar.waitForFinished(2000));
    calendar.terminate();
    EXPECT_TRUE(calendar.waitForFinished(kEndLimitMs));

    // The short pause lets bus processes that are already shutting down exit before the scan.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<pid_t> leftovers = BusProcessesOf(home_);
    EXPECT_TRUE(leftovers.empty()) << leftovers.size() << " bus processes left running";
    // Leftovers are killed even when the expectation failed, so they do not outlast the test.
    for (const pid_t pid : leftovers) ::kill(pid, SIGKILL);
    server.terminate();
    if (!server.waitForFinished(5000)) server.kill();
}

}  // namespace
}  // namespace orvanto
