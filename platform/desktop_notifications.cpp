/*
 * Shows one notification through org.freedesktop.Notifications and blocks in a local event loop
 * until it ends. ShowAndWait asks for capabilities and refuses a server without action buttons.
 * Before sending Notify it subscribes a NotificationSignals collector to the server's
 * ActionInvoked and NotificationClosed signals and watches for the server leaving the bus, so no
 * signal is missed. Signals that arrive before Notify's reply gives the id are held and matched
 * once SetId runs. The first action, close or server loss settles the result and quits the loop.
 */
#include "platform/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QTimer>
#include <QVariantMap>

namespace orvanto {

namespace {

// The "urgency" hint a notification server reads: 1 normal, 2 critical.
constexpr uchar kNormalUrgency = 1;
// Both urgencies are uchar so Qt sends the hint as a D-Bus byte.
constexpr uchar kCriticalUrgency = 2;

QDBusMessage NotificationsCall(const char* method) {
    return QDBusMessage::createMethodCall(
        QString::fromLatin1(kNotificationsService), QString::fromLatin1(kNotificationsPath),
        QString::fromLatin1(kNotificationsInterface), QString::fromLatin1(method));
}

// Sends the call and runs the event loop until the answer or the time limit.
std::optional<QDBusMessage> CallAndWait(const QDBusConnection& connection, const QDBusMessage& call,
                                        int timeoutMs) {
    // The call is asynchronous so the local loop keeps delivering bus signals while waiting. The
    // timer, a second past the call's own timeout, stops the loop even if the finished signal
    // never comes. Checking isFinished before exec covers a reply that is already in. An error
    // reply or no reply gives nothing.
    QDBusPendingCallWatcher watcher(connection.asyncCall(call, timeoutMs));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs + 1000, &loop, &QEventLoop::quit);
    if (!watcher.isFinished()) loop.exec();
    if (!watcher.isFinished() || watcher.isError()) return std::nullopt;
    return watcher.reply();
}

// The signals of the server for one notification, collected while the event
// loop runs. Signals for other notifications (of this or any program) pass by.
class NotificationSignals : public QObject {
    Q_OBJECT
public:
    explicit NotificationSignals(QEventLoop& loop) : loop_(loop) {}

    // Held signals for other ids are dropped; from here on each new signal is compared with the id
    // straight away.
    void SetId(uint id) {
        id_ = id;
        // A fast server may have answered before its Notify reply came.
        for (const auto& [signalId, key] : early_) {
            if (signalId == id) SettleBy(key);
        }
        early_.clear();
    }
    const std::optional<NotificationResult>& Result() const { return result_; }
    // Only the first settlement counts, so a close that follows an action is ignored. Quitting a
    // loop that is not running yet has no effect, which is why ShowAndWait checks Result before
    // exec.
    void Settle(NotificationEnd end, const QString& key = {}) {
        if (result_) return;
        result_ = NotificationResult{end, key};
        loop_.quit();
    }

public slots:
    void ActionInvoked(uint id, const QString& key) { Seen(id, key); }
    void NotificationClosed(uint id, uint /*reason*/) { Seen(id, std::nullopt); }

private:
    // An action key, or nothing for a close.
    using Event = std::optional<QString>;
    // Before the id is known, every signal is held whichever notification it belongs to, since
    // they cannot yet be told apart.
    void Seen(uint id, const Event& key) {
        if (!id_) {
            early_.emplace_back(id, key);
        } else if (id == *id_) {
            SettleBy(key);
        }
    }
    void SettleBy(const Event& key) {
        if (key) {
            Settle(NotificationEnd::Action, *key);
        } else {
            Settle(NotificationEnd::Closed);
        }
    }

