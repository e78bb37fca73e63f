/*
 * Works out and writes the follow-up records of reminders. NextOccurrenceOf finds a repeating
 * record's next date, its alert days, its time field and its reduced limit. AppendNextOccurrence
 * appends that record to a list of lines, and RescheduleReminder does the same after writing the
 * record to the history. WarnAgainCopy appends a one-off copy due a number of minutes from now.
 * ChangeForAnswer runs these on a scratch list that holds only the answered line and packages the
 * result as a change that adds the new lines only if the old line is removed.
 */
#include "reminders/recurrence.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calendar/day_number.h"
#include "calendar/elapsed_text.h"
#include "reminders/date_steps.h"
#include "reminders/descriptions.h"
#include "reminders/history.h"
#include "reminders/reminder_store.h"

namespace orvanto {

namespace {

// No walk goes on past this many steps: a record always reaches its next
// occurrence long before (the calendar ends in 9999).
constexpr int kMaxSteps = 4'000'000;

// The serial date of 1 January 1970, where seconds since 1970 count from.
constexpr double kUnixEpochSerial = 25569.0;
constexpr std::int64_t kSecondsPerDay = 86'400;

std::int64_t UtcSecondsOf(double utcSerial) {
    // A serial of 25570.5 is 1.5 days after the epoch: 129,600 seconds, rounded to the nearest
    // second.
    return static_cast<std::int64_t>(std::llround((utcSerial - kUnixEpochSerial) * kSecondsPerDay));
}

// The local date and time `minutes` real minutes from now, seconds dropped:
// the clock's local time now moved on by the minutes and by however much the
// zone's offset changes between now and then.
LocalMoment WarnAgainMoment(int minutes, const ReminderServices& services) {
    const LocalMoment now = LocalNow(services.clock);
    const std::int64_t utcNow = UtcSecondsOf(services.clock.UtcNow());
    const std::int64_t utcDue = utcNow + static_cast<std::int64_t>(minutes) * 60;
    // When the zone's offset is 60 minutes larger at the due moment than now, the local time is
    // moved on by minutes + 60, so that the real wait is still `minutes`.
    const int offsetChange = UtcOffsetMinutesAt(services, utcDue) - UtcOffsetMinutesAt(services, utcNow);
    const std::int64_t due = static_cast<std::int64_t>(now.today) * kMsPerDay + now.msOfDay +
                             (static_cast<std::int64_t>(minutes) + offsetChange) * kMsPerMinute;
    LocalMoment moment;
    moment.today = static_cast<int>(due / kMsPerDay);
    // Seconds and milliseconds are dropped by truncating to a whole minute.
    moment.msOfDay = due % kMsPerDay / kMsPerMinute * kMsPerMinute;
    return moment;
}

// The group is read as hexadecimal; text that is not hex reads as 0.
int HexOf(const std::string& group) { return static_cast<int>(std::strtol(group.c_str(), nullptr, 16)); }

// Steps of years or months from the consumed date until date - alert days
// reaches today; 0 when the calendar runs out.
int NextByYearsOrMonths(const ReminderRecord& record, int alertDays, int today) {
    int date = record.date;
    for (int step = 0; step < kMaxSteps; ++step) {
        const int next = record.unitOrWeekday == kYears ? StepYears(date, record.countOrWhich)
                                                        : StepMonths(date, record.countOrWhich);
        // A step that does not move forward means the calendar has run out.
        if (next <= date) return 0;
        date = next;
        // The first step is taken before the check, so the result is always after the consumed
        // date.
        if (date - alertDays >= today) return date;
    }
    return 0;
}

// The first date C + k * days (k >= 1) with date - alert days >= today.
int NextByDays(int consumed, int days, int alertDays, int today) {
    // With consumed 100, days 14, alert 3 and today 120: needed is 23, steps is ceil(23/14) = 2,
    // giving 128 (125 ≥ 120), whereas one step would give 114 − 3 = 111.
    const long long needed = static_cast<long long>(today) + alertDays - consumed;
    long long steps = needed <= 0 ? 1 : (needed + days - 1) / days;
    if (steps < 1) steps = 1;
    return static_cast<int>(consumed + steps * days);
}

struct WeekdayAcceptance {
    int monthIndex;  // 0: any month
    int alertDays;
    int today;
    bool laterToday;  // a timed occurrence later today counts
    std::int64_t nowMs;
    std::int64_t timeMs;

