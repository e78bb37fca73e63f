// Changes of the settings file made behind the calendar's back: the watcher
// tells them once each, whatever the writer did to the folder, and the main
// window rebuilds its pending table and tray hint from them.
#include "ui/main/settings_file_watcher.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <fstream>

#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "core/scripted_prompt.h"
#include "ui/main/main_window.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

// Runs the event loop for the time, or until the condition holds.
bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

constexpr int kLongerThanTheCalm = 4 * kSettingsFileCalmMs + 400;

TEST(SettingsFileWatcherTest, TellsEachReplacementOfTheFileAndNothingElse) {
    test::Application();
    test::SettingsFolder folder;
    SettingsFileWatcher watcher(folder.Path());
    int changes = 0;
    QObject::connect(&watcher, &SettingsFileWatcher::Changed, [&changes] { ++changes; });

    // Other files of the folder: the lock file, a temporary file of a writer.
    std::ofstream(folder.Path() + ".lock") << "";
    std::ofstream(folder.Folder() + "/unrelated.tmp") << "x";
    WaitFor([] { return false; }, kLongerThanTheCalm);
    EXPECT_EQ(changes, 0);

    // Every writer renames a new file into place; twice, so the watch on the
    // file is set again after the first.
    folder.Ini().WriteString("Reminders", "45000/0", "10000,0,1430,00000000,One");
    EXPECT_TRUE(WaitFor([&changes] { return changes == 1; }, 5000));
    folder.Ini().WriteString("Reminders", "45000/1", "10000,0,1530,00000000,Two");
    EXPECT_TRUE(WaitFor([&changes] { return changes == 2; }, 5000));
    // A writer that changes the file in place.
    std::ofstream(folder.Path(), std::ios::app) << "[Extra]\nKey=1\n";
    EXPECT_TRUE(WaitFor([&changes] { return changes == 3; }, 5000));
    WaitFor([] { return false; }, kLongerThanTheCalm);
    EXPECT_EQ(changes, 3) << "a burst was told more than once";
}

// A script adds a timed reminder for later today while the calendar runs: the
// pending table counts it, so it rings on time.
TEST(SettingsFileWatcherTest, MainWindowCountsAReminderAddedByAnotherWriter) {
    test::Application();
    test::SettingsFolder folder;
    folder.Ini().WriteString("Location", "Latitude", "40.42");
    AppEvents events;
    AppContext context;
    WindowLauncher launcher(context);
    FakeClock clock(EncodeDate(2015, 2, 10) + EncodeTime(10, 0, 0));
    ScriptedPrompt prompt;
    test::CountingSound sound;
    context.settingsPath = folder.Path();
    context.clock = &clock;
    context.prompt = &prompt;
    context.sound = &sound;
    context.timeZoneBias = [](bool) { return 0; };
    context.events = &events;
    MainWindowStart start;
    start.trayAvailable = [] { return false; };
    TForm1 window(context, launcher, start);
    ASSERT_EQ(window.Pending().pendingCount, 0);

    folder.Ini().WriteString("Reminders", std::to_string(DayNumber(2015, 2, 10)) + "/0",
                             "10000,0,1430,00000000,Call the bank");
    EXPECT_TRUE(WaitFor([&window] { return window.Pending().pendingCount == 1; }, 5000));
}

}  // namespace
}  // namespace orvanto
