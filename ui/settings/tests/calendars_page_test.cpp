// The "Calendars" page of the real settings dialog, offscreen: calendars
// added (the password in the secret store, never in the file), tested,
// removed after a question, the default for new reminders and the sync
// interval, the questions about plain http and unverified certificates
// answered each way, and the dialog kept alive while a server is asked. The
// servers are fakes given where the CalDAV client would be called.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "calendar/day_number.h"
#include "core/scripted_prompt.h"
#include "reminders/reminder_store.h"
#include "sync/calendar_config.h"
#include "test_support/memory_secret_store.h"
#include "test_support/temp_folder.h"
#include "ui/help/help_window.h"
#include "ui/settings/settings_form.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

using ::testing::HasSubstr;

// A fixed hex fingerprint that the fake server reports for an unverified certificate. The
// certificate tests expect it in the question upper-cased, in colon-separated pairs, and stored
// unchanged with the calendar.
constexpr const char* kFingerprint = "ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12";

// Loads the region lists once, on the first call, and shares them with every dialog the tests
// build.
const RegionLists& Library() {
    static const RegionLists regions = LoadLibraryRegions();
    return regions;
}

// A CalDAV server and a subscription's server as the page sees them: what
// they answer is set by the test; every question they were asked is kept.
struct FakeServers {
    // One question the page asked, recorded with the URL, the login and whether it ran on the GUI
    // thread. The tests use the last field to check that servers are asked from a worker thread.
    struct Call {
        std::string url;
        ServerLogin login;
        bool onGuiThread = false;
    };
    // By default the CalDAV account has one calendar, Home. Its third field is true, as for
    // calendars with events; a false one is reported as "tasks or notes only" in the messages
    // tested below.
    std::vector<DiscoveredCalendar> collections = {{"https://dav.example.org/anna/home/", "Home", true}};
    // A minimal calendar file with one event, which the Test button reports as "1 event".
    std::string feed = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    std::string error;                 // raised as ESyncError when not empty
    std::string untrustedFingerprint;  // a certificate that does not verify, unless trusted
    std::function<void()> whileAsked;  // runs on the worker thread during a call
    std::mutex mutex;
    std::vector<Call> calls;

    // Records the call under the mutex, because it runs on a worker thread while the test reads
    // calls afterwards. It then runs whileAsked. An untrusted fingerprint throws unless the login
    // already trusts exactly that fingerprint, so a retry with trustedCertificate set passes. Only
    // after that does a set error throw.
    void Answer(const std::string& url, const ServerLogin& login) {
        {
            const std::lock_guard hold(mutex);
            calls.push_back({url, login, QThread::currentThread() == qApp->thread()});
        }
        if (whileAsked) whileAsked();
        if (!untrustedFingerprint.empty() && login.trustedCertificate != untrustedFingerprint)
            throw EUntrustedCertificate("The certificate of dav.example.org is self-signed.",
                                        untrustedFingerprint);
        if (!error.empty()) throw ESyncError(error);
    }
    // The installed lambdas point into this object. The fixture declares servers_ before
    // services_, so the services are destroyed first.
    void InstallInto(SettingsDialogServices& services) {
        services.discoverCalendars = [this](const std::string& url, const ServerLogin& login) {
            Answer(url, login);
            return collections;
        };
        services.fetchFeed = [this](const std::string& url, const ServerLogin& login) {
            Answer(url, login);
            // Answers a subscription fetch with the configured feed text and fixed other fields.
            return FeedFetch{false, feed, "\"1\"", ""};
        };
    }
};

class CalendarsPageTest : public testing::Test {
protected:
    // Each test gets a new settings folder and new fake prompt, sound, events and secret store.
    // Region and city index 0 are written so that OK is not stopped by the Location page.
    CalendarsPageTest() {
        test::Application();
        context_.settingsPath = folder_.Path();
        context_.prompt = &prompt_;
        context_.sound = &sound_;
        context_.events = &events_;
        context_.secrets = &secrets_;
        servers_.InstallInto(services_);
        // A place chosen, so that "&OK" passes the Location page.
        IniFile ini = folder_.Ini();
        ini.WriteInteger("Location", "RegionIndex", 0);
        ini.WriteInteger("Location", "CityIndex", 0);
    }
    // Closes any help window a test opened, so none carries over into the next test.
    ~CalendarsPageTest() override { CloseHelpWindows(); }

