// The calendar on a private session bus: its well-known name per settings
// file, the freedesktop application interface a second start hands over to,
// and reminders as desktop notifications answered by a test server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <string>

#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "core/clock.h"
#include "core/ini_file.h"
#include "core/scripted_prompt.h"
#include "platform/desktop_notifications.h"
#include "platform/single_instance.h"
#include "reminders/reminder_popup.h"
#include "reminders/reminder_services.h"
#include "reminders/startup_pass.h"
#include "test_support/fake_notification_server.h"
#include "test_support/private_session_bus.h"
#include "test_support/recording_sound.h"
#include "test_support/temp_folder.h"
#include "ui/app/notification_popup.h"
#include "ui/reminders/remind_form.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

using test::FakeNotificationServer;
using test::ServerReply;

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
    // Each round processes events for at most 20 ms. The final call checks the condition once
    // more, so a condition that became true exactly at the deadline still counts.
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class DesktopBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::Application();
        // The test is skipped, not failed, when the private bus could not be started.
        if (!bus_.Running()) GTEST_SKIP() << "dbus-daemon is not installed here";
    }
    void TearDown() override {
        // Closes every connection Connect opened, so no test's clients stay on the bus for the
        // next test.
        for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    }
    // A connection of its own to the private bus, as another process has.
    QDBusConnection Connect() {
        // The counter is shared by all tests in the process. connectToBus returns the existing
        // connection for a name already in use, so distinct names are needed to make separate bus
        // clients, like separate processes.
        static std::atomic<int> count{0};
        const QString name = QStringLiteral("desktop-bus-test-%1").arg(++count);
        names_ << name;
        return QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()), name);
    }

    test::PrivateSessionBus bus_;
    QStringList names_;
};

// ---------------------------------------------------------------- names

TEST(InstanceBusNameTest, DefaultFileHasTheApplicationNameOthersAHashedOne) {
    const test::TempFolder folder("orvanto-names");
    const std::string defaultPath = folder.File("ORVANTO.INI");
    const std::string other = folder.File("work.INI");
    test::WriteFileBytes(other, "[Settings]\n");
    std::filesystem::create_directories(folder.Path() / "sub");
    // The symlink is a second spelling of the same file, checked below to map to one name.
    std::filesystem::create_symlink(other, folder.File("link.INI"));

    // The default path compared with itself gives the plain application name; any other file gets
    // the prefix, an "s" and 32 hex digits.
    EXPECT_EQ(InstanceBusName(defaultPath, defaultPath), "org.orvanto.Orvanto");
    const std::string name = InstanceBusName(other, defaultPath);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^org\\.orvanto\\.Orvanto\\.s[0-9a-f]{32}$"))
                    .match(QString::fromStdString(name))
                    .hasMatch())
        << name;
    // Other spellings of one file: one calendar.
    EXPECT_EQ(InstanceBusName(folder.File("sub/../work.INI"), defaultPath), name);
    EXPECT_EQ(InstanceBusName(folder.File("link.INI"), defaultPath), name);
    // home.INI was never written, yet it still gets a name, and that name differs from work.INI's.
    EXPECT_NE(InstanceBusName(folder.File("home.INI"), defaultPath), name);
    // The object path is the bus name with its dots turned into slashes.
    EXPECT_EQ(InstanceObjectPath("org.orvanto.Orvanto"), "/org/orvanto/Orvanto");
}

// ---------------------------------------------------------------- one instance

