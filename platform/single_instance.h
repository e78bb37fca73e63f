// One calendar per settings file on the session bus. The calendar owns a
// well-known name made from the settings file and serves the freedesktop
// application interface (org.freedesktop.Application: Activate, Open,
// ActivateAction) under it; a second start for the same file finds the name
// taken and hands its request to the owner instead of starting again.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <string>
#include <vector>

namespace orvanto {

// The name of the calendar of the default settings file, and the stem of the
// names for other files. The desktop entry is named after it.
inline constexpr const char* kApplicationBusName = "org.orvanto.Orvanto";
inline constexpr const char* kApplicationInterface = "org.freedesktop.Application";
// Read-only facts about the running calendar, for scripts and tests.
inline constexpr const char* kCalendarInterface = "org.orvanto.Orvanto.Calendar";

// The desktop actions a running calendar carries out (the desktop entry's
// action ids): the add-reminder dialog for today, and the event list.
inline constexpr const char* kNewReminderAction = "new-reminder";
inline constexpr const char* kEventsAction = "events";
bool IsDesktopAction(const std::string& name);

// The well-known name of the calendar of a settings file: kApplicationBusName
// for the default settings file, else kApplicationBusName + ".s" + 32 hex
// digits of the SHA-256 of the file's canonical path. Paths are compared
// canonical (symbolic links and "." or ".." resolved), so two spellings of
// one file give one name.
std::string InstanceBusName(const std::string& settingsPath, const std::string& defaultSettingsPath);

// Whether two paths name one file (compared canonical, as for the name).
bool SameSettingsFile(const std::string& first, const std::string& second);

// The object path of the application interface: the bus name with its dots
// as slashes, after a leading slash ("/org/orvanto/Orvanto").
std::string InstanceObjectPath(const std::string& busName);

// What the running calendar hands to the window side: requests from other
// starts and desktop launchers, each with the launcher's activation token
// (empty when none came).
class InstanceService : public QObject {
    Q_OBJECT
public:
    enum class Claim { NoBus, Claimed, Taken };

    InstanceService(QDBusConnection connection, std::string busName, std::string settingsPath,
                    QObject* parent = nullptr);
    ~InstanceService() override;

    // Serves the interfaces at the object path and asks for the name without
    // queueing: Claimed when this process owns it now, Taken when another
    // process does, NoBus when the bus cannot be reached.
    Claim ClaimName();

    // Requests that came before this call were kept and are handed on now;
    // later ones are handed on as they come. (The calendar is ready once its
    // window is shown.)
    void SetReady();

    // The window's state for the read-only property "WindowState".
    void SetWindowStateSource(std::function<QString()> source) { windowState_ = std::move(source); }

    const std::string& BusName() const { return busName_; }
    QString SettingsFile() const { return QString::fromStdString(settingsPath_); }
    QString WindowState() const { return windowState_ ? windowState_() : QString(); }

    // Called by the bus adaptors.
    void Request(const QString& action, const QVariantMap& platformData);
    void RequestOpen(const QStringList& files, const QVariantMap& platformData);

signals:
    // Show the window and bring it to the front.
    void ActivateRequested(const QString& activationToken);
    // Carry out a desktop action (one of IsDesktopAction).
    void ActionRequested(const QString& action, const QString& activationToken);
    // Open settings files (local paths): the calendar's own file raises it,
    // another file is for a calendar of its own.
    void OpenRequested(const QStringList& files, const QString& activationToken);

private:
    struct Pending {
        QString action;  // empty: activate (or open the files)
        QString token;
        QStringList files;
    };
    void Take(const Pending& request);
    void Post(const Pending& request);
    void HandOn(const Pending& request);

    QDBusConnection connection_;
    std::string busName_;
    std::string settingsPath_;
    bool registered_ = false;
    bool ready_ = false;
    std::vector<Pending> waiting_;
    std::function<QString()> windowState_;
};

// org.freedesktop.Application. The methods answer at once; the work is done
// from the event loop afterwards, so a caller never waits for a dialog.
class ApplicationAdaptor : public QDBusAbstractAdaptor, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(InstanceService* service);

public slots:
    void Activate(const QVariantMap& platformData);
    // The files are settings files: file: URIs of other schemes are left out.
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter,
                        const QVariantMap& platformData);

private:
    InstanceService* service_;
};

class CalendarAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvanto.Orvanto.Calendar")
    // The full path of the settings file the calendar serves.
    Q_PROPERTY(QString SettingsFile READ SettingsFile)
    // "normal", "minimized" (to the task bar), "tray" or "hidden".
    Q_PROPERTY(QString WindowState READ WindowState)
public:
    explicit CalendarAdaptor(InstanceService* service) : QDBusAbstractAdaptor(service), service_(service) {}
    QString SettingsFile() const { return service_->SettingsFile(); }
    QString WindowState() const { return service_->WindowState(); }

private:
    InstanceService* service_;
};

// The second start's side. The platform data carries the launcher's
// activation token (XDG_ACTIVATION_TOKEN, DESKTOP_STARTUP_ID) so that the
// desktop lets the running calendar take the focus.
QVariantMap StartPlatformData();

// Whether a process owns the name.
bool NameHasOwner(const QDBusConnection& connection, const std::string& busName);

// Activate, or ActivateAction when an action is given, on the calendar that
// owns the name; true when it answered within the time limit. The call runs
// the event loop while it waits.
bool HandOverToRunningCalendar(const QDBusConnection& connection, const std::string& busName,
                               const std::string& action, int timeoutMs);

}  // namespace orvanto