    // The dialog, shown, at its "Calendars" page.
    std::unique_ptr<TSettingsForm> Form() {
        // Every call builds a new dialog over the same settings file and secret store. A later
        // form therefore sees what an earlier one wrote, which the looping tests rely on.
        auto form = std::make_unique<TSettingsForm>(context_, services_, Library());
        form->show();
        form->Pages()->setCurrentWidget(form->Calendars());
        // Lets the show and the page switch finish before the test touches controls.
        QCoreApplication::processEvents();
        return form;
    }
    template <typename T>
    static T* Get(QWidget* form, const char* name) {
        // Finds a control by object name anywhere under the form and reports the name when it is
        // absent.
        T* child = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Fills the four add fields. kind is the combo index: the tests use 0 for CalDAV, and 1 and 2
    // for subscriptions shown as Holidays and Bookmarks.
    static void Type(QWidget* form, const char* url, int kind, const char* user, const char* password) {
        Get<QLineEdit>(form, "CalendarUrlEdit")->setText(QString::fromUtf8(url));
        Get<QComboBox>(form, "CalendarKindBox")->setCurrentIndex(kind);
        Get<QLineEdit>(form, "CalendarUserEdit")->setText(QString::fromUtf8(user));
        Get<QLineEdit>(form, "CalendarPasswordEdit")->setText(QString::fromUtf8(password));
    }
    static void Click(QWidget* form, const char* name) { Get<QAbstractButton>(form, name)->click(); }
    // The fields as typed: URL, kind, user, password.
    static std::vector<QString> Fields(QWidget* form) {
        // The kind is turned into a number string so that all four fields compare as one vector.
        return {Get<QLineEdit>(form, "CalendarUrlEdit")->text(),
                QString::number(Get<QComboBox>(form, "CalendarKindBox")->currentIndex()),
                Get<QLineEdit>(form, "CalendarUserEdit")->text(),
                Get<QLineEdit>(form, "CalendarPasswordEdit")->text()};
    }
    // Each row has four columns: URL, kind, user, and "Yes" for the default calendar.
    static std::vector<std::vector<QString>> Rows(QWidget* form) {
        std::vector<std::vector<QString>> rows;
        auto* list = Get<QTreeWidget>(form, "CalendarList");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            rows.push_back({item->text(0), item->text(1), item->text(2), item->text(3)});
        }
        return rows;
    }
    // Reads the raw bytes of the settings file, so a password can be checked to be absent from it.
    std::string FileText() const { return test::ReadFileBytes(folder_.Path()); }
    std::vector<CalendarEntry> Stored() const { return ReadCalendars(folder_.Ini()); }
    // The text of the last message shown, or empty when nothing was shown.
    std::string LastText() const { return prompt_.Log().empty() ? std::string() : prompt_.Log().back().text; }
    // Adds a calendar straight to the settings file before a dialog opens. For a non-empty user it
    // also stores the password "pw-<user>" under the calendar's secret key; subscriptions with no
    // user get none. The ids follow the order of adding, subscriptions included, which later tests
    // rely on when they expect "2" or "3".
    CalendarEntry Existing(const char* url, const char* user, CalendarKind kind = CalendarKind::kCalDav) {
        CalendarEntry entry;
        entry.url = url;
        entry.user = user;
        entry.kind = kind;
        IniFile ini = folder_.Ini();
        entry = AddCalendar(ini, entry);
        if (*user) secrets_.WritePassword(SecretKeyFor(entry), std::string("pw-") + user);
        return entry;
    }

    // folder_ comes first so the settings path exists before the context uses it. servers_ comes
    // before services_ because the services hold lambdas into it.
    test::SettingsFolder folder_;
    ScriptedPrompt prompt_;
    test::CountingSound sound_;
    AppEvents events_;
    AppContext context_;
    test::MemorySecretStore secrets_;
    FakeServers servers_;
    SettingsDialogServices services_;
};

// ---------------------------------------------------------------- adding

