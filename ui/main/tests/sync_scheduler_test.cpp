// The background sync of the calendar with the passes faked: when passes
// start (at start, after the calm that follows local changes, every
// SyncEvery minutes), that a change the pass itself wrote starts none, that a
// failure is said once, and that the window goes on while a pass runs on
// its worker thread. The clock is the tests': they step its tick and call
// the scheduler's once-a-second look themselves.
#include "ui/main/sync_scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "core/scripted_prompt.h"
#include "sync/calendar_config.h"
#include "ui/main/main_window.h"
#include "ui/main/tray_presence.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

// Pumps the Qt event loop in slices of up to 20 ms until the condition holds or the time runs out,
// so that signals queued from the scheduler's worker thread get delivered. It returns the
// condition's final value rather than whether time ran out, so a condition that turns true right
// at the deadline still passes.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// The passes as the test scripts them; they run on the scheduler's worker.
class FakePasses {
public:
    // The returned runner captures this, so FakePasses must outlive the scheduler. In the fixture,
    // passes_ is declared before scheduler_ and is therefore destroyed after it. Each call counts
    // the run and records the day it was given before it blocks, so a test can read them while the
    // pass is still held.
    SyncPassRunner Runner() {
        return [this](const std::string& settingsPath, int today, const KeptPasswords&) {
            std::unique_lock lock(mutex_);
            ++runs_;
            lastToday_ = today;
            // This flag is sticky: once any pass has run on the GUI thread, it stays true for the
            // rest of the test.
            ranOnGuiThread_ = ranOnGuiThread_ || QThread::currentThread() == qApp->thread();
            // While Hold(true) is in force the worker stays inside the pass, which keeps Running()
            // true. The 10 second limit ends the wait even if a test never releases it.
            held_.wait_for(lock, std::chrono::seconds(10), [this] { return !hold_; });
            // The record is written from the worker thread into the very file the scheduler
            // watches. This is the pass's own write that the scheduler must not count as a local
            // change.
            if (!writeKey_.empty()) IniFile(settingsPath).WriteString("Reminders", writeKey_, writeValue_);
            CalendarSyncOutcome outcome;
            outcome.calendarId = "1";
            outcome.url = "http://127.0.0.1:5232/anna/cal/";
            // The outcome succeeds only while no failure reason is set. It reports one download
            // when a record was written and zero otherwise.
            outcome.ok = failing_.empty();
            outcome.counts.downloaded = writeKey_.empty() ? 0 : 1;
            outcome.error = failing_;
            return std::vector<CalendarSyncOutcome>{outcome};
        };
    }
    void Fail(const std::string& reason) {
        std::lock_guard lock(mutex_);
        failing_ = reason;
    }
    // The flag is changed under the lock, but the notify comes after the lock is released, so the
    // woken worker can take the mutex at once.
    void Hold(bool hold) {
        {
            std::lock_guard lock(mutex_);
            hold_ = hold;
        }
        held_.notify_all();
    }
    // A record the passes bring into the settings file (none for an empty key).
    void WriteDuringPass(const std::string& key,
                         const std::string& value = "10000,0,9999,00000000,Came down") {
        std::lock_guard lock(mutex_);
        writeKey_ = key;
        writeValue_ = value;
    }
    int Runs() {
        std::lock_guard lock(mutex_);
        return runs_;
    }
    int LastToday() {
        std::lock_guard lock(mutex_);
        return lastToday_;
    }
    bool RanOnGuiThread() {
        std::lock_guard lock(mutex_);
        return ranOnGuiThread_;
    }

private:
    std::mutex mutex_;
    std::condition_variable held_;
    int runs_ = 0;
    int lastToday_ = 0;
    bool ranOnGuiThread_ = false;
    bool hold_ = false;
    std::string writeKey_;
    std::string writeValue_;
    std::string failing_;
};

class SyncSchedulerTest : public ::testing::Test {
protected:
    SyncSchedulerTest() { test::Application(); }
    // The destructor body runs before the members are destroyed. Releasing the hold here lets a
    // pass still blocked in the runner finish before scheduler_ is torn down, instead of sitting
    // out the 10 second wait.
    ~SyncSchedulerTest() override { passes_.Hold(false); }

