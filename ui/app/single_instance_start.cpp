/*
 * Decides at start-up whether this process serves its settings file's name on the session bus or
 * hands its request to the calendar that already does, and later routes other starts' requests to
 * the main window. TakeDesktopAction first splits "--action NAME" from the command line.
 * StartSingleInstance then resolves the settings path and bus name and claims that name.
 * ServeDesktopRequests connects the InstanceService signals to the window and calls SetReady last.
 * RunStartAction defers the start's own action to the event loop. Each request that would open a
 * dialog first tries RaiseOpenDialog.
 */
#include "ui/app/single_instance_start.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "core/command_line.h"
#include "core/file_locations.h"
#include "ui/main/main_window.h"

namespace orvanto {

namespace {

// A dialog of the program is open (the add dialog, the event list, a popup):
// it is brought to the front instead of opening another over it.
bool RaiseOpenDialog() {
    // A null modal widget means no dialog is open, and the caller goes on with its request.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return false;
    modal->raise();
    modal->activateWindow();
    return true;
}

void CarryOut(const std::string& action, TForm1& window) {
    // While a dialog is open the requested action is dropped after the dialog is raised, not
    // queued. An action matching neither name does nothing.
    if (RaiseOpenDialog()) return;
    if (action == kNewReminderAction) window.OpenAddDialogForToday();
    if (action == kEventsAction) window.OpenEventList();
}

// The calendar's own settings file raises it; another file gets a calendar of
// its own (or its running one), as a start with that file does.
void OpenSettingsFiles(const QStringList& files, const std::string& ownFile, TForm1& window) {
    for (const QString& file : files) {
        // A match raises this window, or the open dialog. Any other file starts a new process of
        // this program with that file as its only argument, and that process claims the file's
        // name or hands over to its own running calendar.
        if (SameSettingsFile(file.toStdString(), ownFile)) {
            if (!RaiseOpenDialog()) window.ShowAndRaise();
        } else {
            QProcess::startDetached(QCoreApplication::applicationFilePath(), {file});
        }
    }
}

}  // namespace

DesktopActionArguments TakeDesktopAction(const std::vector<std::string>& arguments) {
    DesktopActionArguments result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != kActionOption) {
            result.arguments.push_back(arguments[i]);
            continue;
        }
        // For {"--action", "bogus"} badArgument is "--action bogus"; a trailing lone "--action"
        // gives "--action". Parsing stops at the first bad one, so result.arguments holds only
        // what came before it.
        if (i + 1 >= arguments.size() || !IsDesktopAction(arguments[i + 1])) {
            result.badArgument =
                i + 1 < arguments.size() ? arguments[i] + " " + arguments[i + 1] : arguments[i];
            return result;
        }
        // The pre-increment skips the name so it is not copied into the arguments. A later
        // "--action" replaces an earlier one.
        result.action = arguments[++i];
    }
    return result;
}

InstanceStart StartSingleInstance(const QDBusConnection& bus, const std::vector<std::string>& arguments,
                                  const std::string& programPath, const std::string& action) {
    InstanceStart start;
    // An early return with neither field set means the program runs here, unnamed.
    if (!bus.isConnected()) return start;
    const CommandLine line = ParseCommandLine(arguments);
    if (line.unknownSwitch) return start;
    const std::string anchor = FilesAnchor(programPath);
    const std::optional<std::string> settingsPath = ChooseSettingsPath(line.settingsName, anchor);
    if (!settingsPath) return start;
    // The chosen path is compared with the default path resolved from the anchor. The tests show
    // the default file getting the plain application name and other files a hashed one.
    const std::string busName = InstanceBusName(*settingsPath, ResolveSettingsPath(std::nullopt, anchor));

    // A skipEventLoop start without an action never claims the name: status 0 when an owner
    // exists, otherwise it runs here unnamed.
    if (line.skipEventLoop && action.empty()) {
        if (NameHasOwner(bus, busName)) start.exitStatus = 0;
        return start;
    }
    auto service = std::make_unique<InstanceService>(bus, busName, *settingsPath);
    switch (service->ClaimName()) {
    case InstanceService::Claim::NoBus:
        return start;
    case InstanceService::Claim::Claimed:
        start.service = std::move(service);
        return start;
    case InstanceService::Claim::Taken:
        break;
    }
    // The unclaimed service is released before the hand-over.
    service.reset();
    // A CheckAndMinimize start without an action ends with 0 and never contacts the running
    // calendar.
    if (line.mode == StartupMode::CheckAndMinimize && action.empty()) {
        start.exitStatus = 0;
        return start;
    }
    // Waits up to kHandOverTimeoutMs for the running calendar's answer. A refused action also
    // returns false and so reaches the status 1 below.
    if (HandOverToRunningCalendar(bus, busName, action, kHandOverTimeoutMs)) {
        start.exitStatus = 0;
        return start;
    }
    std::fprintf(stderr, "orvanto: the calendar already running for %s did not answer\n",
                 settingsPath->c_str());
    start.exitStatus = 1;
    return start;
}

void ServeDesktopRequests(InstanceService& service, TForm1& window) {
    service.SetWindowStateSource([&window] { return window.WindowStateName(); });
    // Each handler sets XDG_ACTIVATION_TOKEN only for a non-empty token; an empty one leaves any
    // earlier value in place.
    QObject::connect(&service, &InstanceService::ActivateRequested, &window, [&window](const QString& token) {
        // The launcher's token lets a Wayland compositor hand the focus over.
        if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
        if (!RaiseOpenDialog()) window.ShowAndRaise();
    });
    QObject::connect(&service, &InstanceService::OpenRequested, &window,
                     [&window, &service](const QStringList& files, const QString& token) {
                         if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
                         // SettingsFile() is the file this calendar claimed its name for; it
                         // decides which files raise this window.
                         OpenSettingsFiles(files, service.SettingsFile().toStdString(), window);
                     });
    QObject::connect(&service, &InstanceService::ActionRequested, &window,
                     [&window](const QString& action, const QString& token) {
                         if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
                         CarryOut(action.toStdString(), window);
                     });
    // SetReady comes after all connections. The tests show that requests arriving earlier are held
    // until this call, so the held ones now reach the handlers connected above.
    service.SetReady();
}

void RunStartAction(const std::string& action, TForm1& window) {
    if (action.empty()) return;
    // A zero-delay single shot runs the action from the event loop after the caller has returned.
    // The action is captured by value because the referenced string need not outlive this call.
    QTimer::singleShot(0, &window, [action, &window] { CarryOut(action, window); });
}

}  // namespace orvanto
