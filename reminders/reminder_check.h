// The once-a-second reminder check: at a timed reminder's time it sounds the
// alarm and shows the popup; when the date changes it shows the day's untimed
// reminders, the advance warnings and the reminders missed on earlier days.
// It works from the pending table, rebuilt from the settings file at every
// date change, once a minute (at second 50), after every change and after
// every popup. A tick with nothing due reads only the clock: no file is
// touched.
//
// The check remembers the moment it last looked and which records it has
// raised today (by identity: date and value). At each tick it raises every
// timed reminder of today whose time lies between the last look and now,
// however far the clock moved (a wake from suspend, a popup left open), and
// each record only once a day: a kept reminder waits for the next date
// change, and a clock set back never raises a record again. Each answer is
// applied at once to the section as it is on disk, by identity, so that
// whatever another window or process wrote meanwhile is kept.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/ini_file.h"
#include "reminders/descriptions.h"
#include "reminders/pending_table.h"
#include "reminders/reminder_record.h"
#include "reminders/reminder_services.h"

namespace orvanto {

// Where the main window hangs its own once-a-second work. Every hook may be
// left empty.
struct ReminderCheckHooks {
    std::function<void()> trayShuffle;                        // at the start of every tick
    std::function<void()> clockCorrection;                    // at the start of every tick
    std::function<void(int today)> dateChanged;               // repaint, wallpaper, tray icon
    std::function<void(const PendingTable&)> pendingChanged;  // pending text, tray icon and hint
    std::function<void()> remindersChanged;                   // redraw the displayed month
    std::function<void()> keepTaskbarHidden;                  // while minimized to the tray
    std::function<void()> clockLabel;                         // at the end of every tick
};

class ReminderCheck {
public:
    // Reads "DelayRes" (which takes effect at the next start only), takes the
    // clock's date as the date the window knows, and builds the pending
    // table. The check watches from this moment on: a reminder that falls
    // due before the first tick (while the start-up pass waits for the user)
    // is raised at the first tick.
    ReminderCheck(std::string settingsPath, ReminderServices& services, TimeStyle timeStyle,
                  ReminderCheckHooks hooks = {});

    // One run of the check; called once a second by the window's timer. A
    // call made while a popup of an earlier call is open returns at once.
    void Tick();

    // The next tick rebuilds the pending table (after a change elsewhere).
    void RequestRebuild() { rebuildRequested_ = true; }
    // Rebuilds the pending table now, for the known date and the clock's time.
    void RebuildPendingTable();

    const PendingTable& Table() const { return table_; }
    int KnownDate() const { return knownDate_; }
    ReminderCheckHooks& Hooks() { return hooks_; }

private:
    // Local time as milliseconds since the start of DayNumber 0.
    using Instant = std::int64_t;

    Instant Now() const;
    void DateChange(int today);
    void Rebuild();
    void Rebuild(ReminderLines lines);
    void NoteDueUntil(Instant now);
    void NoteDue(const PendingEntry& entry, Instant from, Instant to);
    bool RaiseDue();
    std::optional<PendingEntry> NextToRaise() const;
    bool IsRaisedToday(const std::string& line) const;
    bool Raise(const PendingEntry& entry);
    bool Apply(const PendingEntry& entry, bool consume, int warnAgainMinutes);

    std::string settingsPath_;
    ReminderServices& services_;
    TimeStyle timeStyle_;
    ReminderCheckHooks hooks_;
    bool delayRes_ = false;
    int knownDate_ = 0;
    PendingTable table_;
    bool rebuildRequested_ = false;
    long long lastMinuteRebuilt_ = -1;
    bool running_ = false;

    // The moment up to which the clock has been looked at.
    Instant lastCheck_ = 0;
    // The moment the table was last read from the file.
    Instant tableBuiltAt_ = 0;
    // Records (by identity) and the day they were last raised on.
    std::map<std::string, int> raisedOn_;
    // Timed records of today whose time has come and that wait to be raised.
    std::set<std::string> dueNow_;
    // Records the last change of date made due (the day's untimed reminders,
    // advance warnings and missed ones), raised once each as the table holds
    // them.
    std::set<std::string> dueAtDateChange_;
};

}  // namespace orvanto