// Disabled: crashes when both calendars live in this one process (under
// investigation); the same hand-over between two processes is covered by
// ProgramOnPrivateBus.
TEST_F(DesktopBusTest, DISABLED_SecondClaimFindsTheNameTakenAndHandsOver) {
    const std::string name = "org.orvanto.Orvanto.stest";
    InstanceService first(Connect(), name, "/tmp/first.INI");
    ASSERT_EQ(first.ClaimName(), InstanceService::Claim::Claimed);
    // The window state source answers the WindowState property read near the end of this test.
    first.SetWindowStateSource([] { return QStringLiteral("tray"); });
    first.SetReady();
    QStringList seen;
    QObject::connect(&first, &InstanceService::ActivateRequested,
                     [&seen](const QString& token) { seen << QStringLiteral("activate ") + token; });
    QObject::connect(&first, &InstanceService::ActionRequested,
                     [&seen](const QString& action, const QString&) { seen << action; });

    const QDBusConnection second = Connect();
    {
        InstanceService again(second, name, "/tmp/first.INI");
        EXPECT_EQ(again.ClaimName(), InstanceService::Claim::Taken);
    }
    EXPECT_TRUE(NameHasOwner(second, name));
    // The hand-over sends the environment's XDG_ACTIVATION_TOKEN; it is unset afterwards so the
    // later calls carry none.
    qputenv("XDG_ACTIVATION_TOKEN", "token-1");
    EXPECT_TRUE(HandOverToRunningCalendar(second, name, "", 5000));
    qunsetenv("XDG_ACTIVATION_TOKEN");
    EXPECT_TRUE(HandOverToRunningCalendar(second, name, kNewReminderAction, 5000));
    EXPECT_TRUE(HandOverToRunningCalendar(second, name, kEventsAction, 5000));
    // An action the calendar does not have is refused with an error.
    EXPECT_FALSE(HandOverToRunningCalendar(second, name, "format-disk", 5000));
    // Exactly three entries are expected: the refused action adds none.
    ASSERT_TRUE(WaitFor([&seen] { return seen.size() >= 3; }));
    EXPECT_EQ(seen, QStringList({"activate token-1", "new-reminder", "events"}));

    // The read-only facts for scripts.
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromStdString(name), "/org/orvanto/Orvanto/stest", "org.freedesktop.DBus.Properties", "Get");
    // Asks the Properties interface for the calendar interface's WindowState property.
    get << QString::fromLatin1(kCalendarInterface) << QStringLiteral("WindowState");
    // Asked without blocking: the calendar answers from this very thread.
    QDBusPendingCall pending = second.asyncCall(get, 5000);
    ASSERT_TRUE(WaitFor([&pending] { return pending.isFinished(); }));
    const QDBusMessage reply = pending.reply();
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments().value(0).value<QDBusVariant>().variant().toString(), "tray");
}

TEST_F(DesktopBusTest, RequestsBeforeTheWindowIsReadyWaitForIt) {
    const std::string name = "org.orvanto.Orvanto.swaiting";
    InstanceService first(Connect(), name, "/tmp/waiting.INI");
    ASSERT_EQ(first.ClaimName(), InstanceService::Claim::Claimed);
    int activations = 0;
    QObject::connect(&first, &InstanceService::ActivateRequested, [&activations] { ++activations; });
    // The hand-over itself succeeds before SetReady; only the signal is held back.
    EXPECT_TRUE(HandOverToRunningCalendar(Connect(), name, "", 5000));
    // One round of events gives a held request its chance to leak out before SetReady.
    QCoreApplication::processEvents();
    EXPECT_EQ(activations, 0) << "carried out before the calendar was ready";
    first.SetReady();
    EXPECT_TRUE(WaitFor([&activations] { return activations == 1; }));
}

TEST_F(DesktopBusTest, NameIsFreeAgainWhenTheCalendarEnds) {
    const std::string name = "org.orvanto.Orvanto.sgone";
    const QDBusConnection watcher = Connect();
    {
        InstanceService first(Connect(), name, "/tmp/gone.INI");
        ASSERT_EQ(first.ClaimName(), InstanceService::Claim::Claimed);
        EXPECT_TRUE(NameHasOwner(watcher, name));
    }
    // The name's release is seen asynchronously by the watcher, so it is polled rather than
    // checked once.
    EXPECT_TRUE(WaitFor([&] { return !NameHasOwner(watcher, name); }));
    InstanceService next(Connect(), name, "/tmp/gone.INI");
    // The same name can be claimed again once its owner is gone.
    EXPECT_EQ(next.ClaimName(), InstanceService::Claim::Claimed);
}

// ---------------------------------------------------------------- notifications