    void AddCalendar() {
        IniFile settings = folder_.Ini();
        CalendarEntry calendar;
        calendar.url = "http://127.0.0.1:5232/anna/cal/";
        orvanto::AddCalendar(settings, calendar);
    }
    // The scheduler is created on first use. Whatever a test writes to the settings before that
    // first call, such as a calendar or SyncEvery, is already in the file when the scheduler is
    // built.
    SyncScheduler& Scheduler() {
        if (!scheduler_)
            scheduler_ = std::make_unique<SyncScheduler>(folder_.Path(), clock_, passes_.Runner());
        return *scheduler_;
    }
    // Steps the clock and looks as the once-a-second timer would.
    void After(double seconds) {
        clock_.AdvanceSeconds(seconds);
        Scheduler().Tick();
    }
    bool PassOver() {
        return WaitFor([this] { return !Scheduler().Running(); });
    }

    test::SettingsFolder folder_;
    FakeClock clock_{EncodeDate(2026, 12, 13) + EncodeTime(9, 0, 0)};
    FakePasses passes_;
    std::unique_ptr<SyncScheduler> scheduler_;
};

// Without a calendar, neither Start, a local change, the calm after it, nor 16 minutes of ticks
// starts a pass.
TEST_F(SyncSchedulerTest, NothingRunsWithoutACalendar) {
    Scheduler().Start();
    Scheduler().LocalChange();
    After(6);
    After(16 * 60);
    EXPECT_EQ(Scheduler().PassesStarted(), 0);
    EXPECT_FALSE(Scheduler().HasCalendars());
}

// The pass at Start begins without any tick and runs on a thread other than the application's. It
// receives today's day number taken from the fixture's clock.
TEST_F(SyncSchedulerTest, APassAtStartOffTheGuiThread) {
    AddCalendar();
    Scheduler().Start();
    ASSERT_TRUE(PassOver());
    EXPECT_EQ(passes_.Runs(), 1);
    EXPECT_FALSE(passes_.RanOnGuiThread());
    EXPECT_EQ(passes_.LastToday(), DayNumber(2026, 12, 13));
}

// The changes come at 0, 2 and 4 seconds. The pass starts when the clock reaches 5 seconds (4.9 is
// not enough), so later changes do not push the calm back. Ten more seconds then start nothing,
// because the three changes made a single pass.
TEST_F(SyncSchedulerTest, ChangesWithinTheCalmMakeOnePass) {
    AddCalendar();
    Scheduler().Start();
    ASSERT_TRUE(PassOver());
    Scheduler().LocalChange();
    After(2);
    Scheduler().LocalChange();
    After(2);
    Scheduler().LocalChange();
    EXPECT_EQ(Scheduler().PassesStarted(), 1) << "not before the calm is over";
    After(0.9);
    EXPECT_EQ(Scheduler().PassesStarted(), 1);
    After(0.1);
    EXPECT_EQ(Scheduler().PassesStarted(), 2) << "five seconds after the first change";
    ASSERT_TRUE(PassOver());
    After(10);
    EXPECT_EQ(Scheduler().PassesStarted(), 2) << "the three changes made one pass";
}

// With SyncEvery at 2, passes are 120 seconds apart and counted from the previous pass. The second
// pass starts at 120 seconds, not at 119. The third starts at 240 seconds, not at 180.
TEST_F(SyncSchedulerTest, APassEverySyncEveryMinutes) {
    AddCalendar();
    folder_.Ini().WriteString(kCalendarsSection, "SyncEvery", "2");
    Scheduler().Start();
    ASSERT_TRUE(PassOver());
    After(119);
    EXPECT_EQ(Scheduler().PassesStarted(), 1);
    After(1);
    EXPECT_EQ(Scheduler().PassesStarted(), 2);
    ASSERT_TRUE(PassOver());
    After(60);
    EXPECT_EQ(Scheduler().PassesStarted(), 2);
    After(60);
    EXPECT_EQ(Scheduler().PassesStarted(), 3);
    ASSERT_TRUE(PassOver());
}

