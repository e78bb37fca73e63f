// The reminder popup as a desktop notification. The popup's caption is the
// summary, its memo text (the reminder text and age text) the body; the
// buttons do what the popup's controls do: "OK" closes it as the popup's OK
// with the keep box clear, the keep box's caption ("Keep reminder",
// "Reschedule now!", "Erase now!") closes it with the box ticked, and "Warn
// again in N minutes" with the warn-again box ticked at N minutes. A click on
// the notification itself opens the popup window with all its controls. A
// notification closed without an action (expired or dismissed) leaves the
// reminder as it is, so nothing is consumed that the user did not see.
#pragma once

#include <QDBusConnection>

#include <functional>
#include <optional>
#include <string>

#include "core/prompt.h"
#include "platform/desktop_notifications.h"
#include "ui/app/message_prompt.h"

namespace orvanto {

// The warn-again choices offered as buttons, in minutes.
inline constexpr int kNotificationWarnAgainMinutes[] = {5, 15, 60};

inline constexpr const char* kOkActionKey = "ok";
inline constexpr const char* kKeepActionKey = "keep";
inline constexpr const char* kWarnAgainActionPrefix = "warn-again-";

// "Warn again in 5 minutes".
QString WarnAgainLabel(int minutes);

// The notification for a popup request.
DesktopNotification ReminderNotificationOf(const ReminderPopupRequest& request);

// The popup's answer for an action key; nothing for the click on the
// notification itself or an unknown key.
std::optional<ReminderPopupAnswer> AnswerOfAction(const QString& key);

// The answer that leaves the record as it is: the keep box ticked where it
// keeps the reminder, clear where ticking it would reschedule or erase it (an
// advance warning's "Reschedule now!" and "Erase now!").
ReminderPopupAnswer UntouchedAnswer(const ReminderPopupRequest& request);

// Shows the request as a notification and waits for its end; nothing when no
// server answers (or it shows no buttons) or it left the bus meanwhile: the
// popup window is shown instead. `window` shows the popup window (for the
// click on the notification).
std::optional<ReminderPopupAnswer> ShowReminderNotification(
    const DesktopNotifications& notifications, const ReminderPopupRequest& request,
    const std::function<ReminderPopupAnswer(const ReminderPopupRequest&)>& window);

// The program's prompt: the message boxes and questions of MessagePrompt,
// and the reminder popup as a desktop notification while "Notifications" is
// on in the settings file (read at each popup) and a server answers.
class NotifyingPrompt : public MessagePrompt {
public:
    explicit NotifyingPrompt(QDBusConnection bus) : bus_(std::move(bus)) {}
    void SetSettingsPath(std::string path) { settingsPath_ = std::move(path); }
    ReminderPopupAnswer Popup(const ReminderPopupRequest& request) override;

private:
    QDBusConnection bus_;
    std::string settingsPath_;
};

// Whether "Notifications" is on in the settings file.
bool NotificationsOn(const std::string& settingsPath);

inline constexpr const char* kNoTrayNotificationsQuestion =
    "This desktop has no notification area, so reminders will pop up as windows.\n\n"
    "Show reminders as desktop notifications instead? "
    "(You can change this on the \"Events\" page of the Settings window.)";

// At start, on a desktop without a notification area, with "Notifications"
// off and a notification server that shows buttons: asks once (remembered in
// "NotificationsOffered") whether reminders should come as notifications,
// and turns "Notifications" on for OK.
void OfferNotificationsWithoutTray(const std::string& settingsPath, bool trayAvailable,
                                   const DesktopNotifications& notifications, Prompt& prompt);

}  // namespace orvanto
