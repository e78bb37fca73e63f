#include "reminders/startup_pass.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "reminders/date_steps.h"
#include "reminders/history.h"
#include "reminders/recurrence.h"
#include "reminders/reminder_order.h"
#include "reminders/reminder_popup.h"
#include "reminders/reminder_store.h"

namespace orvanto {

namespace {

// What the pass reads from section "Settings" for itself.
struct PassSettings {
    int dateFormat = 2;
    bool delayRes = false;
    bool ignoreMissed = false;
    int expireAfter = 0;
    std::string waveFile;
    std::string historyFile;
};

PassSettings ReadPassSettings(const IniFile& settings) {
    PassSettings result;
    result.dateFormat =
        ReadSettingInteger(settings, kSettingsSection, "DateFormat", SettingsReader::StartupPass);
    result.delayRes = ReadSettingBool(settings, kSettingsSection, "DelayRes", SettingsReader::StartupPass);
    result.ignoreMissed =
        ReadSettingBool(settings, kSettingsSection, "IgnoreMissed", SettingsReader::StartupPass);
    result.expireAfter =
        ReadSettingInteger(settings, kSettingsSection, "ExpireAfter", SettingsReader::StartupPass);
    result.waveFile = ReadSettingText(settings, kSettingsSection, "WaveFile", SettingsReader::StartupPass);
    result.historyFile =
        ReadSettingText(settings, kSettingsSection, "HistoryFile", SettingsReader::StartupPass);
    return result;
}

// The sorted lines of "Reminders" without those whose key's date part is 0 or
// negative.
ReminderLines ReadPassLines(const IniFile& settings) {
    ReminderLines lines = ReadReminderLines(settings);
    SortReminderLines(lines);
    std::erase_if(lines, [](const std::string& line) {
        const auto date = KeyDatePart(KeyOf(line));
        return date && *date <= 0;
    });
    return lines;
}

// The pass works from its own list of the records (to know what it has shown
// and in which order), but applies each answer at once to the section as it
// is on disk, by identity, and reads the section again after every write: a
// record another writer consumed meanwhile is not shown, and one added
// meanwhile is visited too. Consumptions that need no answer (past holidays,
// missed reminders not shown) are gathered and written together before the
// next popup or at the end.
class StartupPass {
public:
    StartupPass(std::string settingsPath, const PassSettings& settings, int today, const TimeStyle& timeStyle,
                ReminderServices& services)
        : settingsPath_(std::move(settingsPath)),
          settings_(settings),
          today_(today),
          timeStyle_(timeStyle),
          services_(services),
          reschedule_{settings.historyFile, settings.dateFormat, timeStyle.twelveHour} {}

    void Run() {
        // Every record is judged against the moment the pass began: one whose
        // time comes while a popup waits is left for the once-a-second check,
        // which raises it right after, instead of being called missed or
        // passed over depending on where its line sorts.
        startMs_ = LocalNow(services_.clock).msOfDay;
        Refresh();
        // The end of the list is read again after every line: occurrences
        // appended on the way, and records other writers add, are visited too.
        for (std::size_t index = 0; index < work_.size(); ++index) Visit(index);
        if (changed_) QueueLinesWithoutDate();
        Flush();
    }

private:
    enum class State { kWaiting, kVisited, kGone };
    struct WorkItem {
        std::string line;
        std::string identity;
        State state = State::kWaiting;
    };
    // One change waiting to be written, with the work items it concerns.
    struct QueuedChange {
        AnswerChange answer;
        std::optional<std::size_t> consumed;
        std::vector<std::size_t> added;
    };

    void Visit(std::size_t index) {
        if (!StillOnDisk(index)) {
            SetState(index, State::kGone);
            return;
        }
        SetState(index, State::kVisited);
        const std::string line = work_[index].line;
        auto parsed = ParseReminder(line);
        if (!parsed) return;
        ReminderRecord& record = *parsed;

        std::string shownText = record.text;
        bool timed = record.HasTimeField();
        if (record.HasInvalidTime()) {
            timed = false;
            shownText += kInvalidTimeRemovedNote;
        }
        const int date = record.date;
        if (today_ < date && today_ >= date - record.alertDays) {
            AdvanceWarning(index, record, shownText);
        } else if (today_ >= date) {
            DueOrPast(index, record, shownText, timed);
        }
    }