// The first pass writes a record, and the watcher's report of that write starts nothing even after
// 6 seconds. A write by the test itself is a change from another writer: nothing happens at 4
// seconds and a pass starts at 5. The runner's key is cleared first so that the second pass writes
// nothing.
TEST_F(SyncSchedulerTest, TheFileThePassWroteStartsNoPassAnotherWritersDoes) {
    AddCalendar();
    passes_.WriteDuringPass("740000/0");
    Scheduler().Start();
    ASSERT_TRUE(PassOver());
    passes_.WriteDuringPass("");
    Scheduler().SettingsFileChanged();  // the watcher tells of the pass's own write
    After(6);
    EXPECT_EQ(Scheduler().PassesStarted(), 1);

    folder_.Ini().WriteString("Reminders", "740001/0", "10000,0,9999,00000000,Added by a script");
    Scheduler().SettingsFileChanged();
    After(4);
    EXPECT_EQ(Scheduler().PassesStarted(), 1);
    After(1);
    EXPECT_EQ(Scheduler().PassesStarted(), 2);
    ASSERT_TRUE(PassOver());
}

// The pass is held open so that the test's write and its report arrive while the pass is still
// running. Since the pass wrote nothing, that report stands as a local change and starts a pass 5
// seconds after the first pass ends.
TEST_F(SyncSchedulerTest, AChangeDuringAPassThatWroteNothingGetsAPassOfItsOwn) {
    AddCalendar();
    passes_.Hold(true);
    Scheduler().Start();
    ASSERT_TRUE(Scheduler().Running());
    folder_.Ini().WriteString("Reminders", "740001/0", "10000,0,9999,00000000,Added meanwhile");
    Scheduler().SettingsFileChanged();
    passes_.Hold(false);
    ASSERT_TRUE(PassOver());
    After(5);
    EXPECT_EQ(Scheduler().PassesStarted(), 2);
    ASSERT_TRUE(PassOver());
}

// The pass's own write is reported twice, once while the pass is still running and once after it
// ends. Neither report starts another pass.
TEST_F(SyncSchedulerTest, ThePassesOwnWriteSeenDuringThePassStartsNoOther) {
    AddCalendar();
    passes_.WriteDuringPass("740000/0");
    passes_.Hold(true);
    Scheduler().Start();
    ASSERT_TRUE(Scheduler().Running());
    Scheduler().SettingsFileChanged();
    passes_.Hold(false);
    ASSERT_TRUE(PassOver());
    Scheduler().SettingsFileChanged();
    After(6);
    EXPECT_EQ(Scheduler().PassesStarted(), 1);
}

// The single-shot timer firing shows that the event loop keeps running while the worker is
// blocked. The local change made during the pass is not lost. Once the pass ends, After(0) starts
// it without moving the clock, because its calm has already gone by.
TEST_F(SyncSchedulerTest, TheWindowGoesOnWhileAPassRuns) {
    AddCalendar();
    passes_.Hold(true);
    Scheduler().Start();
    bool timerFired = false;
    QTimer::singleShot(10, [&timerFired] { timerFired = true; });
    EXPECT_TRUE(WaitFor([&timerFired] { return timerFired; }, 2000)) << "the event loop ran during the pass";
    EXPECT_TRUE(Scheduler().Running());
    Scheduler().LocalChange();
    After(6);
    EXPECT_EQ(Scheduler().PassesStarted(), 1) << "one pass at a time";
    passes_.Hold(false);
    ASSERT_TRUE(PassOver());
    After(0);
    EXPECT_EQ(Scheduler().PassesStarted(), 2) << "the change waited for the pass under way";
    ASSERT_TRUE(PassOver());
}