ReminderPopupRequest DueRequest(bool timed) {
    ReminderPopupRequest request;
    request.captionLabel = "Unique Reminder - LAST TIME";
    request.description = "Unique Reminder";
    // The leading line break and the '<', '&' and '>' signs let the tests check BodyOf's stripping
    // and the escaping for markup servers.
    request.memoText = "\nDentist <Dr. Lee & partner>  (3 years)";
    // With this caption a close without an action keeps the reminder.
    request.keepCaption = kKeepReminderCaption;
    request.timed = timed;
    return request;
}

TEST_F(DesktopBusTest, NotificationCarriesThePopupsTextsAndButtons) {
    // This server lists "body-markup" among its capabilities, so the body it receives is escaped.
    FakeNotificationServer server(bus_.Address(), {"actions", "body", "body-markup"});
    ASSERT_TRUE(server.Registered());
    server.ReplyWith({ServerReply::Kind::Action, "ok"});
    const DesktopNotifications notifications(Connect());
    const std::optional<ReminderPopupAnswer> answer =
        ShowReminderNotification(notifications, DueRequest(true), [](const ReminderPopupRequest&) {
            // Any call of the window here fails the test, since an "ok" action must be answered
            // without it.
            ADD_FAILURE() << "the window was shown";
            return ReminderPopupAnswer{};
        });
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->keep);
    EXPECT_EQ(answer->warnAgainMinutes, 0);
    ASSERT_EQ(server.Calls().size(), 1u);
    const test::NotifyCall& call = server.Calls()[0];
    EXPECT_EQ(call.appName, "Orvanto");
    EXPECT_EQ(call.icon, "org.orvanto.Orvanto");
    EXPECT_EQ(call.summary, "Unique Reminder - LAST TIME");
    // The server reads markup: the text's own signs are escaped.
    EXPECT_EQ(call.body, "Dentist &lt;Dr. Lee &amp; partner&gt;  (3 years)");
    // Actions arrive as flat key and label pairs, with the default key first.
    EXPECT_EQ(call.actions,
              QStringList({"default", "Open", "ok", "OK", "keep", "Keep reminder", "warn-again-5",
                           "Warn again in 5 minutes", "warn-again-15", "Warn again in 15 minutes",
                           "warn-again-60", "Warn again in 60 minutes"}));
    // A timed request is critical and arrives with urgency 2.
    EXPECT_EQ(call.hints.value("urgency").toInt(), 2);
    EXPECT_EQ(call.hints.value("desktop-entry").toString(), "org.orvanto.Orvanto");
    // The program plays the reminder sound itself, and the notification asks the server for none.
    EXPECT_TRUE(call.hints.value("suppress-sound").toBool());
    // Withdrawn after the action, so no stale copy stays on the screen.
    EXPECT_TRUE(WaitFor([&server] { return !server.Closed().empty(); }));
}

// One end of a notification: the server's reply, whether the request is an advance warning, and
// the expected keep flag and warn-again minutes.
struct ActionCase {
    const char* name;
    ServerReply reply;
    bool advanceWarning;
    bool keep;
    int minutes;
};