    void AdvanceWarning(std::size_t index, const ReminderRecord& record, const std::string& shownText) {
        const std::string memo = AdvanceWarningLine(record.date - today_) + "\n" + shownText + "  " +
                                 AgeText(record.startGroup, record.date);
        ReminderPopupRequest request = PopupRequest(record, false, memo, SmallFontPoints(), false);
        request.keepCaption = AdvanceKeepCaption(record);
        const ReminderPopupAnswer answer = Show(request);
        if (answer.keep && answer.warnAgainMinutes == 0) {
            Answer(index, true, 0);
        } else if (!answer.keep && answer.warnAgainMinutes > 0) {
            Answer(index, false, answer.warnAgainMinutes);
        } else {
            Answer(index, false, 0);
        }
    }

    void DueOrPast(std::size_t index, const ReminderRecord& record, const std::string& shownText,
                   bool timed) {
        if (record.type == kHolidayType) {
            // A holiday moves on once its day is over; on the day itself it
            // stays, so that the month view still shows it.
            if (record.date < today_) Queue(index, true, 0);
            return;
        }
        if (record.type != kReminderType) return;

        const bool timeAhead = timed && record.TimeInMinutes() * kMsPerMinute > startMs_;
        if (record.date == today_ && timed && timeAhead) return;  // left for the once-a-second check

        const bool dueToday = record.date == today_ && !timed;
        if (!dueToday && MissedIsSkipped(record)) {
            // A skipped popup counts as closed with the keep box clear.
            Queue(index, true, 0);
            return;
        }
        const ReminderPopupAnswer answer =
            dueToday ? ShowDue(record, shownText) : ShowMissed(record, shownText, timed);
        if (answer.keep)
            Answer(index, false, 0);
        else
            Answer(index, true, answer.warnAgainMinutes);
    }

    ReminderPopupAnswer ShowDue(const ReminderRecord& record, const std::string& shownText) {
        const int points = 10;
        const bool bold = services_.look.pixelsPerInch <= 100;
        std::string memo = IsNarrowText(shownText, points, bold, services_) ? "\n" : "";
        memo += shownText + "  " + AgeText(record.startGroup, record.date);
        ReminderPopupRequest request =
            PopupRequest(record, IsLastTime(record.limitGroup, record.date), memo, points, bold);
        request.keepChecked = settings_.delayRes;
        return Show(request);
    }

    ReminderPopupAnswer ShowMissed(const ReminderRecord& record, const std::string& shownText, bool timed) {
        std::string memo = "Missed reminder on " + ShortDateText(record.date, settings_.dateFormat);
        if (timed) memo += ", " + MissedTimeText(record.hour, record.minute, timeStyle_);
        memo += ":\n" + shownText + "  " + AgeText(record.startGroup, record.date);
        ReminderPopupRequest request =
            PopupRequest(record, IsLastTime(record.limitGroup, record.date), memo, SmallFontPoints(), false);
        request.keepChecked = settings_.delayRes;
        return Show(request);
    }

    // The file holds every change made so far while the user looks at a
    // popup.
    ReminderPopupAnswer Show(const ReminderPopupRequest& request) {
        Flush();
        return ShowReminderPopup(request, settings_.waveFile, services_);
    }

    bool MissedIsSkipped(const ReminderRecord& record) const {
        if (settings_.ignoreMissed) return true;
        const int expireAfter = settings_.expireAfter == 0 ? 999 : settings_.expireAfter;
        return std::abs(today_ - record.date) > expireAfter;
    }

    int SmallFontPoints() const { return services_.look.pixelsPerInch > 100 ? 8 : 10; }

    // The answer to a popup, written at once; either way the section is read
    // again after the wait.
    void Answer(std::size_t index, bool consume, int warnAgainMinutes) {
        if (consume || warnAgainMinutes > 0) Queue(index, consume, warnAgainMinutes);
        if (queue_.empty())
            Refresh();
        else
            Flush();
    }

    // A consumption (reschedule: history line and next occurrence; the record
    // goes) and, when asked, a warn-again copy, to be written with the next
    // flush. The lines it adds join the list, to be visited in their turn.
    void Queue(std::size_t index, bool consume, int warnAgainMinutes) {
        QueuedChange queued;
        queued.answer = ChangeForAnswer(work_[index].line, consume, warnAgainMinutes, today_, reschedule_,
                                        services_, RescheduleRules::kStartupPass);
        if (!queued.answer.change.removed) return;
        ReminderLines added = queued.answer.change.added;
        if (consume) {
            queued.consumed = index;
            SetState(index, State::kGone);
            --onDisk_[work_[index].identity];
        } else if (!added.empty()) {
            added.pop_back();  // the record itself, put back with the copy
        }
        for (const std::string& line : added) {
            queued.added.push_back(Append(line));
            ++onDisk_[work_.back().identity];
        }
        queue_.push_back(std::move(queued));
        changed_ = true;
    }

