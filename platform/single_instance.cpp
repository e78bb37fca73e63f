/*
 * Lets one calendar per settings file own a D-Bus name and take requests from later starts. The
 * bus name comes from the canonical settings path: the default file gets the application name, and
 * any other file gets a hash-suffixed name whose dots map to the object path. InstanceService
 * exports both adaptors at that path, then claims the name. Incoming requests are queued until
 * SetReady, after which each is posted to the event loop and emitted as a signal. A second start
 * checks the owner with NameHasOwner and calls it through HandOverToRunningCalendar, waiting in a
 * local event loop.
 */
#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orvanto {

namespace {

constexpr const char* kDesktopActions[] = {kNewReminderAction, kEventsAction};
// Hex digits of the path's hash in a bus name.
constexpr int kNameHashDigits = 32;

// When weakly_canonical fails, the path falls back to lexical normalisation, so "a/../b.ini" and
// "b.ini" still compare equal.
std::string CanonicalPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::absolute(path, error).lexically_normal().string() : canonical.string();
}

// The activation token is preferred; the startup id is used only when the token is empty, and an
// empty QString is returned when neither is set.
QString TokenOf(const QVariantMap& platformData) {
    const QString token = platformData.value(QStringLiteral("activation-token")).toString();
    return token.isEmpty() ? platformData.value(QStringLiteral("desktop-startup-id")).toString() : token;
}

}  // namespace

// Only an exact match with one of the entries in kDesktopActions counts.
bool IsDesktopAction(const std::string& name) {
    return std::find(std::begin(kDesktopActions), std::end(kDesktopActions), name) !=
           std::end(kDesktopActions);
}

bool SameSettingsFile(const std::string& first, const std::string& second) {
    return CanonicalPath(first) == CanonicalPath(second);
}

// The SHA-256 hex string is 64 digits and only the first 32 are kept. The "s" makes the last
// element start with a letter, since D-Bus name elements may not begin with a digit.
std::string InstanceBusName(const std::string& settingsPath, const std::string& defaultSettingsPath) {
    if (SameSettingsFile(settingsPath, defaultSettingsPath)) return kApplicationBusName;
    const std::string canonical = CanonicalPath(settingsPath);
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(canonical), QCryptographicHash::Sha256).toHex();
    return std::string(kApplicationBusName) + ".s" + hash.left(kNameHashDigits).toStdString();
}

// For example, "a.b.c" becomes "/a/b/c".
std::string InstanceObjectPath(const std::string& busName) {
    std::string path = "/" + busName;
    std::replace(path.begin(), path.end(), '.', '/');
    return path;
}

// ---------------------------------------------------------------- the running calendar

InstanceService::InstanceService(QDBusConnection connection, std::string busName, std::string settingsPath,
                                 QObject* parent)
    : QObject(parent),
      connection_(std::move(connection)),
      busName_(std::move(busName)),
      settingsPath_(std::move(settingsPath)) {
    // The adaptors become children of the service, and ExportAdaptors in ClaimName publishes them.
    new ApplicationAdaptor(this);
    new CalendarAdaptor(this);
}

// Cleanup runs only after ClaimName has registered the object.
InstanceService::~InstanceService() {
    if (!registered_) return;
    connection_.unregisterService(QString::fromStdString(busName_));
    connection_.unregisterObject(QString::fromStdString(InstanceObjectPath(busName_)));
}

InstanceService::Claim InstanceService::ClaimName() {
    // Having no connection or no bus daemon interface means there is no bus to claim on.
    if (!connection_.isConnected() || connection_.interface() == nullptr) return Claim::NoBus;
    // The object is there before the name, so no call to the name can miss it.
    if (!registered_) {
        registered_ = connection_.registerObject(QString::fromStdString(InstanceObjectPath(busName_)), this,
                                                 QDBusConnection::ExportAdaptors);
        if (!registered_) return Claim::NoBus;
    }
    // DontQueueService makes a name held elsewhere come back as not registered (Taken) instead of
    // waiting in line. DontAllowReplacement keeps later starts from taking the name away.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        connection_.interface()->registerService(QString::fromStdString(busName_),
                                                 QDBusConnectionInterface::DontQueueService,
                                                 QDBusConnectionInterface::DontAllowReplacement);
    // A failed call to the bus daemon counts as no bus, not as a name that is already taken.
    if (!reply.isValid()) return Claim::NoBus;
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? Claim::Claimed : Claim::Taken;
}