    bool Accepts(int date) const {
        if (monthIndex != 0 && MonthOf(date) != monthIndex) return false;
        // A date whose warning day is after today is always accepted; a warning day equal to today
        // is accepted only for a timed occurrence still ahead, when laterToday is set.
        if (date - alertDays > today) return true;
        return laterToday && date - alertDays == today && nowMs < timeMs;
    }
};

int NextOnWeekday(const ReminderRecord& record, const WeekdayAcceptance& accept) {
    const int weekday = record.unitOrWeekday;
    // A count of 0 walks day by day from the day after the consumed date to the next matching
    // weekday.
    if (record.countOrWhich == 0) {
        for (int date = record.date + 1, step = 0; step < kMaxSteps; ++date, ++step) {
            if (WeekdayOfDayNumber(date) == weekday && accept.Accepts(date)) return date;
        }
        return 0;
    }
    // Otherwise the walk goes month by month, starting with the consumed date's own month, up to
    // year 9999.
    const CivilDate consumed = DateFromDayNumber(record.date);
    int year = consumed.year;
    int month = consumed.month;
    while (year <= 9999) {
        if (accept.monthIndex == 0 || accept.monthIndex == month) {
            const int date = WeekdayOfMonth(year, month, weekday, record.countOrWhich);
            if (accept.Accepts(date)) return date;
        }
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return 0;
}

std::string InvalidTimeMessage(const ReminderRecord& record) {
    return "An invalid time has been found while rescheduling \"" + record.afterTimeField +
           "\". The event time has been cleared.";
}

}  // namespace

std::optional<NextOccurrence> NextOccurrenceOf(const ReminderRecord& record, const std::string& timeField,
                                               int today, std::int64_t nowMs, RescheduleRules rules) {
    NextOccurrence next;
    // Holidays and the types after them carry no alert days.
    next.alertDays = record.type >= kHolidayType ? 0 : record.alertDays;
    next.timeField = timeField;
    next.limitGroup = record.limitGroup;

    const int limit = record.LimitValue();
    if (limit != 0) {
        // A record on its last time has no next occurrence.
        if (IsLastTime(record.limitGroup, record.date)) return std::nullopt;
        // Limits up to 99 are counts and go down by one (5 becomes HexGroup(4)); larger limits are
        // dates and are carried unchanged.
        if (limit <= 99) next.limitGroup = HexGroup(limit - 1);
    }

    switch (record.repeatKind) {
    case kRepeatEvery:
        if (record.unitOrWeekday == kYears || record.unitOrWeekday == kMonths) {
            next.date = NextByYearsOrMonths(record, next.alertDays, today);
        } else {
            const int days = record.countOrWhich * (record.unitOrWeekday == kWeeks ? 7 : 1);
            next.date = NextByDays(record.date, days, next.alertDays, today);
        }
        break;
    case kRepeatOnWeekday: {
        // A time counts only when it has four digits and its hour is not "99"; "1430" gives (14 ×
        // 60 + 30) × 60,000 = 52,200,000 ms.
        const bool timed = timeField.size() == 4 && timeField.substr(0, 2) != "99";
        const std::int64_t timeMs = timed ? (std::atoi(timeField.substr(0, 2).c_str()) * 60 +
                                             std::atoi(timeField.substr(2, 2).c_str())) *
                                                kMsPerMinute
                                          : 0;
        const WeekdayAcceptance accept{record.monthIndex,
                                       next.alertDays,
                                       today,
                                       rules == RescheduleRules::kStartupPass && timed,
                                       nowMs,
                                       timeMs};
        next.date = NextOnWeekday(record, accept);
        break;
    }
    default:
        return std::nullopt;
    }
    // A walk that found nothing returns 0, which gives no occurrence.
    if (next.date <= 0) return std::nullopt;
    return next;
}

bool RescheduleReminder(ReminderLines& lines, std::size_t index, int today,
                        const RescheduleSettings& settings, ReminderServices& services,
                        RescheduleRules rules) {
    if (index >= lines.size()) return false;
    const auto record = ParseReminder(lines[index]);
    if (!record) return false;
    AppendHistory(settings.historyFile, LongDescription(*record, settings.dateFormat, settings.twelveHour));
    return AppendNextOccurrence(lines, index, today, services, rules);
}

bool AppendNextOccurrence(ReminderLines& lines, std::size_t index, int today, ReminderServices& services,
                          RescheduleRules rules) {
    if (index >= lines.size()) return false;
    const auto record = ParseReminder(lines[index]);
    if (!record) return false;

    std::string timeField = record->timeField;
    // On the startup pass an invalid time is cleared (hour 99 already means no time), but the
    // warning is shown only for repeating records.
    if (rules == RescheduleRules::kStartupPass && record->hour != 99 && !record->HasValidTime()) {
        timeField = std::string(kNoTime);
        if (record->Repeats()) {
            services.prompt.ShowMessage(MessageKind::Warning, kMessageTitle, InvalidTimeMessage(*record));
        }
    }

    const LocalMoment now = LocalNow(services.clock);
    const auto next = NextOccurrenceOf(*record, timeField, today, now.msOfDay, rules);
    // A record with no next occurrence appends nothing and still reports success.
    if (!next) return true;
    AppendReminder(next->date, record->code, next->alertDays, next->timeField,
                   record->startGroup + next->limitGroup, record->text, lines, services);
    return true;
}

bool WarnAgainCopy(ReminderLines& lines, std::size_t index, int minutes, int today,
                   ReminderServices& services) {
    if (index >= lines.size()) return false;
    const auto record = ParseReminder(lines[index]);
    if (!record) return false;

    std::string prefix;
    // Future dates get "Just 3 days for ", past ones "2 days from ", and today's get no prefix.
    if (record->date > today) {
        const int days = record->date - today;
        prefix = "Just " + std::to_string(days) + (days == 1 ? " day for " : " days for ");
    } else if (record->date < today) {
        const int days = today - record->date;
        prefix = std::to_string(days) + (days == 1 ? " day from " : " days from ");
    }

    const LocalMoment due = WarnAgainMoment(minutes, services);
    const int dueMinutes = static_cast<int>(due.msOfDay / kMsPerMinute);
    char timeField[32];
    // 9:05 gives the time field "0905".
    std::snprintf(timeField, sizeof timeField, "%02d%02d", dueMinutes / 60, dueMinutes % 60);
    // The copy is a plain reminder with code "10000" and no alert days; it keeps the record's
    // start and limit.
    return AppendReminder(due.today, "10000", 0, timeField, record->StartAndLimit(), prefix + record->text,
                          lines, services);
}

AnswerChange ChangeForAnswer(const std::string& line, bool consume, int warnAgainMinutes, int today,
                             const RescheduleSettings& settings, ReminderServices& services,
                             RescheduleRules rules) {
    AnswerChange answer;
    // With no consumption and no warn-again, there is nothing to change.
    if (!consume && warnAgainMinutes <= 0) return answer;
    const auto record = ParseReminder(line);
    if (!record) return answer;
    // The new lines are made on a list of this record alone; the section as
    // it is on disk decides their sequence characters (and a full day) when
    // the change is applied.
    ReminderLines scratch{line};
    // The warn-again copy is appended before the next occurrence, so it comes first among the
    // added lines.
    if (warnAgainMinutes > 0) WarnAgainCopy(scratch, 0, warnAgainMinutes, today, services);
    if (consume) {
        answer.historyLine = LongDescription(*record, settings.dateFormat, settings.twelveHour);
        AppendNextOccurrence(scratch, 0, today, services, rules);
    } else {
        // Only a warn-again copy: the record stays. It is taken out and put
        // back, so that the copy comes in only while the record is there.
        scratch.push_back(line);
    }
    answer.change.removed = line;
    // Index 0 of the scratch list is the answered line itself, so the added lines are everything
    // appended after it.
    answer.change.added.assign(scratch.begin() + 1, scratch.end());
    answer.change.addOnlyIfRemoved = true;
    answer.change.consumption = consume;
    return answer;
}

std::string AgeText(const std::string& startGroup, int referenceDate) {
    const int group = HexOf(startGroup);
    // A zero or unreadable start group gives no age text.
    if (group == 0) return "";
    return ElapsedText(group + kStoredDateOffset, referenceDate);
}

bool IsLastTime(const std::string& limitGroup, int occurrenceDate) {
    const int limit = HexOf(limitGroup);
    // A limit of 1 is a count on its last time; a limit of 100 or more is a stored date, and it is
    // the last time once that date is on or before the occurrence; counts from 2 to 99 are never
    // the last time.
    if (limit == 1) return true;
    return limit >= 100 && limit + kStoredDateOffset <= occurrenceDate;
}

}  // namespace orvanto
