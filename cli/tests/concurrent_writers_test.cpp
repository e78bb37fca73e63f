// Scripts beside a running calendar: orvanto-cli import and check run in a
// loop, in processes of their own, while the calendar's once-a-second check
// raises and consumes the same alarms. Every record must be accounted for at
// the end: each import kept once, each alarm consumed once (one history line
// each, whoever answered it), nothing brought back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "calendar/day_number.h"
#include "cli_run.h"
#include "reminders/reminder_check.h"
#include "reminders/tests/reminder_test_support.h"

namespace orvanto {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::ReadFile;
using test::RunCli;

constexpr int kAlarms = 36;  // one-time reminders at 10:00, 10:01, ... 10:35 (a full day)
constexpr int kRounds = 20;  // import and check rounds of the script
constexpr int kEventsPerRound = 3;

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string AlarmLine(int date, int k) {
    return std::to_string(date) + "/" + std::string(1, kSequenceCharacters[static_cast<std::size_t>(k)]) +
           "=10000,0," + TwoDigits(10 + k / 60) + TwoDigits(k % 60) + ",00000000,Alarm " + std::to_string(k);
}

// Three events on a day of their own after today, so the import keeps them
// as reminders (and no day fills up with the 36 records it may hold).
std::string RoundCalendar(int round) {
    std::string ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n";
    for (int k = 0; k < kEventsPerRound; ++k) {
        ics += "BEGIN:VEVENT\r\nUID:r" + std::to_string(round) + "-" + std::to_string(k) +
               "\r\nDTSTAMP:20300101T000000Z\r\nDTSTART:203006" + TwoDigits(11 + round) + "T" +
               TwoDigits(8 + k) + "0000\r\nSUMMARY:Imported " + std::to_string(round) + "-" +
               std::to_string(k) + "\r\nEND:VEVENT\r\n";
    }
    return ics + "END:VCALENDAR\r\n";
}

// "HH:MM:SS" of a serial date (never past 23:59:59).
std::string TimeOfDay(double serial) {
    const int seconds =
        std::min(86399, static_cast<int>((serial - static_cast<int>(serial)) * 86400.0 + 0.5));
    return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

int CountLinesContaining(const std::string& text, const std::string& part) {
    int count = 0;
    std::size_t at = 0;
    while ((at = text.find(part, at)) != std::string::npos) {
        ++count;
        at += part.size();
    }
    return count;
}

TEST(ConcurrentWriters, ScriptsBesideARunningCalendarLoseNothingAndConsumeEachAlarmOnce) {
    test::TempFolder folder("orvanto-concurrent");
    const std::string settings = (folder.Path() / "ORVANTO.INI").string();
    const std::string history = (folder.Path() / "history.txt").string();
    const int today = DayNumber(2030, 6, 10);
    std::vector<std::string> alarms;
    for (int k = 0; k < kAlarms; ++k) alarms.push_back(AlarmLine(today, k));
    test::WriteText(settings, test::SettingsText({"DateFormat=2", "HistoryFile=" + history}, alarms) +
                                  "\n[Location]\nCity=Test\n");

    // The script: import three events, then answer every due alarm with OK
    // at the calendar's own time of day, so both answer the alarms that fall
    // due at the same moments.
    test::ServicesFixture fixture;
    fixture.clock.SetLocal(test::Serial(2030, 6, 9, 23, 59, 50));
    const double morning = test::Serial(2030, 6, 10, 9, 59);
    std::atomic<double> calendarNow = morning;
    std::atomic<int> scriptFailures = 0;
    std::thread script([&] {
        const fs::path scratch = folder.Path() / "script";
        fs::create_directories(scratch);
        for (int round = 0; round < kRounds; ++round) {
            const fs::path ics = scratch / ("round" + std::to_string(round) + ".ics");
            test::WriteText(ics.string(), RoundCalendar(round));
            const CliRun imported =
                RunCli(scratch, "import", {ics.string(), "--settings", settings, "--today", "2030-06-10"});
            const CliRun checked = RunCli(scratch, "check",
                                          {"--settings", settings, "--today", "2030-06-10", "--now",
                                           TimeOfDay(calendarNow.load()), "--answer", "ok"});
            if (imported.status != 0 || checked.status != 0) ++scriptFailures;
        }
    });

    // The calendar: its check ticks through the morning, every popup
    // answered OK (consume), while the script runs; around the alarms its
    // ticks are paced so that the two really run side by side.
    ReminderCheck check(settings, fixture.services, TimeStyle{});
    for (int tick = 0; tick < 3 * 60 * 45 && fixture.clock.LocalNow() < test::Serial(2030, 6, 10, 10, 45);
         ++tick) {
        check.Tick();
        // Across the night quickly, then 20 seconds a tick around the alarms.
        const bool night = fixture.clock.LocalNow() < morning;
        fixture.clock.AdvanceSeconds(night ? 600 : 20);
        if (fixture.clock.LocalNow() >= morning) calendarNow = fixture.clock.LocalNow();
        if (!night) std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    script.join();
    // What the script consumed last may still be due for the calendar: one
    // more tick after the script ended.
    check.Tick();

    EXPECT_EQ(scriptFailures.load(), 0);
    const std::vector<std::string> section = test::ReminderSection(settings);
    const std::string all = [&] {
        std::string text;
        for (const std::string& line : section) text += line + "\n";
        return text;
    }();
    for (int round = 0; round < kRounds; ++round)
        for (int k = 0; k < kEventsPerRound; ++k)
            EXPECT_EQ(CountLinesContaining(
                          all, ",Imported " + std::to_string(round) + "-" + std::to_string(k) + "\n"),
                      1)
                << "import " << round << "-" << k << " lost or doubled";
    EXPECT_EQ(CountLinesContaining(all, "Alarm "), 0) << all;
    const std::string log = ReadFile(history);
    for (int k = 0; k < kAlarms; ++k)
        EXPECT_EQ(CountLinesContaining(log, "Alarm " + std::to_string(k) + " "), 1)
            << "alarm " << k << " consumed " << CountLinesContaining(log, "Alarm " + std::to_string(k) + " ")
            << " times";
}

}  // namespace
}  // namespace orvanto