// The clock steps 15 minutes three times, and each step starts a failing pass: four passes in all.
// ProblemChanged fires only on the first failure, with announce set and the text in the form
// calendar URL, colon, error. The next success fires it once more with an empty problem and no
// announce. UserSyncFinished never fires for these unrequested passes.
TEST_F(SyncSchedulerTest, AFailureIsSaidOnceAndClearedByTheNextSuccess) {
    AddCalendar();
    std::vector<std::pair<QString, bool>> said;
    QObject::connect(
        &Scheduler(), &SyncScheduler::ProblemChanged,
        [&said](const QString& problem, bool announce) { said.emplace_back(problem, announce); });
    int userMessages = 0;
    QObject::connect(&Scheduler(), &SyncScheduler::UserSyncFinished, [&userMessages] { ++userMessages; });
    passes_.Fail("Connection refused");
    Scheduler().Start();
    ASSERT_TRUE(PassOver());
    for (int pass = 0; pass < 3; ++pass) {
        After(15 * 60);
        ASSERT_TRUE(PassOver());
    }
    EXPECT_EQ(Scheduler().PassesStarted(), 4);
    ASSERT_EQ(said.size(), 1u) << "said at the first failure only";
    EXPECT_EQ(said[0].first, "http://127.0.0.1:5232/anna/cal/: Connection refused");
    EXPECT_TRUE(said[0].second);
    EXPECT_EQ(Scheduler().Problem(), said[0].first);

    passes_.Fail("");
    After(15 * 60);
    ASSERT_TRUE(PassOver());
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1].first, "");
    EXPECT_FALSE(said[1].second);
    EXPECT_EQ(userMessages, 0) << "no message for a pass the user did not ask for";
}

// Only the two SyncNow passes are reported, not the one from Start. A success gives the
// per-calendar counts with ok set to true. A failure gives the calendar URL and the error with ok
// set to false.
TEST_F(SyncSchedulerTest, SyncNowTellsItsOutcome) {
    AddCalendar();
    std::vector<std::pair<QString, bool>> told;
    QObject::connect(&Scheduler(), &SyncScheduler::UserSyncFinished,
                     [&told](const QString& text, bool ok) { told.emplace_back(text, ok); });
    Scheduler().Start();
    ASSERT_TRUE(PassOver());
    Scheduler().SyncNow();
    ASSERT_TRUE(PassOver());
    passes_.Fail("Login refused");
    Scheduler().SyncNow();
    ASSERT_TRUE(PassOver());
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].first,
              "http://127.0.0.1:5232/anna/cal/: 0 downloaded, 0 uploaded, 0 deleted, 0 in conflict");
    EXPECT_TRUE(told[0].second);
    EXPECT_EQ(told[1].first, "http://127.0.0.1:5232/anna/cal/: Login refused");
    EXPECT_FALSE(told[1].second);
}

// ---------------------------------------------------------------- the window

class SyncWindowTest : public SyncSchedulerTest {
protected:
    // The window shares the fixture's settings folder, clock, prompt and sound. The time zone bias
    // is fixed at 0 and the tray is always reported as available. Attaching the sync creates the
    // scheduler if it does not exist yet.
    TForm1& Open() {
        context_.settingsPath = folder_.Path();
        context_.clock = &clock_;
        context_.prompt = &prompt_;
        context_.sound = &sound_;
        context_.timeZoneBias = [](bool) { return 0; };
        context_.events = &events_;
        MainWindowStart start;
        start.trayAvailable = [] { return true; };
        window_ = std::make_unique<TForm1>(context_, launcher_, start);
        window_->AttachSync(&Scheduler());
        return *window_;
    }

    // Members are built in declaration order, so context_ exists before launcher_ receives it.
    // window_ is declared last and so is destroyed first, before the base fixture's scheduler that
    // it was attached to.
    AppEvents events_;
    AppContext context_;
    WindowLauncher launcher_{context_};
    ScriptedPrompt prompt_;
    test::CountingSound sound_;
    std::unique_ptr<TForm1> window_;
};

