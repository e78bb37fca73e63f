// Whether the program leaves the session bus to libdbus or tells it there is
// none (so that no bus is started for the run and left behind).
#include "platform/session_bus.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>

#include "test_support/temp_folder.h"

namespace orvanto {
namespace {

// A listening Unix socket at the path, as a user bus has.
class SocketFile {
public:
    explicit SocketFile(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~SocketFile() { ::close(fd_); }
    bool Bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

TEST(SessionBusTest, AddressToSetFollowsTheEnvironment) {
    const test::TempFolder folder("orvanto-bus");
    const std::string withBus = (folder.Path() / "with").string();
    const std::string withoutBus = (folder.Path() / "without").string();
    std::filesystem::create_directories(withBus);
    std::filesystem::create_directories(withoutBus);
    const SocketFile socket(withBus + "/bus");
    ASSERT_TRUE(socket.Bound());
    // A plain file named "bus" is no bus.
    test::WriteFileBytes(withoutBus + "/bus", "");

    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"address set", {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"}}, std::nullopt},
        {"user bus socket", {{"XDG_RUNTIME_DIR", withBus}}, std::nullopt},
        {"empty address, no socket",
         {{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", withoutBus}},
         "disabled:"},
        {"nothing at all", {}, "disabled:"},
        {"started by a session bus",
         {{"DBUS_STARTER_BUS_TYPE", "session"}, {"DBUS_STARTER_ADDRESS", "unix:abstract=/tmp/dbus-x"}},
         "unix:abstract=/tmp/dbus-x"},
        {"started by the system bus",
         {{"DBUS_STARTER_BUS_TYPE", "system"},
          {"DBUS_STARTER_ADDRESS", "unix:path=/run/dbus/system_bus_socket"}},
         "disabled:"},
    };
    for (const Case& c : cases) {
        const EnvironmentLookup lookup = [&c](const std::string& name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            if (found == c.environment.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(SessionBusAddressToSet(lookup), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace orvanto
