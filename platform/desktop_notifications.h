// Desktop notifications (org.freedesktop.Notifications on the session bus):
// one notification with action buttons, shown and waited for until the user
// picks an action or the notification closes.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace orvanto {

inline constexpr const char* kNotificationsService = "org.freedesktop.Notifications";
inline constexpr const char* kNotificationsPath = "/org/freedesktop/Notifications";
inline constexpr const char* kNotificationsInterface = "org.freedesktop.Notifications";
// The action key a server sends when the notification itself is clicked.
inline constexpr const char* kDefaultActionKey = "default";

struct DesktopNotification {
    QString appName;
    QString iconName;
    QString desktopEntry;  // the desktop entry's name without ".desktop"
    QString summary;
    QString body;  // plain text: escaped here when the server reads markup
    bool critical = false;
    // Key and label of each button, in order.
    std::vector<std::pair<QString, QString>> actions;
};

enum class NotificationEnd {
    NoService,    // no server answered, or it cannot show action buttons
    Action,       // the user picked an action (actionKey)
    Closed,       // expired, dismissed or closed without an action
    ServiceGone,  // the server left the bus while the notification was up
};

struct NotificationResult {
    NotificationEnd end = NotificationEnd::NoService;
    QString actionKey;
};

class DesktopNotifications {
public:
    // answerTimeoutMs: how long the server may take to answer a call.
    explicit DesktopNotifications(QDBusConnection connection, int answerTimeoutMs = 3000);

    // The server's capabilities; nothing when no server answers.
    std::optional<QStringList> Capabilities() const;

    // Whether a server answers and can show action buttons.
    bool Usable() const;

    // Shows the notification and runs the event loop until it ends. The
    // notification is withdrawn after an action, so no stale copy stays.
    NotificationResult ShowAndWait(const DesktopNotification& notification) const;

private:
    QDBusConnection connection_;
    int answerTimeoutMs_;
};

}  // namespace orvanto