void InstanceService::SetReady() {
    ready_ = true;
    // Queued requests are replayed in arrival order, each through Post like a live request.
    for (const Pending& request : waiting_) Post(request);
    waiting_.clear();
}

void InstanceService::RequestOpen(const QStringList& files, const QVariantMap& platformData) {
    Take(Pending{{}, TokenOf(platformData), files});
}

void InstanceService::Request(const QString& action, const QVariantMap& platformData) {
    Take(Pending{action, TokenOf(platformData), {}});
}

// Until SetReady, requests only wait in waiting_, so nothing is emitted before the receivers are
// ready.
void InstanceService::Take(const Pending& request) {
    if (ready_) {
        Post(request);
    } else {
        waiting_.push_back(request);
    }
}

// Carried out from the event loop, after the reply has gone out: the caller
// never waits for a dialog, and the start never runs one before its loop.
void InstanceService::Post(const Pending& request) {
    QTimer::singleShot(0, this, [this, request] { HandOn(request); });
}

void InstanceService::HandOn(const Pending& request) {
    // Files take precedence over the action, and an empty action means a plain activation.
    if (!request.files.isEmpty()) {
        emit OpenRequested(request.files, request.token);
    } else if (request.action.isEmpty()) {
        emit ActivateRequested(request.token);
    } else {
        emit ActionRequested(request.action, request.token);
    }
}

ApplicationAdaptor::ApplicationAdaptor(InstanceService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

void ApplicationAdaptor::Activate(const QVariantMap& platformData) { service_->Request({}, platformData); }

void ApplicationAdaptor::Open(const QStringList& uris, const QVariantMap& platformData) {
    QStringList files;
    // Only local file URIs are kept, so any other URI is dropped; when none remain, the call
    // becomes a plain activation.
    for (const QString& uri : uris) {
        const QUrl url(uri);
        if (url.isLocalFile()) files << url.toLocalFile();
    }
    if (files.isEmpty()) {
        service_->Request({}, platformData);
    } else {
        service_->RequestOpen(files, platformData);
    }
}

void ApplicationAdaptor::ActivateAction(const QString& actionName, const QVariantList&,
                                        const QVariantMap& platformData) {
    // An unknown action gets an InvalidArgs error reply and queues nothing. The parameter list is
    // ignored.
    if (!IsDesktopAction(actionName.toStdString())) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("No such action: ") + actionName);
        return;
    }
    service_->Request(actionName, platformData);
}

// ---------------------------------------------------------------- a second start

QVariantMap StartPlatformData() {
    // Only variables that are set and non-empty are passed on to the running calendar.
    QVariantMap data;
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    const QString startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    if (!token.isEmpty()) data.insert(QStringLiteral("activation-token"), token);
    if (!startupId.isEmpty()) data.insert(QStringLiteral("desktop-startup-id"), startupId);
    return data;
}

bool NameHasOwner(const QDBusConnection& connection, const std::string& busName) {
    // A failed query also reads as no owner.
    if (!connection.isConnected() || connection.interface() == nullptr) return false;
    const QDBusReply<bool> reply =
        connection.interface()->isServiceRegistered(QString::fromStdString(busName));
    return reply.isValid() && reply.value();
}

bool HandOverToRunningCalendar(const QDBusConnection& connection, const std::string& busName,
                               const std::string& action, int timeoutMs) {
    const QString service = QString::fromStdString(busName);
    const QString path = QString::fromStdString(InstanceObjectPath(busName));
    QDBusMessage call;
    if (action.empty()) {
        call = QDBusMessage::createMethodCall(service, path, QString::fromLatin1(kApplicationInterface),
                                              QStringLiteral("Activate"));
        call << StartPlatformData();
    } else {
        call = QDBusMessage::createMethodCall(service, path, QString::fromLatin1(kApplicationInterface),
                                              QStringLiteral("ActivateAction"));
        call << QString::fromStdString(action) << QVariantList() << StartPlatformData();
    }
    // Waited for in an event loop rather than blocked on: the owner may be
    // this very process (a test), which must go on answering.
    QDBusPendingCallWatcher watcher(connection.asyncCall(call, timeoutMs));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // The extra second is a backstop if the watcher never signals: a 5000 ms call ends the wait by
    // 6000 ms at the latest.
    QTimer::singleShot(timeoutMs + 1000, &loop, &QEventLoop::quit);
    // A call that has already finished skips the loop.
    if (!watcher.isFinished()) loop.exec();
    // A timeout, an error reply or the backstop firing all give false.
    return watcher.isFinished() && !watcher.isError();
}

}  // namespace orvanto