TEST_F(CalendarsPageTest, ACalDavCalendarIsAddedWithItsPasswordInTheStoreAndNotInTheFile) {
    // The tasks-only collection is listed first. The page skips it and syncs Home, the first
    // collection with events, then names Work as well.
    servers_.collections = {{"https://dav.example.org/anna/tasks/", "Tasks", false},
                            {"https://dav.example.org/anna/home/", "Home", true},
                            {"https://dav.example.org/anna/work/", "Work", true}};
    auto form = Form();
    Type(form.get(), "https://dav.example.org/", 0, "anna", "s3cret-word");
    Click(form.get(), "AddCalendarButton");

    ASSERT_EQ(Stored().size(), 1u);
    const CalendarEntry stored = Stored().front();
    EXPECT_EQ(stored.url, "https://dav.example.org/");
    EXPECT_EQ(stored.kind, CalendarKind::kCalDav);
    EXPECT_EQ(stored.user, "anna");
    EXPECT_EQ(stored.collection, "https://dav.example.org/anna/home/");
    EXPECT_EQ(stored.displayName, "Home");
    // The password is kept under the key "user@url".
    EXPECT_EQ(secrets_.ReadPassword("anna@https://dav.example.org/"), "s3cret-word");
    EXPECT_THAT(FileText(), Not(HasSubstr("s3cret-word")));

    ASSERT_EQ(servers_.calls.size(), 1u);
    EXPECT_EQ(servers_.calls[0].url, "https://dav.example.org/");
    EXPECT_EQ(servers_.calls[0].login.user, "anna");
    EXPECT_EQ(servers_.calls[0].login.password, "s3cret-word");
    // The discovery ran on a worker thread, not on the GUI thread.
    EXPECT_FALSE(servers_.calls[0].onGuiThread);

    // The account has more calendars: the user is told which one syncs.
    EXPECT_THAT(LastText(), HasSubstr("this one syncs with \"Home\""));
    EXPECT_THAT(LastText(), HasSubstr("Work  https://dav.example.org/anna/work/"));
    EXPECT_EQ(Rows(form.get()),
              (std::vector<std::vector<QString>>{{"https://dav.example.org/", "CalDAV", "anna", "Yes"}}));
    // After a successful add the fields are cleared and the kind goes back to CalDAV.
    EXPECT_EQ(Fields(form.get()), (std::vector<QString>{"", "0", "", ""}));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(CalendarsPageTest, SubscriptionsAreAddedWithoutAUserAsHolidaysOrBookmarks) {
    auto form = Form();
    Type(form.get(), "webcal://example.org/holidays.ics", 1, "", "");
    Click(form.get(), "AddCalendarButton");
    Type(form.get(), "https://example.org/team.ics", 2, "", "");
    Click(form.get(), "AddCalendarButton");

    const std::vector<CalendarEntry> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].kind, CalendarKind::kSubscription);
    EXPECT_EQ(stored[0].showAs, SubscriptionShow::kHolidays);
    EXPECT_EQ(stored[1].showAs, SubscriptionShow::kBookmarks);
    EXPECT_EQ(stored[1].user, "");
    // Subscriptions without a user leave the secret store empty.
    EXPECT_TRUE(secrets_.Passwords().empty());
    ASSERT_EQ(servers_.calls.size(), 2u);
    EXPECT_EQ(servers_.calls[0].url, "webcal://example.org/holidays.ics");
    EXPECT_EQ(Rows(form.get()),
              (std::vector<std::vector<QString>>{{"webcal://example.org/holidays.ics", "Holidays", "", ""},
                                                 {"https://example.org/team.ics", "Bookmarks", "", ""}}));
    // No CalDAV calendar: none can receive new reminders.
    EXPECT_FALSE(Get<QComboBox>(form.get(), "DefaultCalendarBox")->isEnabled());
}

TEST_F(CalendarsPageTest, EnterInAFieldAddsTheCalendarAndKeepsTheDialogOpen) {
    auto form = Form();
    Type(form.get(), "https://example.org/school.ics", 1, "", "");
    // Return in the URL field adds the calendar instead of pressing the dialog's OK.
    // form->Stored() staying false shows the dialog itself wrote nothing.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Get<QLineEdit>(form.get(), "CalendarUrlEdit"), &enter);
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Stored());
}

TEST_F(CalendarsPageTest, WhatCannotBeAddedIsRefusedAndTheFieldsStay) {
    struct Case {
        const char* url;
        int kind;
        const char* user;
        const char* message;
        const char* focus;  // the field the cursor goes back to
    };
    // Every case is refused by the page's own checks, before any server or store is used. The
    // cursor goes back to the field at fault.
    const Case cases[] = {
        {"dav.example.org", 0, "anna",
         "The URL must begin with https://, http:// or webcal:// and a server name.", "CalendarUrlEdit"},
        {"ftp://example.org/x.ics", 1, "",
         "The URL must begin with https://, http:// or webcal:// and a server name.", "CalendarUrlEdit"},
        {"webcal://example.org/x.ics", 0, "anna",
         "A webcal:// URL is a subscription: choose a subscription as its kind.", "CalendarUrlEdit"},
        {"https://dav.example.org/", 0, "", "Please enter the user name of the calendar's account.",
         "CalendarUserEdit"},
    };
    for (const Case& c : cases) {
        // A new form for each case. Nothing must be stored and no server asked by the end of the
        // loop.
        auto form = Form();
        Type(form.get(), c.url, c.kind, c.user, "pw");
        const std::vector<QString> typed = Fields(form.get());
        Click(form.get(), "AddCalendarButton");
        EXPECT_EQ(LastText(), c.message) << c.url;
        EXPECT_EQ(Fields(form.get()), typed) << c.url;
        ASSERT_NE(form->focusWidget(), nullptr);
        EXPECT_EQ(form->focusWidget()->objectName().toStdString(), c.focus) << c.url;
    }
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(servers_.calls.empty());
    EXPECT_TRUE(secrets_.Passwords().empty());
}