    QEventLoop& loop_;
    std::optional<uint> id_;
    std::vector<std::pair<uint, Event>> early_;
    std::optional<NotificationResult> result_;
};

// The server's two signals connected to the collector for as long as this lives.
class SignalSubscription {
public:
    // The string-based SLOT signatures must match the signals' D-Bus argument types (uint and
    // string, uint and uint) or nothing is delivered. The destructor disconnects the same pairs,
    // so no signal reaches the collector after it is destroyed.
    SignalSubscription(const QDBusConnection& connection, NotificationSignals& seen)
        : connection_(connection), seen_(seen) {
        connection_.connect(Service(), Path(), Interface(), QStringLiteral("ActionInvoked"), &seen_,
                            SLOT(ActionInvoked(uint, QString)));
        connection_.connect(Service(), Path(), Interface(), QStringLiteral("NotificationClosed"), &seen_,
                            SLOT(NotificationClosed(uint, uint)));
    }
    ~SignalSubscription() {
        connection_.disconnect(Service(), Path(), Interface(), QStringLiteral("ActionInvoked"), &seen_,
                               SLOT(ActionInvoked(uint, QString)));
        connection_.disconnect(Service(), Path(), Interface(), QStringLiteral("NotificationClosed"), &seen_,
                               SLOT(NotificationClosed(uint, uint)));
    }
    SignalSubscription(const SignalSubscription&) = delete;
    SignalSubscription& operator=(const SignalSubscription&) = delete;

private:
    static QString Service() { return QString::fromLatin1(kNotificationsService); }
    static QString Path() { return QString::fromLatin1(kNotificationsPath); }
    static QString Interface() { return QString::fromLatin1(kNotificationsInterface); }

    QDBusConnection connection_;
    NotificationSignals& seen_;
};

}  // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection connection, int answerTimeoutMs)
    : connection_(std::move(connection)), answerTimeoutMs_(answerTimeoutMs) {}

// Without a bus connection or a reply the result is empty; otherwise the first reply argument is
// read as the capability list.
std::optional<QStringList> DesktopNotifications::Capabilities() const {
    if (!connection_.isConnected()) return std::nullopt;
    const std::optional<QDBusMessage> reply =
        CallAndWait(connection_, NotificationsCall("GetCapabilities"), answerTimeoutMs_);
    if (!reply || reply->arguments().isEmpty()) return std::nullopt;
    return reply->arguments().first().toStringList();
}

bool DesktopNotifications::Usable() const {
    const std::optional<QStringList> capabilities = Capabilities();
    return capabilities && capabilities->contains(QStringLiteral("actions"));
}

NotificationResult DesktopNotifications::ShowAndWait(const DesktopNotification& notification) const {
    const std::optional<QStringList> capabilities = Capabilities();
    // A server without "actions" gives NoService, since the buttons are the only way to answer.
    if (!capabilities || !capabilities->contains(QStringLiteral("actions"))) return {};
    const bool markup = capabilities->contains(QStringLiteral("body-markup"));

    QStringList actions;
    // Actions go as one flat list of key and label: a pair ("snooze", "Snooze") becomes "snooze",
    // "Snooze".
    for (const auto& [key, label] : notification.actions) actions << key << label;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"),
                 QVariant::fromValue(notification.critical ? kCriticalUrgency : kNormalUrgency));
    if (!notification.desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), notification.desktopEntry);
    // The program plays its own alarm sound.
    hints.insert(QStringLiteral("suppress-sound"), true);

    QDBusMessage notify = NotificationsCall("Notify");
    // Notify's arguments in order: app name, replaces id 0 for a new notification, icon, summary,
    // body, actions, hints, and expire timeout -1 for the server's default. The body is escaped
    // only for a markup server, so "<b>" shows as written.
    notify << notification.appName << uint(0) << notification.iconName << notification.summary
           << (markup ? notification.body.toHtmlEscaped() : notification.body) << actions << hints << int(-1);

    QEventLoop loop;
    NotificationSignals seen(loop);
    // The subscription and the service watcher exist before Notify is sent, so a fast signal or
    // the server leaving during the call is caught.
    const SignalSubscription subscription(connection_, seen);
    QDBusServiceWatcher watcher(QString::fromLatin1(kNotificationsService), connection_,
                                QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &seen,
                     [&seen] { seen.Settle(NotificationEnd::ServiceGone); });

    const std::optional<QDBusMessage> reply = CallAndWait(connection_, notify, answerTimeoutMs_);
    // Without a reply the default NoService result is returned, and the subscription ends with the
    // function.
    if (!reply || reply->arguments().isEmpty()) return {};
    const uint id = reply->arguments().first().toUInt();
    seen.SetId(id);
    // The loop runs only if no early signal settled the result; it has no time limit of its own
    // and ends on an action, a close or the server leaving.
    if (!seen.Result()) loop.exec();
    const NotificationResult result = *seen.Result();
    // Only after an action is the notification withdrawn, with no wait for an answer; a closed one
    // is gone already.
    if (result.end == NotificationEnd::Action) {
        QDBusMessage close = NotificationsCall("CloseNotification");
        close << id;
        connection_.send(close);
    }
    return result;
}

}  // namespace orvanto

#include "desktop_notifications.moc"
