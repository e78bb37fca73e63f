#include "reminders/reminder_check.h"

#include <algorithm>

#include "core/settings_keys.h"
#include "reminders/date_steps.h"
#include "reminders/history.h"
#include "reminders/recurrence.h"
#include "reminders/reminder_popup.h"
#include "reminders/reminder_store.h"

namespace orvanto {

namespace {

constexpr int kRebuildSecond = 50;
// How long the check remembers what it raised: long enough for any step of
// the clock back across midnight.
constexpr int kRaisedMemoryDays = 7;

void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

// Sets the flag for the lifetime of the guard.
class RunningGuard {
public:
    explicit RunningGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningGuard() { flag_ = false; }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

private:
    bool& flag_;
};

// The records a change of date makes due: the day's untimed reminders, the
// advance warnings and the reminders of earlier days.
bool DueAtDateChange(const ReminderRecord& record, int today) {
    if (!QualifiesForPendingTable(record, today)) return false;
    return record.date != today || !(record.HasTimeField() && record.HasValidTime());
}

}  // namespace

ReminderCheck::ReminderCheck(std::string settingsPath, ReminderServices& services, TimeStyle timeStyle,
                             ReminderCheckHooks hooks)
    : settingsPath_(std::move(settingsPath)),
      services_(services),
      timeStyle_(std::move(timeStyle)),
      hooks_(std::move(hooks)) {
    delayRes_ =
        ReadSettingBool(IniFile(settingsPath_), kSettingsSection, "DelayRes", SettingsReader::MainWindow);
    knownDate_ = LocalNow(services_.clock).today;
    lastCheck_ = Now();
    tableBuiltAt_ = lastCheck_;
    Rebuild();
}

ReminderCheck::Instant ReminderCheck::Now() const {
    const LocalMoment now = LocalNow(services_.clock);
    return static_cast<Instant>(now.today) * kMsPerDay + now.msOfDay;
}

void ReminderCheck::RebuildPendingTable() { Rebuild(); }

void ReminderCheck::Tick() {
    if (running_) return;
    RunningGuard guard(running_);

    Call(hooks_.trayShuffle);
    Call(hooks_.clockCorrection);

    const LocalMoment now = LocalNow(services_.clock);
    if (now.today != knownDate_) DateChange(now.today);

    const long long minute = static_cast<long long>(now.today) * 1440 + now.msOfDay / kMsPerMinute;
    if ((now.Second() == kRebuildSecond && minute != lastMinuteRebuilt_) || rebuildRequested_) {
        if (now.Second() == kRebuildSecond) lastMinuteRebuilt_ = minute;
        const int pendingBefore = table_.pendingCount;
        Rebuild();
        if (table_.pendingCount != pendingBefore && hooks_.pendingChanged) hooks_.pendingChanged(table_);
    }

    NoteDueUntil(Now());
    const bool changed = RaiseDue();

    Call(hooks_.keepTaskbarHidden);
    if (changed) {
        Rebuild();
        Call(hooks_.remindersChanged);
        if (hooks_.pendingChanged) hooks_.pendingChanged(table_);
    }
    Call(hooks_.clockLabel);
}

// A new date: what was due on the old one is dropped (its records are missed
// now), the table is built for the new date, and when the date moved forward
// the day's untimed reminders, the advance warnings and the missed reminders
// become due. A date set back raises nothing again.
void ReminderCheck::DateChange(int today) {
    const bool forward = today > knownDate_;
    knownDate_ = today;
    dueNow_.clear();
    dueAtDateChange_.clear();
    if (hooks_.dateChanged) hooks_.dateChanged(knownDate_);
    std::erase_if(raisedOn_,
                  [today](const auto& raised) { return raised.second < today - kRaisedMemoryDays; });

    const ReminderLines lines = ReadReminderLines(IniFile(settingsPath_));
    if (forward) {
        for (const std::string& line : lines) {
            const auto record = ParseReminder(line);
            if (record && DueAtDateChange(*record, today) && !IsRaisedToday(line))
                dueAtDateChange_.insert(RecordIdentity(line));
        }
    }
    Rebuild(lines);
    if (hooks_.pendingChanged) hooks_.pendingChanged(table_);
}

void ReminderCheck::Rebuild() { Rebuild(ReadReminderLines(IniFile(settingsPath_))); }

void ReminderCheck::Rebuild(ReminderLines lines) {
    std::set<std::string> known;
    for (const PendingEntry& entry : table_.entries) known.insert(RecordIdentity(entry.line));
    const Instant builtBefore = tableBuiltAt_;

    const LocalMoment now = LocalNow(services_.clock);
    std::int64_t nowMs = now.msOfDay;
    if (now.today > knownDate_) nowMs = kMsPerDay;
    if (now.today < knownDate_) nowMs = 0;
    table_ = BuildPendingTable(knownDate_, nowMs, std::move(lines),
                               [this](const std::string& line) { return IsRaisedToday(line); });
    tableBuiltAt_ = Now();
    rebuildRequested_ = false;

    // A record the table did not hold before (added or changed by another
    // writer) whose time came while the table did not know it is due too.
    for (const PendingEntry& entry : table_.entries) {
        if (!known.contains(RecordIdentity(entry.line))) NoteDue(entry, builtBefore, lastCheck_);
    }
}

// Every timed reminder of today whose time lies between the last look and
// now becomes due. The look never goes past the end of the known date (the
// next date's reminders are looked at after its change of date), and a clock
// set back only moves the last look back: what was raised stays raised.
void ReminderCheck::NoteDueUntil(Instant now) {
    const Instant endOfKnownDate = (static_cast<Instant>(knownDate_) + 1) * kMsPerDay - 1;
    now = std::min(now, endOfKnownDate);
    if (now < lastCheck_) {
        lastCheck_ = now;
        return;
    }
    for (const PendingEntry& entry : table_.entries) NoteDue(entry, lastCheck_, now);
    lastCheck_ = now;
}

void ReminderCheck::NoteDue(const PendingEntry& entry, Instant from, Instant to) {
    if (entry.date != knownDate_ || !entry.timed) return;
    const Instant at = static_cast<Instant>(entry.date) * kMsPerDay + entry.timeMs;
    if (at <= from || at > to || IsRaisedToday(entry.line)) return;
    dueNow_.insert(RecordIdentity(entry.line));
}

// Raises the due records one by one, in the order of the table. The file is
// read again before the first popup and after every one, so that a popup is
// never shown for a record another writer consumed meanwhile, and whatever
// fell due while a popup waited is raised right after it.
bool ReminderCheck::RaiseDue() {
    bool changed = false;
    bool fresh = false;
    while (const std::optional<PendingEntry> entry = NextToRaise()) {
        if (fresh) changed = Raise(*entry) || changed;
        Rebuild();
        NoteDueUntil(Now());
        fresh = true;
    }
    return changed;
}

std::optional<PendingEntry> ReminderCheck::NextToRaise() const {
    for (const PendingEntry& entry : table_.entries) {
        const std::string identity = RecordIdentity(entry.line);
        if (!dueNow_.contains(identity) && !dueAtDateChange_.contains(identity)) continue;
        if (!IsRaisedToday(entry.line)) return entry;
    }
    return std::nullopt;
}

bool ReminderCheck::IsRaisedToday(const std::string& line) const {
    const auto raised = raisedOn_.find(RecordIdentity(line));
    return raised != raisedOn_.end() && raised->second >= knownDate_;
}

// Shows the due popup (a reminder of today) or the warning popup (missed or
// advance warning) and acts on the answer. True when the records changed.
bool ReminderCheck::Raise(const PendingEntry& entry) {
    const std::string identity = RecordIdentity(entry.line);
    raisedOn_[identity] = knownDate_;
    dueNow_.erase(identity);
    dueAtDateChange_.erase(identity);

    auto record = ParseReminder(entry.line);
    if (!record) return false;
    record->text = entry.text;  // the popup shows the table's text
    const int today = knownDate_;
    const bool due = record->date == today;

    IniFile settings(settingsPath_);
    const std::string waveFile =
        ReadSettingText(settings, kSettingsSection, "WaveFile", SettingsReader::MainWindow);
    ReminderPopupRequest request;
    if (due) {
        const int points = 10;
        const bool bold = services_.look.pixelsPerInch <= 100;
        std::string memo = IsNarrowText(record->text, points, bold, services_) ? "\n" : "";
        memo += record->text + "  " + AgeText(record->startGroup, today);
        request = PopupRequest(*record, IsLastTime(record->limitGroup, today), memo, points, bold);
        request.keepChecked = delayRes_;
    } else {
        const int dateFormat =
            ReadSettingInteger(settings, kSettingsSection, "DateFormat", SettingsReader::MainWindow);
        const bool advance = record->date > today;
        const std::string firstLine =
            advance ? AdvanceWarningLine(record->date - today)
                    : "Missed reminder on " + ShortDateText(record->date, dateFormat) + ":";
        const std::string memo =
            firstLine + "\n" + record->text + "  " + AgeText(record->startGroup, record->date);
        request = PopupRequest(*record, false, memo, advance ? 10 : 8, false);
        if (advance) request.keepCaption = AdvanceKeepCaption(*record);
    }
    const ReminderPopupAnswer answer = ShowReminderPopup(request, waveFile, services_);

    if (due || record->date < today) {
        // Due or missed: kept, or consumed (with a warn-again copy when asked).
        if (answer.keep) return false;
        return Apply(entry, true, answer.warnAgainMinutes);
    }
    // Advance warning: "&Reschedule now!" / "&Erase now!" consumes; a
    // warn-again time alone adds the copy and leaves the record.
    if (answer.keep && answer.warnAgainMinutes == 0) return Apply(entry, true, 0);
    if (!answer.keep && answer.warnAgainMinutes > 0) return Apply(entry, false, answer.warnAgainMinutes);
    return false;
}

// Applies an answer to the section as it is on disk now. The consumed
// record's history line is written only when the record was still there.
bool ReminderCheck::Apply(const PendingEntry& entry, bool consume, int warnAgainMinutes) {
    IniFile settings(settingsPath_);
    const RescheduleSettings reschedule{
        ReadSettingText(settings, kSettingsSection, "HistoryFile", SettingsReader::MainWindow),
        ReadSettingInteger(settings, kSettingsSection, "DateFormat", SettingsReader::MainWindow),
        timeStyle_.twelveHour};
    const AnswerChange answer = ChangeForAnswer(entry.line, consume, warnAgainMinutes, knownDate_, reschedule,
                                                services_, RescheduleRules::kReminderCheck);
    try {
        const ReminderChangeOutcome outcome = ApplyReminderChanges(settings, {answer.change});
        if (!outcome.applied.empty() && outcome.applied.front() && !answer.historyLine.empty())
            AppendHistory(reschedule.historyFile, answer.historyLine);
        ReportFullDays(outcome, services_);
        return outcome.written;
    } catch (const EIniFileError& error) {
        services_.prompt.ShowMessage(MessageKind::Error, kMessageTitle, error.what());
        return false;
    }
}

}  // namespace orvanto