TEST_F(CalendarsPageTest, AServerThatFailsOrAFileThatIsNoCalendarAddsNothing) {
    struct Case {
        const char* url;
        int kind;
        std::string error;
        std::vector<DiscoveredCalendar> collections;
        std::string feed;
        const char* message;
    };
    // Three failures after the server was asked: a server error, an account whose only collection
    // has no events, and a file that is not a calendar. Each is shown as an Error with the "not
    // added" prefix, and the typed fields stay.
    const Case cases[] = {
        {"https://dav.example.org/",
         0,
         "The server refused the login (401 Unauthorized).",
         {},
         "",
         "The calendar was not added:\nThe server refused the login (401 Unauthorized)."},
        {"https://dav.example.org/",
         0,
         "",
         {{"https://dav.example.org/t/", "Tasks", false}},
         "",
         "The calendar was not added:\nThe server has 1 calendar here:\nTasks  https://dav.example.org/t/  "
         "(no events: tasks or notes only)"},
        {"https://example.org/x.ics",
         1,
         "",
         {},
         "<html>Not here</html>",
         "The calendar was not added:\nThe server answered, but what it sent is not a calendar file."},
    };
    for (const Case& c : cases) {
        // The fake's answers are reset for each case. The error is empty in the latter two cases,
        // so those reach the collection check and the feed check instead.
        servers_.error = c.error;
        servers_.collections = c.collections;
        servers_.feed = c.feed;
        auto form = Form();
        Type(form.get(), c.url, c.kind, "anna", "pw");
        const std::vector<QString> typed = Fields(form.get());
        Click(form.get(), "AddCalendarButton");
        EXPECT_EQ(LastText(), c.message);
        EXPECT_EQ(prompt_.Log().back().messageKind, MessageKind::Error);
        EXPECT_EQ(Fields(form.get()), typed);
    }
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(secrets_.Passwords().empty());
}

// When the store cannot be reached, the add stops before anything is written, and the password
// stays in its field.
TEST_F(CalendarsPageTest, APasswordStoreThatIsNotRunningAddsNothing) {
    secrets_.SetUnreachable(true);
    auto form = Form();
    Type(form.get(), "https://dav.example.org/", 0, "anna", "pw");
    Click(form.get(), "AddCalendarButton");
    EXPECT_EQ(LastText(),
              "The calendar was not added: its password cannot be kept.\nNo password store is running.");
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(Fields(form.get())[3], "pw");
}

// ---------------------------------------------------------------- "Test"

TEST_F(CalendarsPageTest, TestShowsWhatTheServerAnsweredAndWritesNothing) {
    struct Case {
        const char* url;
        int kind;
        std::string error;
        MessageKind kindShown;
        const char* message;
    };
    // Two calendars with events. Test lists them all, while Add names only the one that syncs.
    servers_.collections = {{"https://dav.example.org/anna/home/", "Home", true},
                            {"https://dav.example.org/anna/work/", "Work", true}};
    const Case cases[] = {
        {"https://dav.example.org/", 0, "", MessageKind::Information,
         "The server has 2 calendars here:\nHome  https://dav.example.org/anna/home/\n"
         "Work  https://dav.example.org/anna/work/"},
        {"webcal://example.org/holidays.ics", 1, "", MessageKind::Information,
         "The server answered: the calendar file holds 1 event."},
        {"https://dav.example.org/", 0, "Could not connect to dav.example.org: Connection refused.",
         MessageKind::Error, "The test failed:\nCould not connect to dav.example.org: Connection refused."},
    };
    // The file is captured once before all cases and compared after them: Test writes neither the
    // settings file nor the secret store.
    const std::string before = FileText();
    for (const Case& c : cases) {
        servers_.error = c.error;
        auto form = Form();
        Type(form.get(), c.url, c.kind, "anna", "pw");
        const std::vector<QString> typed = Fields(form.get());
        Click(form.get(), "TestCalendarButton");
        EXPECT_EQ(LastText(), c.message);
        EXPECT_EQ(prompt_.Log().back().messageKind, c.kindShown);
        EXPECT_EQ(Fields(form.get()), typed);
    }
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(secrets_.Passwords().empty());
}