TEST_F(DesktopBusTest, EachEndGivesThePopupsAnswer) {
    // A Close reply carries a reason: the case names call 1 expired and 2 dismissed.
    const ActionCase cases[] = {
        {"ok consumes", {ServerReply::Kind::Action, "ok"}, false, false, 0},
        {"keep keeps", {ServerReply::Kind::Action, "keep"}, false, true, 0},
        {"warn again in 15", {ServerReply::Kind::Action, "warn-again-15"}, false, false, 15},
        {"expired due reminder stays", {ServerReply::Kind::Close, {}, 1}, false, true, 0},
        {"dismissed due reminder stays", {ServerReply::Kind::Close, {}, 2}, false, true, 0},
        // An advance warning is left alone with its box clear: ticked, it
        // would reschedule or erase the record.
        {"dismissed advance warning stays", {ServerReply::Kind::Close, {}, 2}, true, false, 0},
        {"reschedule now", {ServerReply::Kind::Action, "keep"}, true, true, 0},
    };
    // A server without a capability list: the bodies it receives stay unescaped, as the last check
    // shows.
    FakeNotificationServer server(bus_.Address());
    ASSERT_TRUE(server.Registered());
    const DesktopNotifications notifications(Connect());
    for (const ActionCase& c : cases) {
        // One server serves every case, with its reply set before each show.
        server.ReplyWith(c.reply);
        ReminderPopupRequest request = DueRequest(false);
        if (c.advanceWarning) request.keepCaption = kRescheduleNowCaption;
        const std::optional<ReminderPopupAnswer> answer =
            ShowReminderNotification(notifications, request, [](const ReminderPopupRequest&) {
                // The window's 999 minutes would fail any case that wrongly reached it.
                return ReminderPopupAnswer{true, 999};
            });
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->keep, c.keep) << c.name;
        EXPECT_EQ(answer->warnAgainMinutes, c.minutes) << c.name;
    }
    // Index 5 is the keep label (default, Open, ok, OK, keep, label), and the last case used the
    // reschedule caption.
    EXPECT_EQ(server.Calls().back().actions.at(5), "Reschedule now!");
    // Untimed reminders are not critical.
    EXPECT_EQ(server.Calls().back().hints.value("urgency").toInt(), 1);
    // Without markup support the signs stay as they are, while the leading line break is still
    // removed.
    EXPECT_EQ(server.Calls().back().body, "Dentist <Dr. Lee & partner>  (3 years)");
}

TEST_F(DesktopBusTest, ClickOnTheNotificationOpensThePopupWindow) {
    FakeNotificationServer server(bus_.Address());
    // The "default" key stands for a click on the notification, so the window is called once and
    // its answer {false, 7} is returned.
    server.ReplyWith({ServerReply::Kind::Action, "default"});
    const DesktopNotifications notifications(Connect());
    int windows = 0;
    const std::optional<ReminderPopupAnswer> answer =
        ShowReminderNotification(notifications, DueRequest(true), [&windows](const ReminderPopupRequest&) {
            ++windows;
            return ReminderPopupAnswer{false, 7};
        });
    ASSERT_TRUE(answer);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(answer->warnAgainMinutes, 7);
}

TEST_F(DesktopBusTest, WithoutAUsableServerThePopupWindowIsShown) {
    // No server is registered on the bus yet, so Usable is false and ShowAndWait ends with
    // NoService.
    const DesktopNotifications notifications(Connect(), 1000);
    EXPECT_FALSE(notifications.Usable());
    EXPECT_EQ(notifications.ShowAndWait(ReminderNotificationOf(DueRequest(true))).end,
              NotificationEnd::NoService);
    {
        // A server that shows no buttons cannot consume or keep a reminder.
        FakeNotificationServer plain(bus_.Address(), {"body"});
        ASSERT_TRUE(plain.Registered());
        EXPECT_FALSE(notifications.Usable());
        EXPECT_EQ(notifications.ShowAndWait(ReminderNotificationOf(DueRequest(true))).end,
                  NotificationEnd::NoService);
        // Notify was never called on the server without buttons.
        EXPECT_TRUE(plain.Calls().empty());
    }
    // A server that leaves while the notification is up: the window instead.
    FakeNotificationServer leaving(bus_.Address());
    // A server that leaves the bus while its notification is up ends it with ServiceGone.
    leaving.ReplyWith({ServerReply::Kind::Leave, {}});
    EXPECT_EQ(notifications.ShowAndWait(ReminderNotificationOf(DueRequest(true))).end,
              NotificationEnd::ServiceGone);
}

