/*
 * Decides from an environment lookup whether DBUS_SESSION_BUS_ADDRESS must be set, and writes that
 * decision into the process environment.
 */
#include "platform/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>

namespace orvanto {

namespace {

bool IsSocket(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool NotEmpty(const std::optional<std::string>& value) { return value && !value->empty(); }

}  // namespace

std::optional<std::string> SessionBusAddressToSet(const EnvironmentLookup& environment) {
    if (NotEmpty(environment("DBUS_SESSION_BUS_ADDRESS"))) return std::nullopt;
    const std::optional<std::string> runtime = environment("XDG_RUNTIME_DIR");
    if (NotEmpty(runtime) && IsSocket(*runtime + "/bus")) return std::nullopt;
    const std::optional<std::string> starterAddress = environment("DBUS_STARTER_ADDRESS");
    // An unset bus type compares unequal to "session", so the starter address is used only for an
    // explicit session start.
    if (environment("DBUS_STARTER_BUS_TYPE") == "session" && NotEmpty(starterAddress)) return starterAddress;
    return std::string(kNoSessionBusAddress);
}

bool PreventSessionBusAutolaunch() {
    const std::optional<std::string> address = SessionBusAddressToSet(ProcessEnvironment);
    if (!address) return true;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
    // Returns false only when the placeholder address was written; a starter address counts as a
    // bus that may exist.
    return *address != kNoSessionBusAddress;
}

}  // namespace orvanto
