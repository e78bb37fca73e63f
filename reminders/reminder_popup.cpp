/*
 * Builds the reminder popup's request from a record (caption, memo, font and keep box) and shows
 * it through the prompt after sounding the alarm. The sound comes first: the wave file is tried
 * with waits between attempts, and a beep is played when the file is absent or never plays.
 */
#include "reminders/reminder_popup.h"

#include <filesystem>
#include <system_error>

#include "reminders/descriptions.h"
#include "reminders/utf8_text.h"

namespace orvanto {

namespace {

void PlayAlarmSound(const std::string& waveFile, ReminderServices& services) {
    std::error_code error;
    // The error_code overload returns false instead of throwing when the path is missing or
    // unreadable.
    if (!waveFile.empty() && std::filesystem::is_regular_file(waveFile, error)) {
        for (int attempt = 0; attempt < kSoundFileAttempts; ++attempt) {
            // Waits only before a retry, and only when the services supply a wait function.
            if (attempt > 0 && services.wait) services.wait(kSoundFileRetryMs);
            if (services.sound.PlayFile(waveFile)) return;
        }
    }
    services.sound.Beep();
}

}  // namespace

std::string AdvanceWarningLine(int days) {
    // For example, 1 gives "Just 1 day for" and 3 gives "Just 3 days for".
    return "Just " + std::to_string(days) + (days == 1 ? " day" : " days") + " for";
}

const char* AdvanceKeepCaption(const ReminderRecord& record) {
    return record.Repeats() ? kRescheduleNowCaption : kEraseNowCaption;
}

std::string CaptionLabel(const ReminderRecord& record, bool lastTime) {
    std::string label = ShortDescription(record);
    if (lastTime) label += kLastTimeSuffix;
    return label;
}

bool IsNarrowText(const std::string& text, int points, bool bold, ReminderServices& services) {
    // The first source that can judge decides: the look's measure, then the prompt's, then a count
    // of at most kNarrowTextCharacters (64) characters.
    if (services.look.narrowerThanTwoMemoWidths)
        return services.look.narrowerThanTwoMemoWidths(text, points, bold);
    if (const std::optional<bool> narrow = services.prompt.PopupTextIsNarrow(text, points, bold))
        return *narrow;
    return CharacterCount(text) <= kNarrowTextCharacters;
}

ReminderPopupRequest PopupRequest(const ReminderRecord& record, bool lastTime, std::string memoText,
                                  int points, bool bold) {
    ReminderPopupRequest request;
    request.captionLabel = CaptionLabel(record, lastTime);
    request.description = ShortDescription(record);
    request.memoText = std::move(memoText);
    request.fontSize = points;
    request.fontBold = bold;
    request.keepCaption = kKeepReminderCaption;
    request.keepChecked = false;
    request.keepEnabled = true;
    // A record whose time field holds an invalid time is shown as untimed.
    request.timed = record.HasTimeField() && record.HasValidTime();
    return request;
}

ReminderPopupAnswer ShowReminderPopup(const ReminderPopupRequest& request, const std::string& waveFile,
                                      ReminderServices& services) {
    PlayAlarmSound(waveFile, services);
    return services.prompt.Popup(request);
}

}  // namespace orvanto