// The start-up pass, through the program's prompt with "Notifications" on: a
// missed reminder goes to the server and its answer decides the record.
TEST_F(DesktopBusTest, StartupPassConsumesOnlyWhatTheNotificationAnswered) {
    const int today = DayNumber(2015, 2, 10);
    struct Case {
        const char* name;
        ServerReply reply;
        bool recordStays;
    };
    const Case cases[] = {
        {"ok", {ServerReply::Kind::Action, "ok"}, false},
        {"dismissed", {ServerReply::Kind::Close, {}, 2}, true},
        {"keep", {ServerReply::Kind::Action, "keep"}, true},
    };
    FakeNotificationServer server(bus_.Address());
    for (const Case& c : cases) {
        server.ReplyWith(c.reply);
        test::SettingsFolder folder;
        IniFile ini = folder.Ini();
        // Turns "Notifications" on, so NotifyingPrompt sends the popup to the server.
        ini.WriteString("Settings", "Notifications", "1");
        // A reminder record dated the day before today, so the start-up pass treats it as missed.
        ini.WriteString("Reminders", std::to_string(today - 1) + "/0", "10000,0,1430,00000000,Dentist");
        NotifyingPrompt prompt(Connect());
        prompt.SetSettingsPath(folder.Path());
        test::RecordingSound sound;
        // The clock stands half a day into today.
        FakeClock clock(SerialFromDayNumber(today) + 0.5);
        ReminderServices services{prompt, sound, clock};
        const std::size_t before = server.Calls().size();
        StartupReminderPass(folder.Path(), today, TimeStyle{}, services);
        // Each pass sends exactly one notification, for the one missed reminder.
        ASSERT_EQ(server.Calls().size(), before + 1) << c.name;
        EXPECT_THAT(server.Calls().back().body.toStdString(), testing::StartsWith("Missed reminder on "));
        EXPECT_EQ(server.Calls().back().hints.value("urgency").toInt(), 2) << "a timed reminder";
        const std::vector<std::string> lines = folder.Ini().ReadSectionValues("Reminders");
        // The record stays only when the answer keeps it ("dismissed", "keep"); "ok" consumes it.
        EXPECT_EQ(lines.size(), c.recordStays ? 1u : 0u) << c.name;
        // The sound is played as with the popup window.
        EXPECT_EQ(sound.beeps, 1) << c.name;
    }
}

// With "Notifications" off, or no server, the popup window comes as before.
TEST_F(DesktopBusTest, PromptShowsTheWindowWhenTheSettingIsOffOrNoServerAnswers) {
    // A fresh settings folder has "Notifications" off.
    test::SettingsFolder folder;
    NotifyingPrompt prompt(Connect());
    prompt.SetSettingsPath(folder.Path());
    int windows = 0;
    // Popup does not return until its window closes, so a timer running every 50 ms accepts each
    // visible reminder window and counts it.
    const auto closeWindow = [&windows] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<TRemindForm*>(widget); form && form->isVisible()) {
                ++windows;
                form->accept();
            }
        }
    };
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, closeWindow);
    closer.start(50);
    prompt.Popup(DueRequest(true));
    EXPECT_EQ(windows, 1) << "setting off";
    // The setting is now on, but no notification server runs on this bus, so the window comes
    // again.
    IniFile(folder.Path()).WriteString("Settings", "Notifications", "1");
    prompt.Popup(DueRequest(true));
    EXPECT_EQ(windows, 2) << "no server";
}

// On a desktop without a notification area the program offers notifications once.
TEST_F(DesktopBusTest, OffersNotificationsOnceWithoutANotificationArea) {
    FakeNotificationServer server(bus_.Address());
    const DesktopNotifications notifications(Connect());
    test::SettingsFolder folder;
    ScriptedPrompt prompt;
    // The queued true answers the offer question with OK.
    prompt.QueueAnswer(true);
    // A notification area exists, so nothing is asked and no flag is written.
    OfferNotificationsWithoutTray(folder.Path(), true, notifications, prompt);
    EXPECT_TRUE(prompt.Log().empty()) << "a notification area exists";
    // Without a notification area the question comes once, and the true answer turns
    // "Notifications" on.
    OfferNotificationsWithoutTray(folder.Path(), false, notifications, prompt);
    ASSERT_EQ(prompt.Log().size(), 1u);
    EXPECT_EQ(prompt.Log()[0].text, kNoTrayNotificationsQuestion);
    EXPECT_TRUE(NotificationsOn(folder.Path()));
    // Even with "Notifications" off again, "NotificationsOffered" stops a second question.
    IniFile(folder.Path()).WriteString("Settings", "Notifications", "0");
    OfferNotificationsWithoutTray(folder.Path(), false, notifications, prompt);
    EXPECT_EQ(prompt.Log().size(), 1u) << "asked again";
}

}  // namespace
}  // namespace orvanto