// The fake server holds the worker thread until the GUI thread's timer has run, for at most 200 ×
// 10 ms. Click returns only after the answer, so tickSeen is true right after it only if the GUI
// thread kept handling events during the call.
TEST_F(CalendarsPageTest, TheDialogKeepsRunningWhileTheServerIsAsked) {
    std::atomic<bool> tickSeen{false};
    // The server answers only once the dialog's own thread has run a timer,
    // or after two seconds: a frozen dialog makes the answer late.
    servers_.whileAsked = [&tickSeen] {
        // tickSeen is atomic because the worker thread reads it while the GUI thread sets it.
        for (int i = 0; i < 200 && !tickSeen; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    auto form = Form();
    bool busyDuringTick = false;
    bool stayedOpen = false;
    QString status;
    // Fires 50 ms into the call. It records that the page is busy and shows its status, and sends
    // Escape to check that the dialog does not close mid-call.
    QTimer::singleShot(50, form.get(), [&] {
        busyDuringTick = form->Calendars()->Busy();
        status = Get<QLabel>(form.get(), "CalendarStatusLabel")->text();
        // Escape while the server is asked does not close the dialog.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &escape);
        stayedOpen = form->isVisible();
        tickSeen = true;
    });
    Type(form.get(), "https://dav.example.org/", 0, "anna", "pw");
    Click(form.get(), "TestCalendarButton");
    EXPECT_TRUE(tickSeen);
    EXPECT_TRUE(busyDuringTick);
    EXPECT_EQ(status, "Asking the server...");
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(form->Calendars()->Busy());
    EXPECT_EQ(prompt_.Log().back().messageKind, MessageKind::Information);
    EXPECT_TRUE(form->isVisible());
}

// ---------------------------------------------------------------- questions

TEST_F(CalendarsPageTest, PlainHttpBeyondLoopbackIsUsedOnlyWhenTheUserAgrees) {
    struct Case {
        QuestionAnswer answer;
        bool added;
    };
    // Each answer gets a fresh prompt log and call list. The question comes before any server
    // call, so No leaves the server unasked, nothing stored and the fields as typed.
    for (const Case c : {Case{QuestionAnswer::No, false}, Case{QuestionAnswer::Yes, true}}) {
        prompt_.Clear();
        prompt_.QueueAnswer(c.answer);
        servers_.calls.clear();
        auto form = Form();
        Type(form.get(), "http://dav.example.org/", 0, "anna", "pw");
        const std::vector<QString> typed = Fields(form.get());
        Click(form.get(), "AddCalendarButton");
        ASSERT_FALSE(prompt_.Log().empty());
        const auto& question = prompt_.Log().front();
        EXPECT_EQ(question.kind, ScriptedPrompt::Shown::Kind::Question);
        EXPECT_EQ(question.buttons, QuestionButtons::YesNo);
        EXPECT_THAT(question.text, HasSubstr("travel unencrypted"));
        EXPECT_EQ(servers_.calls.size(), c.added ? 1u : 0u);
        EXPECT_EQ(Stored().size(), c.added ? 1u : 0u);
        if (!c.added) {
            EXPECT_EQ(Fields(form.get()), typed);
        }
    }
}

TEST_F(CalendarsPageTest, PlainHttpIsAskedOncePerUrlAndNeverForLoopbackOrWithoutALogin) {
    auto form = Form();
    prompt_.QueueAnswer(QuestionAnswer::Yes);
    Type(form.get(), "http://dav.example.org/", 0, "anna", "pw");
    Click(form.get(), "TestCalendarButton");
    Click(form.get(), "AddCalendarButton");
    Type(form.get(), "http://127.0.0.1:5232/anna/", 0, "anna", "pw");
    Click(form.get(), "AddCalendarButton");
    Type(form.get(), "http://example.org/holidays.ics", 1, "", "");
    Click(form.get(), "AddCalendarButton");
    int questions = 0;
    for (const auto& shown : prompt_.Log()) questions += shown.kind == ScriptedPrompt::Shown::Kind::Question;
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(Stored().size(), 3u);
}

// The first call throws for the untrusted certificate. On Yes the page asks the server again with
// trustedCertificate set, making two calls, and stores the fingerprint with the calendar. On No
// there is one call, nothing is stored, and only the question is shown.
TEST_F(CalendarsPageTest, AnUnverifiedCertificateIsTrustedOnlyWhenTheUserSaysYes) {
    servers_.untrustedFingerprint = kFingerprint;
    struct Case {
        QuestionAnswer answer;
        bool trusted;
    };
    for (const Case c : {Case{QuestionAnswer::No, false}, Case{QuestionAnswer::Yes, true}}) {
        prompt_.Clear();
        servers_.calls.clear();
        prompt_.QueueAnswer(c.answer);
        auto form = Form();
        Type(form.get(), "https://dav.example.org/", 0, "anna", "pw");
        const std::vector<QString> typed = Fields(form.get());
        Click(form.get(), "AddCalendarButton");
        ASSERT_FALSE(prompt_.Log().empty());
        const auto& question = prompt_.Log().front();
        EXPECT_EQ(question.kind, ScriptedPrompt::Shown::Kind::Question);
        EXPECT_THAT(question.text, HasSubstr("self-signed"));
        EXPECT_THAT(question.text,
                    HasSubstr("AB:12:CD:34:EF:56:AB:12:CD:34:EF:56:AB:12:CD:34:EF:56:AB:12:CD:34:EF:56:"
                              "AB:12:CD:34:EF:56:AB:12"));
        EXPECT_EQ(prompt_.Log().size(), 1u) << "nothing else is said after the answer";
        if (c.trusted) {
            ASSERT_EQ(Stored().size(), 1u);
            EXPECT_EQ(Stored().front().trustedCertificate, kFingerprint);
            ASSERT_EQ(servers_.calls.size(), 2u);
            EXPECT_EQ(servers_.calls[1].login.trustedCertificate, kFingerprint);
        } else {
            EXPECT_TRUE(Stored().empty());
            EXPECT_EQ(servers_.calls.size(), 1u);
            EXPECT_EQ(Fields(form.get()), typed);
        }
    }
}

// Trust given during Test on the same form carries over to Add, so only one question appears.
TEST_F(CalendarsPageTest, ACertificateTrustedAtTestIsNotAskedForAgainAtAdd) {
    servers_.untrustedFingerprint = kFingerprint;
    prompt_.QueueAnswer(QuestionAnswer::Yes);
    auto form = Form();
    Type(form.get(), "https://dav.example.org/", 0, "anna", "pw");
    Click(form.get(), "TestCalendarButton");
    Click(form.get(), "AddCalendarButton");
    int questions = 0;
    for (const auto& shown : prompt_.Log()) questions += shown.kind == ScriptedPrompt::Shown::Kind::Question;
    EXPECT_EQ(questions, 1);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored().front().trustedCertificate, kFingerprint);
}

// ---------------------------------------------------------------- removing

TEST_F(CalendarsPageTest, RemoveAsksFirstAndThenForgetsTheCalendarAndItsPassword) {
    // Two calendars, with the second selected. The loop runs No first, so the Yes pass still finds
    // both. Yes removes the entry and its password at once, before OK, and the Cancel click after
    // it does not bring them back.
    Existing("https://dav.example.org/", "anna");
    const CalendarEntry second = Existing("https://cloud.example.net/", "bert");
    for (const QuestionAnswer answer : {QuestionAnswer::No, QuestionAnswer::Yes}) {
        prompt_.Clear();
        prompt_.QueueAnswer(answer);
        auto form = Form();
        auto* list = Get<QTreeWidget>(form.get(), "CalendarList");
        list->setCurrentItem(list->topLevelItem(1));
        Click(form.get(), "RemoveCalendarButton");
        ASSERT_EQ(prompt_.Log().size(), 1u);
        EXPECT_EQ(prompt_.Log()[0].kind, ScriptedPrompt::Shown::Kind::Question);
        EXPECT_THAT(prompt_.Log()[0].text, HasSubstr("Remove the calendar https://cloud.example.net/?"));
        const bool removed = answer == QuestionAnswer::Yes;
        EXPECT_EQ(Stored().size(), removed ? 1u : 2u);
        EXPECT_EQ(secrets_.ReadPassword(SecretKeyFor(second)).has_value(), !removed);
        EXPECT_EQ(Rows(form.get()).size(), removed ? 1u : 2u);
        // Removed at once: Cancel does not bring it back.
        Click(form.get(), "CancelButton2");
    }
    EXPECT_EQ(Stored().front().url, "https://dav.example.org/");
    EXPECT_EQ(secrets_.ReadPassword("anna@https://dav.example.org/"), "pw-anna");
}

// Another program (orvanto-cli, a second window) changes the calendars while
// the dialog is open, here while the Remove question waits: it removes bert's
// calendar and adds one of carl's, which takes the freed id, and adds three
// reminders. What the page shows was read before: the page acts on the
// calendars as they are on disk when it acts, and every record stays.
TEST_F(CalendarsPageTest, ASecondWriterWhileTheDialogWaitsLosesNothingAndNoOtherCalendarGoes) {
    Existing("https://dav.example.org/", "anna");
    Existing("https://cloud.example.net/", "bert");
    auto form = Form();
    auto* list = Get<QTreeWidget>(form.get(), "CalendarList");
    list->setCurrentItem(list->topLevelItem(1));
    auto* box = Get<QComboBox>(form.get(), "DefaultCalendarBox");
    box->setCurrentIndex(1);  // bert's, read when the dialog opened
    prompt_.QueueAnswer(QuestionAnswer::Yes);
    // Runs while the remove question waits and plays another writer. It removes bert's calendar,
    // adds carl's, and adds three reminder lines on consecutive days. The ASSERT confirms that
    // carl takes the freed id "2", which is what lets the test catch a removal done by id.
    prompt_.whileNextQuestionWaits = [this] {
        IniFile ini = folder_.Ini();
        RemoveCalendar(ini, "https://cloud.example.net/");
        CalendarEntry carl;
        carl.url = "https://carl.example.com/dav/";
        carl.user = "carl";
        ASSERT_EQ(AddCalendar(ini, carl).id, "2");
        ReminderChange imported;
        for (int day = 1; day <= 3; ++day)
            imported.added.push_back(std::to_string(DayNumber(2027, 1, day)) +
                                     "/0=10000,0,9999,00000000,Import " + std::to_string(day));
        ApplyReminderChanges(ini, {imported});
    };
    // The page removes by URL from the file as it stands now. It finds bert's calendar already
    // gone and leaves carl's, even though carl's has bert's old id.
    Click(form.get(), "RemoveCalendarButton");
    std::vector<std::string> urls;
    for (const CalendarEntry& entry : Stored()) urls.push_back(entry.url);
    EXPECT_EQ(urls, (std::vector<std::string>{"https://dav.example.org/", "https://carl.example.com/dav/"}))
        << "bert's calendar was gone already; carl's is another calendar";
    // OK must keep the reminders written meanwhile, and must not make id "2" the default even
    // though bert's calendar was chosen at index 1.
    Click(form.get(), "OKButton");
    EXPECT_EQ(ReadReminderLines(folder_.Ini()).size(), 3u);
    EXPECT_EQ(Stored().size(), 2u);
    EXPECT_NE(DefaultCalendarId(folder_.Ini()), "2") << "carl's calendar was never chosen";
}

// The default chosen in the dialog is the calendar shown, found by its URL
// when OK writes it: another program that removed it and gave its id to a
// new calendar meanwhile does not make the new one the default.
TEST_F(CalendarsPageTest, TheDefaultChosenIsNeverAnotherCalendarThatTookItsIdMeanwhile) {
    Existing("https://dav.example.org/", "anna");
    Existing("https://cloud.example.net/", "bert");
    auto form = Form();
    // Index 1 is bert's calendar, as read when the dialog opened. It is then removed behind the
    // dialog, and carl's takes its id.
    Get<QComboBox>(form.get(), "DefaultCalendarBox")->setCurrentIndex(1);  // bert's
    IniFile ini = folder_.Ini();
    RemoveCalendar(ini, "https://cloud.example.net/");
    CalendarEntry carl;
    carl.url = "https://carl.example.com/dav/";
    carl.user = "carl";
    ASSERT_EQ(AddCalendar(ini, carl).id, "2");
    Click(form.get(), "OKButton");
    ASSERT_TRUE(form->Stored());
    // OK looks up the chosen calendar by its URL, finds it gone, and the default stays anna's "1".
    EXPECT_EQ(DefaultCalendarId(folder_.Ini()), "1");
}

TEST_F(CalendarsPageTest, RemoveIsOnlyPossibleWithACalendarSelected) {
    Existing("https://dav.example.org/", "anna");
    auto form = Form();
    // Remove starts disabled and is enabled only once a row is current.
    EXPECT_FALSE(Get<QAbstractButton>(form.get(), "RemoveCalendarButton")->isEnabled());
    auto* list = Get<QTreeWidget>(form.get(), "CalendarList");
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_TRUE(Get<QAbstractButton>(form.get(), "RemoveCalendarButton")->isEnabled());
}

// ---------------------------------------------------------------- default and interval

TEST_F(CalendarsPageTest, TheDefaultCalendarAndTheIntervalAreWrittenWithOk) {
    Existing("https://dav.example.org/", "anna");
    Existing("https://example.org/holidays.ics", "", CalendarKind::kSubscription);
    Existing("https://cloud.example.net/", "bert");
    auto form = Form();
    auto* box = Get<QComboBox>(form.get(), "DefaultCalendarBox");
    // The box lists only the two CalDAV calendars of the three, and the interval shows its default
    // of 15 minutes.
    ASSERT_EQ(box->count(), 2) << "subscriptions receive no reminders";
    EXPECT_EQ(Rows(form.get())[0][3], "Yes");
    EXPECT_EQ(Get<QSpinBox>(form.get(), "SyncEveryBox")->value(), 15);

    // Index 1 is bert's calendar, whose id is "3" because the subscription took "2". The "Yes"
    // marker moves from row 0 to row 2 at once, before OK.
    box->setCurrentIndex(1);
    Get<QSpinBox>(form.get(), "SyncEveryBox")->setValue(30);
    EXPECT_EQ(Rows(form.get())[0][3], "");
    EXPECT_EQ(Rows(form.get())[2][3], "Yes");
    Click(form.get(), "OKButton");
    ASSERT_TRUE(form->Stored());
    EXPECT_EQ(DefaultCalendarId(folder_.Ini()), "3");
    EXPECT_EQ(SyncEveryMinutes(folder_.Ini()), 30);
}

// Cancel writes neither setting. A later OK with nothing changed leaves the Default and SyncEvery
// keys absent, rather than writing the defaults.
TEST_F(CalendarsPageTest, CancelKeepsTheDefaultAndIntervalAndAnUnchangedOkWritesNeither) {
    Existing("https://dav.example.org/", "anna");
    Existing("https://cloud.example.net/", "bert");
    {
        auto form = Form();
        Get<QComboBox>(form.get(), "DefaultCalendarBox")->setCurrentIndex(1);
        Get<QSpinBox>(form.get(), "SyncEveryBox")->setValue(45);
        Click(form.get(), "CancelButton2");
    }
    EXPECT_EQ(DefaultCalendarId(folder_.Ini()), "1");
    EXPECT_EQ(SyncEveryMinutes(folder_.Ini()), 15);
    auto form = Form();
    Click(form.get(), "OKButton");
    ASSERT_TRUE(form->Stored());
    EXPECT_FALSE(folder_.Ini().ValueExists("Calendars", "Default"));
    EXPECT_FALSE(folder_.Ini().ValueExists("Calendars", "SyncEvery"));
}

// Removing anna's calendar, the default, marks bert's as default in the list, and OK writes its id
// "2".
TEST_F(CalendarsPageTest, RemovingTheDefaultMakesTheNextCalDavCalendarTheDefault) {
    Existing("https://dav.example.org/", "anna");
    Existing("https://cloud.example.net/", "bert");
    auto form = Form();
    auto* list = Get<QTreeWidget>(form.get(), "CalendarList");
    list->setCurrentItem(list->topLevelItem(0));
    prompt_.QueueAnswer(QuestionAnswer::Yes);
    Click(form.get(), "RemoveCalendarButton");
    EXPECT_EQ(Rows(form.get()),
              (std::vector<std::vector<QString>>{{"https://cloud.example.net/", "CalDAV", "bert", "Yes"}}));
    Click(form.get(), "OKButton");
    EXPECT_EQ(DefaultCalendarId(folder_.Ini()), "2");
}

// ---------------------------------------------------------------- closing and help

TEST_F(CalendarsPageTest, ACalendarAddedStaysWhenTheDialogIsCancelledAndTheWindowIsTold) {
    // The calendar is written at Add, so closing with Escape keeps it. SettingsChanged is emitted
    // exactly once to tell the window.
    int changes = 0;
    QObject::connect(&events_, &AppEvents::SettingsChanged, [&changes] { ++changes; });
    auto form = Form();
    Type(form.get(), "https://example.org/holidays.ics", 1, "", "");
    Click(form.get(), "AddCalendarButton");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(changes, 1);
}

// F1 on the Calendars page opens its own topic. The Help button on page 0 opens the general topic.
// processEvents lets the closed window go before the next one is opened.
TEST_F(CalendarsPageTest, F1AndHelpOnTheCalendarsPageOpenItsOwnTopic) {
    auto form = Form();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &f1);
    HelpWindow* help = OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Browser()->source(), QUrl(QStringLiteral("qrc:/help/Calendars.htm")));
    EXPECT_THAT(help->Browser()->toPlainText().toStdString(), HasSubstr("New reminders go to"));
    CloseHelpWindows();
    QCoreApplication::processEvents();

    form->Pages()->setCurrentIndex(0);
    Click(form.get(), "HelpButton");
    help = OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Browser()->source(), QUrl(QStringLiteral("qrc:/help/Configure.htm")));
}

