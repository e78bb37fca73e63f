// The start-up hand-over: one calendar per settings file. Before anything is
// shown, a start finds out whether a calendar already serves its settings
// file on the session bus; when one does, the start hands its request over
// (show the window, or a desktop action) and ends with status 0. Without a
// session bus the program starts as it always did.
#pragma once

#include <QDBusConnection>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/single_instance.h"

namespace orvanto {

class TForm1;

// The option of the desktop entry's actions.
inline constexpr const char* kActionOption = "--action";
// How long a second start waits for the running calendar's answer.
inline constexpr int kHandOverTimeoutMs = 10000;

// "--action NAME" taken out of the arguments; the rest is the usual command
// line. A "--action" without one of the known action names is a bad argument.
struct DesktopActionArguments {
    std::vector<std::string> arguments;
    std::string action;  // empty: none
    std::optional<std::string> badArgument;
};
DesktopActionArguments TakeDesktopAction(const std::vector<std::string>& arguments);

struct InstanceStart {
    // Set when this start ends here: its request went to the running calendar
    // (0), or the running calendar did not answer (1).
    std::optional<int> exitStatus;
    // Set when this process serves its settings file's name on the bus.
    std::unique_ptr<InstanceService> service;
};

// For a start with these arguments (without "--action"):
// - no session bus, or arguments the start will refuse: run here, unnamed;
// - "-C": a running calendar already checks the reminders, so end at once;
//   else run here, unnamed (a check that ends soon takes no name);
// - otherwise claim the name; when another process owns it, hand over:
//   the action, or Activate ("-M" asks nothing: the calendar stays as it is).
InstanceStart StartSingleInstance(const QDBusConnection& bus, const std::vector<std::string>& arguments,
                                  const std::string& programPath, const std::string& action);

// Requests of other starts go to the window from now on (those that came
// during the start-up are carried out now). A request that opens a dialog
// while a dialog is open brings the open one to the front instead.
void ServeDesktopRequests(InstanceService& service, TForm1& window);

// What a start given "--action" does itself when no calendar ran before it.
void RunStartAction(const std::string& action, TForm1& window);

}  // namespace orvanto
