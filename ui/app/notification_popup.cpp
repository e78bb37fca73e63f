/*
 * Turns a reminder popup request into a desktop notification and maps the way the notification
 * ended back onto the popup's answer. ReminderNotificationOf builds the notification.
 * ShowReminderNotification shows it and waits, then takes the answer from AnswerOfAction or
 * UntouchedAnswer, and uses the window callback when the notification itself is clicked.
 * NotifyingPrompt::Popup reads the "Notifications" setting at every popup and falls back to
 * MessagePrompt's window when the setting is off or no notification answer comes.
 * OfferNotificationsWithoutTray writes "NotificationsOffered" before it asks, so a question once
 * asked is not asked again.
 */
#include "ui/app/notification_popup.h"

#include <exception>

#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "reminders/reminder_popup.h"
#include "ui/app/app_context.h"

namespace orvanto {

namespace {

// The program's icon and desktop entry, as installed.
constexpr const char* kProgramIconName = "org.orvanto.Orvanto";

// A caption without its mnemonic marks: "&Keep reminder" is "Keep reminder",
// "&&" an ampersand.
QString WithoutMnemonic(const std::string& caption) {
    QString text;
    const QString source = QString::fromStdString(caption);
    for (qsizetype i = 0; i < source.size(); ++i) {
        // An '&' that has a character after it is dropped and that character is kept as is, so
        // "&&" leaves one '&' and "&Keep" becomes "Keep" (i=0 is '&', i moves to 1, 'K' is
        // appended). A trailing '&' with nothing after it stays.
        if (source[i] == QLatin1Char('&') && i + 1 < source.size()) ++i;
        text += source[i];
    }
    return text;
}

// The memo starts with a line break when the text is short (it centres the
// text in the window); a notification has no use for it.
QString BodyOf(const std::string& memoText) {
    QString body = QString::fromStdString(memoText);
    while (body.startsWith(QLatin1Char('\n'))) body.remove(0, 1);
    return body;
}

}  // namespace

QString WarnAgainLabel(int minutes) { return QStringLiteral("Warn again in %1 minutes").arg(minutes); }

DesktopNotification ReminderNotificationOf(const ReminderPopupRequest& request) {
    DesktopNotification notification;
    notification.appName = QString::fromLatin1(kProgramName);
    notification.iconName = QString::fromLatin1(kProgramIconName);
    notification.desktopEntry = QString::fromLatin1(kProgramIconName);
    notification.summary = QString::fromStdString(request.captionLabel);
    notification.body = BodyOf(request.memoText);
    notification.critical = request.timed;
    // The server receives the actions in this order: Open, OK, the keep caption when enabled, then
    // one warn-again button per entry of kNotificationWarnAgainMinutes. The default key has no
    // answer in AnswerOfAction, so a click on the notification body opens the window.
    notification.actions.emplace_back(QString::fromLatin1(kDefaultActionKey), QStringLiteral("Open"));
    notification.actions.emplace_back(QString::fromLatin1(kOkActionKey), QStringLiteral("OK"));
    // The keep button is offered only while the popup's keep box is enabled.
    if (request.keepEnabled)
        notification.actions.emplace_back(QString::fromLatin1(kKeepActionKey),
                                          WithoutMnemonic(request.keepCaption));
    for (const int minutes : kNotificationWarnAgainMinutes)
        notification.actions.emplace_back(
            QString::fromLatin1(kWarnAgainActionPrefix) + QString::number(minutes), WarnAgainLabel(minutes));
    return notification;
}

std::optional<ReminderPopupAnswer> AnswerOfAction(const QString& key) {
    if (key == QLatin1String(kOkActionKey)) return ReminderPopupAnswer{false, 0};
    if (key == QLatin1String(kKeepActionKey)) return ReminderPopupAnswer{true, 0};
    // Only the minutes listed in kNotificationWarnAgainMinutes match. A key such as "warn-again-7"
    // gives nothing, so the caller shows the window.
    for (const int minutes : kNotificationWarnAgainMinutes) {
        if (key == QLatin1String(kWarnAgainActionPrefix) + QString::number(minutes))
            return ReminderPopupAnswer{false, minutes};
    }
    return std::nullopt;
}

ReminderPopupAnswer UntouchedAnswer(const ReminderPopupRequest& request) {
    // The box is ticked only for kKeepReminderCaption. Any other caption, such as an advance
    // warning's reschedule or erase caption, leaves it clear, so a close without an action changes
    // nothing.
    return ReminderPopupAnswer{request.keepCaption == kKeepReminderCaption, 0};
}

std::optional<ReminderPopupAnswer> ShowReminderNotification(
    const DesktopNotifications& notifications, const ReminderPopupRequest& request,
    const std::function<ReminderPopupAnswer(const ReminderPopupRequest&)>& window) {
    const NotificationResult result = notifications.ShowAndWait(ReminderNotificationOf(request));
    // NoService and ServiceGone give nothing, so the caller shows the window instead. Closed,
    // meaning expired or dismissed, gives the untouched answer. Only Action goes on to look at the
    // key.
    switch (result.end) {
    case NotificationEnd::NoService:
    case NotificationEnd::ServiceGone:
        return std::nullopt;
    case NotificationEnd::Closed:
        return UntouchedAnswer(request);
    case NotificationEnd::Action:
        break;
    }
    if (const std::optional<ReminderPopupAnswer> answer = AnswerOfAction(result.actionKey)) return answer;
    // The notification itself was clicked: the popup window with all its controls.
    return window(request);
}

bool NotificationsOn(const std::string& settingsPath) {
    // An empty path counts as notifications off, without opening any IniFile.
    if (settingsPath.empty()) return false;
    return ReadSettingBool(IniFile(settingsPath), kSettingsSection, "Notifications",
                           SettingsReader::MainWindow);
}

void OfferNotificationsWithoutTray(const std::string& settingsPath, bool trayAvailable,
                                   const DesktopNotifications& notifications, Prompt& prompt) {
    // These early returns, and the one for an unusable server below, leave "NotificationsOffered"
    // unwritten, so the offer can still come at a later start.
    if (trayAvailable || NotificationsOn(settingsPath)) return;
    IniFile settings(settingsPath);
    const std::string section(kSettingsSection);
    if (ReadSettingBool(settings, kSettingsSection, "NotificationsOffered", SettingsReader::MainWindow))
        return;
    if (!notifications.Usable()) return;
    try {
        // The flag is written before the question, so a refusal is remembered too. A throw from
        // either write is shown as an error message instead of leaving this function.
        settings.WriteBool(section, "NotificationsOffered", true);
        if (prompt.Ask(MessageKind::Information, kMessageTitle, kNoTrayNotificationsQuestion))
            settings.WriteBool(section, "Notifications", true);
    } catch (const std::exception& error) {
        prompt.ShowMessage(MessageKind::Error, kMessageTitle, error.what());
    }
}

ReminderPopupAnswer NotifyingPrompt::Popup(const ReminderPopupRequest& request) {
    // The qualified call goes to MessagePrompt's window, not to this override. The fallback and
    // the click on the notification therefore show the window without recursing into the
    // notification again.
    const auto window = [this](const ReminderPopupRequest& shown) { return MessagePrompt::Popup(shown); };
    if (NotificationsOn(settingsPath_)) {
        // A DesktopNotifications object is built on bus_ afresh for each popup.
        if (const std::optional<ReminderPopupAnswer> answer =
                ShowReminderNotification(DesktopNotifications(bus_), request, window))
            return *answer;
    }
    return window(request);
}

}  // namespace orvanto