// Each tab ends inside the bar and is at least as wide as its text, so no name is cut or needs
// scroll arrows.
TEST_F(CalendarsPageTest, EveryPageNameShowsWithoutScrollingTheTabs) {
    auto form = Form();
    const QTabBar* tabs = form->Pages()->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_LE(tabs->tabRect(i).right(), tabs->width()) << tabs->tabText(i).toStdString();
        EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)));
    }
    EXPECT_LE(tabs->sizeHint().width(), form->Pages()->width());
}

// The list's hint holds the whole URL. After Yes to Remove, the status text fits within the
// label's width, while its hint holds "Removed: " and the whole URL.
TEST_F(CalendarsPageTest, ALongUrlIsCutInTheListAndTheStatusButItsHintHoldsItWhole) {
    const std::string url =
        "https://cloud.example.org/remote.php/dav/calendars/anna/personal-calendar-with-a-long-name/";
    Existing(url.c_str(), "anna");
    prompt_.QueueAnswer(QuestionAnswer::Yes);
    auto form = Form();
    auto* list = Get<QTreeWidget>(form.get(), "CalendarList");
    EXPECT_EQ(list->topLevelItem(0)->toolTip(0).toStdString(), url);
    list->setCurrentItem(list->topLevelItem(0));
    Click(form.get(), "RemoveCalendarButton");
    auto* status = Get<QLabel>(form.get(), "CalendarStatusLabel");
    EXPECT_EQ(status->toolTip().toStdString(), "Removed: " + url);
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()), status->width());
}

