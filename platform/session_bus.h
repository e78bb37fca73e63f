// The session bus a desktop program talks to, and how the program keeps the
// D-Bus library from starting a bus of its own.
//
// With DBUS_SESSION_BUS_ADDRESS unset and no user bus socket, libdbus starts
// a bus through X11 autolaunch ("dbus-launch --autolaunch") the first time
// anything asks for the session bus (Qt's accessibility bridge and tray icon
// do, as the application starts). That bus outlives the program: a
// dbus-launch and dbus-daemon pair stays behind after every run under a bare
// X server. The program asks the environment first and, when there is no bus
// to find, says so to libdbus before Qt's first bus call.
#pragma once

#include <optional>
#include <string>

#include "core/file_locations.h"

namespace orvanto {

// The address libdbus is given when no session bus exists: a transport it
// does not know, so every connection attempt fails at once, quietly.
inline constexpr const char* kNoSessionBusAddress = "disabled:";

// The session bus address to put into DBUS_SESSION_BUS_ADDRESS before the
// first bus call, or nothing to leave the environment as it is:
// - the variable is set and not empty: nothing (libdbus uses it);
// - $XDG_RUNTIME_DIR/bus is a socket: nothing (libdbus finds the user bus);
// - a program started by a session bus (DBUS_STARTER_BUS_TYPE=session) with
//   DBUS_STARTER_ADDRESS: that address;
// - otherwise kNoSessionBusAddress.
std::optional<std::string> SessionBusAddressToSet(const EnvironmentLookup& environment);

// Applies SessionBusAddressToSet to the process environment. Call before the
// application object is made. True when a session bus may be there.
bool PreventSessionBusAutolaunch();

}  // namespace orvanto