    // Lines whose key's date part is 0 or negative leave the file with the
    // pass's other changes.
    void QueueLinesWithoutDate() {
        for (const std::string& line : ReadReminderLines(IniFile(settingsPath_))) {
            const auto date = KeyDatePart(KeyOf(line));
            if (!date || *date > 0) continue;
            QueuedChange queued;
            queued.answer.change.removed = line;
            queue_.push_back(std::move(queued));
        }
    }

    // Writes the queued changes to the section as it is on disk now, logs the
    // consumptions that took effect, and reads the section again.
    void Flush() {
        if (queue_.empty()) return;
        std::vector<ReminderChange> changes;
        for (const QueuedChange& queued : queue_) changes.push_back(queued.answer.change);
        try {
            IniFile settings(settingsPath_);
            const ReminderChangeOutcome outcome = ApplyReminderChanges(settings, changes);
            for (std::size_t i = 0; i < queue_.size() && i < outcome.applied.size(); ++i) {
                if (outcome.applied[i] && !queue_[i].answer.historyLine.empty())
                    AppendHistory(settings_.historyFile, queue_[i].answer.historyLine);
            }
            queue_.clear();
            ReportFullDays(outcome, services_);
        } catch (const EIniFileError& error) {
            // Nothing was written: the consumed records are still there (and
            // are not visited again), the lines they would have added are not.
            for (const QueuedChange& queued : queue_) {
                if (queued.consumed) SetState(*queued.consumed, State::kVisited);
                for (const std::size_t added : queued.added) SetState(added, State::kGone);
            }
            queue_.clear();
            if (!failureReported_)
                services_.prompt.ShowMessage(MessageKind::Error, kMessageTitle, error.what());
            failureReported_ = true;
        }
        Refresh();
    }

    // Reads the section again: how many copies of each record are on disk,
    // and the records the list does not hold yet (added by another writer),
    // which join its end in sorted order.
    void Refresh() {
        const ReminderLines lines = ReadPassLines(IniFile(settingsPath_));
        onDisk_.clear();
        for (const std::string& line : lines) ++onDisk_[RecordIdentity(line)];
        std::map<std::string, int> seen;
        for (const std::string& line : lines) {
            const std::string identity = RecordIdentity(line);
            if (++seen[identity] > held_[identity]) Append(line);
        }
    }

    std::size_t Append(const std::string& line) {
        work_.push_back({line, RecordIdentity(line), State::kWaiting});
        ++held_[work_.back().identity];
        return work_.size() - 1;
    }

    // Whether a copy of the item's record is on disk that no visited item
    // accounts for.
    bool StillOnDisk(std::size_t index) {
        const std::string& identity = work_[index].identity;
        return onDisk_[identity] - visited_[identity] > 0;
    }

    void SetState(std::size_t index, State state) {
        WorkItem& item = work_[index];
        if (item.state == state) return;
        if (item.state == State::kGone) ++held_[item.identity];
        if (item.state == State::kVisited) --visited_[item.identity];
        if (state == State::kGone) --held_[item.identity];
        if (state == State::kVisited) ++visited_[item.identity];
        item.state = state;
    }

    std::string settingsPath_;
    const PassSettings& settings_;
    int today_;
    const TimeStyle& timeStyle_;
    ReminderServices& services_;
    RescheduleSettings reschedule_;
    std::int64_t startMs_ = 0;
    std::vector<WorkItem> work_;
    std::vector<QueuedChange> queue_;
    // Copies of each record on disk (as last read, with the queued changes).
    std::map<std::string, int> onDisk_;
    // Items of the list, by record, that are not gone; and those visited.
    std::map<std::string, int> held_;
    std::map<std::string, int> visited_;
    bool changed_ = false;
    bool failureReported_ = false;
};

}  // namespace

void StartupReminderPass(const std::string& settingsPath, int today, const TimeStyle& timeStyle,
                         ReminderServices& services) {
    const PassSettings passSettings = ReadPassSettings(IniFile(settingsPath));
    StartupPass pass(settingsPath, passSettings, today, timeStyle, services);
    pass.Run();
}

}  // namespace orvanto