// Inside a composite control (a list's header, a combo box's popup, a spin
// box's edit): a part of that control, named by it.
bool PartOfAControl(const QWidget* widget, const QWidget* page) {
    // Walks from the widget's parent up to the page itself. An ancestor that is a combo box, a
    // scroll area, a spin box or a separate window makes the widget part of that control.
    for (const QWidget* above = widget->parentWidget(); above && above != page;
         above = above->parentWidget()) {
        if (qobject_cast<const QComboBox*>(above) || qobject_cast<const QAbstractScrollArea*>(above) ||
            qobject_cast<const QAbstractSpinBox*>(above) || above->isWindow())
            return true;
    }
    return false;
}

// Counts the page's own controls, leaving out the parts inside composite controls, and requires
// each to have a name. The count of at least 19 keeps an empty search from passing.
TEST_F(CalendarsPageTest, EveryControlOfThePageHasAName) {
    auto form = Form();
    QWidget* page = form->Calendars();
    int named = 0;
    for (QWidget* child : page->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(child) || qobject_cast<QLineEdit*>(child) ||
                             qobject_cast<QComboBox*>(child) || qobject_cast<QAbstractSpinBox*>(child) ||
                             qobject_cast<QAbstractItemView*>(child) || qobject_cast<QLabel*>(child) ||
                             qobject_cast<QGroupBox*>(child);
        if (!control || PartOfAControl(child, page)) continue;
        EXPECT_FALSE(child->objectName().isEmpty()) << child->metaObject()->className();
        ++named;
    }
    EXPECT_GE(named, 19);
}

}  // namespace
}  // namespace orvanto