TEST_F(SyncWindowTest, SyncNowIsInBothMenusWhileACalendarIsSetUp) {
    TForm1& w = Open();
    QAction* item = w.ContextMenu()->findChild<QAction*>("SyncNowItem");
    QAction* trayItem = w.TrayMenu()->findChild<QAction*>("TraySyncNowItem");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(trayItem, nullptr);
    EXPECT_EQ(item->text(), "S&ync now");
    // Both items are refreshed when either menu is about to show. The tray menu's signal is enough
    // to enable the context menu item once a calendar exists.
    emit w.ContextMenu()->aboutToShow();
    EXPECT_FALSE(item->isEnabled()) << "no calendar yet";
    AddCalendar();
    emit w.TrayMenu()->aboutToShow();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(trayItem->isEnabled());

    Scheduler().Start();
    ASSERT_TRUE(PassOver());
    passes_.Fail("Connection refused");
    trayItem->trigger();
    ASSERT_TRUE(PassOver());
    // The outcome comes back from the worker thread, so the error box appears only after further
    // event processing. That is why the test waits for the prompt log to fill.
    ASSERT_TRUE(WaitFor([this] { return !prompt_.Log().empty(); }));
    EXPECT_EQ(prompt_.Log().back().messageKind, MessageKind::Error);
    EXPECT_EQ(prompt_.Log().back().text, "http://127.0.0.1:5232/anna/cal/: Connection refused");
}

// The window is in the tray and two more failing passes run after the one at Start, yet only one
// tray notice is shown. The tray hint gains a line starting "Sync failed:", and the window's own
// tooltip is exactly that line. No message box is shown. A later success clears both.
TEST_F(SyncWindowTest, AFailureShowsInTheHintsWithOneNotification) {
    AddCalendar();
    TForm1& w = Open();
    w.Minimize();
    ASSERT_TRUE(w.InTray());
    auto* presence = w.findChild<TrayPresence*>();
    ASSERT_NE(presence, nullptr);
    passes_.Fail("Connection refused");
    Scheduler().Start();
    ASSERT_TRUE(PassOver());
    for (int pass = 0; pass < 2; ++pass) {
        After(15 * 60);
        ASSERT_TRUE(PassOver());
    }
    EXPECT_EQ(presence->SyncNoticesShown(), 1);
    EXPECT_THAT(presence->ToolTip().toStdString(),
                testing::HasSubstr("\nSync failed: http://127.0.0.1:5232/anna/cal/: Connection refused"));
    EXPECT_EQ(w.toolTip(), "Sync failed: http://127.0.0.1:5232/anna/cal/: Connection refused");
    EXPECT_TRUE(prompt_.Log().empty()) << "no message box for a background pass";

    passes_.Fail("");
    After(15 * 60);
    ASSERT_TRUE(PassOver());
    EXPECT_THAT(presence->ToolTip().toStdString(), testing::Not(testing::HasSubstr("Sync failed")));
    EXPECT_EQ(w.toolTip(), "");
}

// Both window signals count as local changes. Together they start exactly one pass after the 5
// second calm.
TEST_F(SyncWindowTest, ChangesAnnouncedByWindowsStartAPass) {
    AddCalendar();
    Open();
    Scheduler().Start();
    ASSERT_TRUE(PassOver());
    emit events_.RemindersChanged();
    emit events_.SettingsChanged();
    After(5);
    EXPECT_EQ(Scheduler().PassesStarted(), 2);
    ASSERT_TRUE(PassOver());
}

// A reminder for today at 14:30 comes down from the server: the window
// counts it as it counts one another writer added, and no second pass follows.
TEST_F(SyncWindowTest, ARecordThePassBroughtIsCountedByTheWindow) {
    // The record is written under today's day number, so the window counts it as pending. The
    // count is polled because it changes only after the pass's write has been noticed. The pass's
    // own write must still not start a second pass.
    AddCalendar();
    TForm1& w = Open();
    ASSERT_EQ(w.Pending().pendingCount, 0);
    passes_.WriteDuringPass(std::to_string(DayNumber(2026, 12, 13)) + "/0",
                            "10000,0,1430,00000000,From the server");
    Scheduler().Start();
    ASSERT_TRUE(PassOver());
    EXPECT_TRUE(WaitFor([&w] { return w.Pending().pendingCount == 1; }));
    After(6);
    EXPECT_EQ(Scheduler().PassesStarted(), 1);
}

}  // namespace
}  // namespace orvanto
