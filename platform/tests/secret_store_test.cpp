// The desktop's secret store: a real GNOME Keyring in a private session bus,
// with its home and runtime folders in the test's temporary folder, is
// written, read and emptied through OpenDesktopSecretStore; without any store
// the calls say so in words a user understands.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "platform/secret_store.h"
#include "platform/tests/event_loop_support.h"
#include "test_support/child_process.h"
#include "test_support/private_session_bus.h"
#include "test_support/temp_folder.h"

namespace orvanto {
namespace {

constexpr const char* kKeyringPassword = "keyring-test-password";

// HOME and the XDG folders of the process inside the temporary folder, so the
// keyring daemon and the bus keep their files there.
void PointUserFoldersInto(const std::filesystem::path& root) {
    const auto set = [&root](const char* variable, const char* folder) {
        const std::filesystem::path path = root / folder;
        std::filesystem::create_directories(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        ::setenv(variable, path.c_str(), 1);
    };
    set("HOME", "home");
    set("XDG_CONFIG_HOME", "home/.config");
    set("XDG_DATA_HOME", "home/.local/share");
    set("XDG_CACHE_HOME", "home/.cache");
    set("XDG_RUNTIME_DIR", "runtime");
}

// gnome-keyring-daemon with only its secrets component, in the foreground,
// its login keyring created and unlocked with a password given on its
// standard input.
class KeyringDaemon {
public:
    KeyringDaemon() {
        int in[2];
        if (::pipe(in) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives a test that was killed
            ::dup2(in[0], STDIN_FILENO);
            ::close(in[0]);
            ::close(in[1]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::close(quiet);
            ::execlp("gnome-keyring-daemon", "gnome-keyring-daemon", "--foreground", "--unlock",
                     "--components=secrets", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        if (pid_ > 0) {
            const std::string password = kKeyringPassword;
            (void)!::write(in[1], password.data(), password.size());
        }
        ::close(in[1]);
    }
    ~KeyringDaemon() { test::StopChild(pid_, std::chrono::seconds(1)); }
    KeyringDaemon(const KeyringDaemon&) = delete;
    KeyringDaemon& operator=(const KeyringDaemon&) = delete;

    bool Started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// Whether the Secret Service name is owned on the bus within the limit.
bool SecretServiceAnswers(const std::string& address, int limitMs) {
    const QString name = QStringLiteral("secret-store-test-watch");
    bool owned = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address), name);
        owned = test::SpinUntil(
            [&bus] {
                return bus.isConnected() &&
                       bus.interface()
                           ->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
                           .value();
            },
            limitMs);
    }
    QDBusConnection::disconnectFromBus(name);
    return owned;
}

// The D-Bus library keeps one session bus connection for the whole process,
// made at the first call of the store, and ends the process when that bus
// goes away: the desktop store can be tried once per process (ctest runs
// every test in a process of its own).
bool ClaimTheProcessSessionBus() {
    static bool claimed = false;
    return !std::exchange(claimed, true);
}

constexpr const char* kOnePerProcess =
    "the session bus of this process was used by an earlier test; run this test alone (ctest does)";

class DesktopSecretStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::Application();
        if (!ClaimTheProcessSessionBus()) GTEST_SKIP() << kOnePerProcess;
        PointUserFoldersInto(folder_.Path());
        bus_ = std::make_unique<test::PrivateSessionBus>();
        if (!bus_->Running()) GTEST_SKIP() << "dbus-daemon could not be started here";
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_->Address().c_str(), 1);
        keyring_ = std::make_unique<KeyringDaemon>();
        if (!keyring_->Started() || !SecretServiceAnswers(bus_->Address(), 10000))
            GTEST_SKIP() << "gnome-keyring-daemon could not be started on a private session bus here";
    }
    void TearDown() override {
        keyring_.reset();
        bus_.reset();
    }

    test::TempFolder folder_{"orvanto-secret-store"};
    std::unique_ptr<test::PrivateSessionBus> bus_;
    std::unique_ptr<KeyringDaemon> keyring_;
};

TEST_F(DesktopSecretStoreTest, WritesReadsReplacesAndRemovesAPassword) {
    const std::unique_ptr<SecretStore> store = OpenDesktopSecretStore();
    const std::string account = "anna@https://cal.example.org/dav/";

    EXPECT_EQ(store->ReadPassword(account), std::nullopt);
    store->WritePassword(account, "first p\xC3\xA4ssword");
    EXPECT_EQ(store->ReadPassword(account), "first p\xC3\xA4ssword");

    store->WritePassword(account, "second");
    EXPECT_EQ(store->ReadPassword(account), "second");
    EXPECT_EQ(store->ReadPassword("bert@https://cal.example.org/dav/"), std::nullopt);

    store->RemovePassword(account);
    EXPECT_EQ(store->ReadPassword(account), std::nullopt);
    EXPECT_NO_THROW(store->RemovePassword(account));
}

TEST_F(DesktopSecretStoreTest, AnotherStoreObjectSeesWhatTheFirstWrote) {
    OpenDesktopSecretStore()->WritePassword("anna@https://a.example/", "kept");
    EXPECT_EQ(OpenDesktopSecretStore()->ReadPassword("anna@https://a.example/"), "kept");
}

TEST(DesktopSecretStoreWithoutBusTest, EveryCallSaysNoPasswordStoreIsRunning) {
    test::Application();
    if (!ClaimTheProcessSessionBus()) GTEST_SKIP() << kOnePerProcess;
    const test::TempFolder folder("orvanto-secret-store");
    PointUserFoldersInto(folder.Path());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    const std::unique_ptr<SecretStore> store = OpenDesktopSecretStore();
    const auto expectRefusal = [](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "the call did not fail";
        } catch (const ESecretStoreError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("No password store is running", 0), 0u) << error.what();
        }
    };
    expectRefusal([&] { (void)store->ReadPassword("anna@https://a.example/"); });
    expectRefusal([&] { store->WritePassword("anna@https://a.example/", "secret"); });
    expectRefusal([&] { store->RemovePassword("anna@https://a.example/"); });
}

}  // namespace
}  // namespace orvanto
