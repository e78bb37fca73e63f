/*
 * Keeps the system clock in step with a time server through an SNTP client, driven by a one-second
 * monitor timer and by a main timer tick that is called from outside. The settings decide whether
 * correction is on and whether a fixed server or an automatically chosen one is used. The monitor
 * follows the connection and adopts a chosen server. The main tick queries the server every
 * CorrectEvery minutes, or at once after CorrectTimeNow, and pings random picks from the built-in
 * list to choose a server when none is chosen. Client callbacks write the outcome into two status
 * lines and into view_, which the status window reads, and OnBusyCursor, OnStatusWindowChanged and
 * OnTimeChanged report to the caller. Start resets all this state and reads the settings.
 */
#include "clock/clock_correction.h"

#include <QTimer>

#include <climits>
#include <cmath>
#include <ctime>

#include "clock/clock_status_texts.h"
#include "clock/offset_text.h"
#include "clock/server_test.h"
#include "clock/time_servers.h"
#include "core/settings_keys.h"
#include "core/time_zone.h"

namespace orvanto {

namespace {

using namespace clock_texts;

// Keys read from the SNTP section of the settings.
constexpr std::string_view kTimeCorrectionKey = "TimeCorrection";
constexpr std::string_view kAutoServerKey = "AutoServer";
constexpr std::string_view kTimeServerKey = "TimeServer";
constexpr std::string_view kCorrectEveryKey = "CorrectEvery";
constexpr int kMinutesPerDay = 1440;
// A failed ping scores the largest int, so any answered ping beats it.
constexpr int kFailedPingScore = INT_MAX;

// Minute of the day (0..1439) of a serial date.
int MinuteOfDay(double serial) {
    const double fraction = serial - std::floor(serial);
    const long long ms = std::llround(fraction * 86400000.0);
    return static_cast<int>(ms / 60000 % kMinutesPerDay);
}

// A serial date broken down as a calendar time (no zone applied: the serial
// already stands for the wanted civil time).
std::tm BrokenDown(double serial) {
    // Subtracting 25569 makes that serial time_t 0, and the value is rounded to the nearest
    // second. gmtime_r then splits it without shifting it by any zone.
    const double seconds = std::floor((serial - 25569.0) * 86400.0 + 0.5);
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&whole, &parts);
    return parts;
}

// strftime returns 0 when the text does not fit in 128 bytes, which gives an empty string. %x and
// %X follow the current C locale.
std::string Formatted(double serial, const char* format) {
    const std::tm parts = BrokenDown(serial);
    char text[128];
    const std::size_t size = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, size);
}

// Copies the names into owned strings that servers_ keeps for the whole life of the object.
std::vector<std::string> BuiltInServerNames() {
    std::vector<std::string> names;
    for (std::string_view name : BuiltInTimeServers()) names.emplace_back(name);
    return names;
}

}  // namespace

// The five client callbacks capture this, so the destructor clears them. The date and time
// formatters can be replaced by the caller.
ClockCorrection::ClockCorrection(const IniFile& settings, TSNTPClient& client,
                                 ClockCorrectionServices services)
    : settings_(settings), client_(client), services_(services), servers_(BuiltInServerNames()) {
    client_.OnDataAvailable = [this](TSNTPClient&, std::uint16_t) { SNTPClient1DataAvailable(); };
    client_.OnTimeout = [this](TSNTPClient&) { SNTPClient1Timeout(); };
    client_.OnWinsockError = [this](TSNTPClient&, std::uint16_t) { SNTPClient1WinsockError(); };
    client_.OnResolveError = [this](TSNTPClient&) { SNTPClient1ResolveError(); };
    client_.OnReceiveError = [this](TSNTPClient&) { SNTPClient1ReceiveError(); };
    ShortDateText = [](double serial) { return Formatted(serial, "%x"); };
    LongTimeText = [](double serial) { return Formatted(serial, "%X"); };
}

// The callbacks given to the client capture this, so they are cleared before the object goes.
// monitor_ was made with new and has no parent, so it is deleted here.
ClockCorrection::~ClockCorrection() {
    replies_.reset();  // drops the pings on their way
    client_.OnDataAvailable = nullptr;
    client_.OnTimeout = nullptr;
    client_.OnWinsockError = nullptr;
    client_.OnResolveError = nullptr;
    client_.OnReceiveError = nullptr;
    delete monitor_;
}

void ClockCorrection::ReadSettings(bool afterDialog) {
    const SettingsReader reader =
        afterDialog ? SettingsReader::MainWindowAfterDialog : SettingsReader::MainWindow;
    timeCorrection_ = ReadSettingBool(settings_, kSntpSection, kTimeCorrectionKey, reader);
    autoServer_ = ReadSettingBool(settings_, kSntpSection, kAutoServerKey, reader);
    timeServer_ = ReadSettingText(settings_, kSntpSection, kTimeServerKey, reader);
    // A value outside 1..999, such as 0, is replaced by the default for the same reader.
    correctEvery_ = ReadSettingInteger(settings_, kSntpSection, kCorrectEveryKey, reader);
    // A value the settings dialog would refuse (0 would query every second).
    if (correctEvery_ < 1 || correctEvery_ > 999)
        correctEvery_ = std::stoi(std::string(ReadDefault(kSntpSection, kCorrectEveryKey, reader)));
}

// In automatic mode the server in use is emptied, so nothing is queried until the monitor adopts
// chosenServer_. In fixed mode the user's server is also the chosen one, which keeps
// ServerChoiceTick idle unless that name is empty.
void ClockCorrection::ApplyServerRule() {
    serverInUse_ = timeServer_;
    if (autoServer_) {
        serverInUse_.clear();
    } else {
        chosenServer_ = serverInUse_;
        chosenAutomatically_ = false;
    }
}

// Settings are read before ApplyServerRule and ConnectionCheck because both depend on them.
// Setting lastChoiceAttempt_ to now makes the first automatic choice wait kChoiceDelayDays.
void ClockCorrection::Start() {
    lastCorrectionMinute_ = -1;
    chosenServer_.clear();
    chosenAutomatically_ = false;
    ReadSettings(false);
    ApplyServerRule();
    statusLine1_.clear();
    statusLine2_.clear();
    serverAddress_.clear();
    lastChoiceAttempt_ = services_.clock.LocalNow();
    connected_ = ConnectionCheck();
    // Reset here so the first monitor tick counts as a change and fills machineAddress_.
    previousConnected_.reset();
    correctionAsked_ = false;
    clockKeeper_.clear();
}

void ClockCorrection::ProbeClockKeeper() {
    clockKeeper_ = services_.probe.ClockKeeper().value_or(std::string());
}

void ClockCorrection::ShowClockKeeper() {
    statusLine1_ = std::string(kKeptByPrefix) + clockKeeper_;
    statusLine2_ = std::string(kOnlyOffsetShown);
}

void ClockCorrection::ReloadSettings() {
    ReadSettings(true);
    if (autoServer_) {
        // The server in use is emptied below; let the monitor take the
        // automatic choice up again at its next tick instead of waiting for
        // the connection to drop. A server that was only the user's fixed
        // one is no choice: the automatic choice runs for it.
        adopted_ = false;
        if (!chosenAutomatically_) chosenServer_.clear();
    }
    ApplyServerRule();
}

bool ClockCorrection::ConnectionCheck(std::string* machineAddress) {
    if (machineAddress) machineAddress->clear();
    // With time correction off nothing is asked of the system each second.
    if (!timeCorrection_) return false;
    const std::vector<std::string> own = services_.lookup.OwnAddresses();
    const std::string address = own.empty() ? std::string() : own.back();
    if (machineAddress) *machineAddress = address;
    return services_.connection.InternetAvailable() && address != "127.0.0.1";
}

void ClockCorrection::MonitorTick() {
    std::string address;
    connected_ = ConnectionCheck(&address);

    // Taken as a whole, this adopts only in automatic mode, once a server is chosen, and only once
    // per connection, because adopted_ stays true until the connection drops.
    if (connected_ && timeCorrection_ && (autoServer_ || chosenServer_.empty()) && !adopted_ &&
        !chosenServer_.empty()) {
        adopted_ = true;
        serverInUse_ = chosenServer_;
        if (statusWindowOpen_) {
            view_.connectionLine = std::string(kConnectedPrefix) + address;
            view_.serverLine = chosenServer_;
            NotifyWindow();
        }
    }

    // previousConnected_ is an optional, so after a reset it differs from either value and the
    // branch runs.
    if (connected_ != previousConnected_) {
        previousConnected_ = connected_;
        if (connected_) {
            machineAddress_ = address;
            if (statusWindowOpen_) {
                // The open window follows the connection, as when it opens.
                view_.connectionLine = ConnectedLine();
                view_.serverLine = ServerLine();
                view_.correctNowEnabled = true;
                NotifyWindow();
            }
        } else {
            adopted_ = false;
            machineAddress_.clear();
            if (statusWindowOpen_) {
                view_.connectionLine = std::string(kNotConnected);
                view_.serverLine = std::string(kNoServer);
                view_.correctNowEnabled = false;
                NotifyWindow();
            }
        }
    }
}

// The timer is created once, so only one connection to MonitorTick exists. Each call only restarts
// it.
void ClockCorrection::StartMonitor() {
    if (!monitor_) {
        monitor_ = new QTimer();
        monitor_->setInterval(1000);
        QObject::connect(monitor_, &QTimer::timeout, [this] { MonitorTick(); });
    }
    monitor_->start();
}

void ClockCorrection::StopMonitor() {
    if (monitor_) monitor_->stop();
}

void ClockCorrection::MainTimerTick() {
    ScheduleTick();
    ServerChoiceTick();
}

void ClockCorrection::ScheduleTick() {
    // Minutes since the last query, wrapping at midnight. For example, a last minute of 1430 and a
    // current minute of 5 give -1425 + 1440 = 15. A last minute of -1 means query at the first
    // chance.
    const int minute = MinuteOfDay(services_.clock.LocalNow());
    int elapsed = 0;
    if (lastCorrectionMinute_ != -1) {
        elapsed = minute - lastCorrectionMinute_;
        if (elapsed < 0) elapsed += kMinutesPerDay;
    }
    // "connected" is from the monitor's last tick: correction turned off by
    // the settings dialog since then stops at once.
    if (!timeCorrection_ || !connected_ || serverInUse_.empty()) {
        // "Correct time now" cannot start an exchange: no hourglass forever.
        if (correctionAsked_) {
            correctionAsked_ = false;
            SetBusy(false);
        }
        return;
    }
    if (lastCorrectionMinute_ != -1 && elapsed < correctEvery_) return;
    lastCorrectionMinute_ = minute;
    // A user's request is read before it is cleared. It queries the server even when another
    // service keeps the clock, and the reply then shows only the offset.
    const bool asked = correctionAsked_;
    correctionAsked_ = false;
    ProbeClockKeeper();
    if (!clockKeeper_.empty() && !asked) {
        // The other service keeps the clock: no server is asked on schedule.
        ShowClockKeeper();
        if (statusWindowOpen_) {
            view_.statusLine1 = statusLine1_;
            view_.statusLine2 = statusLine2_;
            NotifyWindow();
        }
        return;
    }
    client_.SetHostAddr(serverInUse_);
    client_.SetTimeout(kExchangeTimeoutMs);
    client_.Query();
}

// A supplied RandomPick is reduced modulo count. count must not be 0; ServerChoiceTick only starts
// a choice when servers_ is not empty.
std::size_t ClockCorrection::Pick(std::size_t count) {
    if (RandomPick) return RandomPick(count) % count;
    std::uniform_int_distribution<std::size_t> uniform(0, count - 1);
    return uniform(random_);
}

void ClockCorrection::ServerChoiceTick() {
    // choosing_ stops a second round from starting while pings are outstanding. A new round waits
    // more than kChoiceDelayDays after the previous attempt.
    if (!timeCorrection_ || !chosenServer_.empty() || servers_.empty() || choosing_) return;
    const double now = services_.clock.LocalNow();
    if (!(now > lastChoiceAttempt_ + kChoiceDelayDays)) return;

    lastChoiceAttempt_ = now;
    SetBusy(true);
    random_.seed(static_cast<std::mt19937::result_type>(services_.clock.TickMs() ^
                                                        static_cast<std::uint32_t>(std::time(nullptr))));
    choosing_ = true;
    scores_.clear();
    PingNextPick();
}

// The picks are pinged one after another; each answer comes from the event
// loop, which keeps running meanwhile.
void ClockCorrection::PingNextPick() {
    // Stops after kServerPicks answers. Picks are drawn with replacement, so one server can be
    // pinged more than once.
    if (scores_.size() == static_cast<std::size_t>(kServerPicks)) {
        FinishServerChoice();
        return;
    }
    const std::string name = servers_[Pick(servers_.size())];
    services_.pinger.Ping(name, kPingLimitMs, replies_.get(), [this, name](std::optional<int> milliseconds) {
        scores_.emplace_back(name, milliseconds.value_or(kFailedPingScore));
        PingNextPick();
    });
}

void ClockCorrection::FinishServerChoice() {
    // The lowest score wins; on equal scores the earlier pick.
    std::size_t winner = 0;
    for (std::size_t i = 1; i < scores_.size(); ++i) {
        if (scores_[i].second < scores_[winner].second) winner = i;
    }
    SetBusy(false);
    chosenServer_ = scores_[winner].first;
    // Marked as automatic, so ReloadSettings keeps this choice when automatic mode stays on.
    chosenAutomatically_ = true;
    choosing_ = false;
}

std::string ClockCorrection::ConnectedLine() const { return std::string(kConnectedPrefix) + machineAddress_; }

std::string ClockCorrection::ServerLine() const {
    // Before any reply the line is only the name. After a reply it is "name  (address)", with two
    // spaces.
    if (serverAddress_.empty()) return serverInUse_;
    return serverInUse_ + "  (" + serverAddress_ + ")";
}

std::string ClockCorrection::RoundtripLine() const {
    if (lastRoundtrip_ == 0) return std::string(kRoundtripNotAvailable);
    return std::string(kRoundtripPrefix) + std::to_string(lastRoundtrip_) + std::string(kMillisecondsSuffix);
}

// view_ is rebuilt from scratch. The returned reference stays valid and is updated in place while
// the window is open.
const ClockStatusView& ClockCorrection::OpenStatusWindow(bool daylightSaving) {
    statusWindowOpen_ = true;
    view_ = ClockStatusView{};
    view_.title = std::string(kStatusTitle) + (daylightSaving ? std::string(kDaylightSuffix) : std::string());
    if (connected_) {
        view_.correctNowEnabled = true;
        view_.connectionLine = ConnectedLine();
        view_.serverLine = ServerLine();
    } else {
        view_.correctNowEnabled = false;
        view_.connectionLine = std::string(kNotConnected);
        view_.serverLine = std::string(kNoServer);
    }
    view_.roundtripLine = RoundtripLine();
    view_.statusLine1 = statusLine1_;
    view_.statusLine2 = statusLine2_;
    return view_;
}

const ClockStatusView& ClockCorrection::OpenStatusWindow() {
    return OpenStatusWindow(SystemTimeZoneFacts().state == DaylightState::Daylight);
}

void ClockCorrection::CloseStatusWindow() { statusWindowOpen_ = false; }

// Clearing lastCorrectionMinute_ makes the next ScheduleTick query regardless of CorrectEvery. The
// busy cursor is cleared by the reply or failure, or by ScheduleTick when no exchange can start.
void ClockCorrection::CorrectTimeNow() {
    lastCorrectionMinute_ = -1;
    correctionAsked_ = true;
    view_.statusLine1.clear();
    view_.statusLine2.clear();
    SetBusy(true);
    NotifyWindow();
}

void ClockCorrection::SNTPClient1DataAvailable() {
    // A server that says it is not synchronised, or gives no time, must not
    // set the clock.
    if (client_.InvalidReply()) {
        RecordFailure(kInvalidResponse);
        return;
    }
    // Positive when the local clock is ahead of the server's time.
    const double offset = services_.clock.UtcNow() - client_.ServerTime();
    serverAddress_ = client_.ServerIP();
    lastRoundtrip_ = client_.RoundTrip();

    // clockKeeper_ was filled by the probe in ScheduleTick just before the query.
    if (clockKeeper_.empty()) {
        SetClock(offset);
    } else {
        // Two programs stepping one clock fight each other: only the offset.
        statusLine1_ = std::string(kKeptByPrefix) + clockKeeper_ + std::string(kNotSetHereSuffix);
        statusLine2_ = std::string(kOffsetPrefix) + OffsetText(offset);
    }
    SetBusy(false);

    if (statusWindowOpen_) {
        view_.connectionLine = ConnectedLine();
        view_.roundtripLine =
            std::string(kRoundtripPrefix) + std::to_string(lastRoundtrip_) + std::string(kMillisecondsSuffix);
        view_.serverLine = serverInUse_ + "  (" + serverAddress_ + ")";
        view_.statusLine1 = statusLine1_;
        view_.statusLine2 = statusLine2_;
        NotifyWindow();
    }
}

// The clock is set to the client's NetTime. The offset only feeds the status text, and
// OnTimeChanged fires only when the clock was really set.
void ClockCorrection::SetClock(double offset) {
    switch (services_.setter.SetUtc(client_.NetTime())) {
    case SetClockResult::Set: {
        const double localNow = services_.clock.LocalNow();
        statusLine1_ = std::string(kCorrectedAt) + ShortDateText(localNow) + std::string(kDateTimeSeparator) +
                       LongTimeText(localNow);
        statusLine2_ = std::string(kOffsetPrefix) + OffsetText(offset);
        if (OnTimeChanged) OnTimeChanged();
        break;
    }
    case SetClockResult::NoPrivilege:
        statusLine1_ = std::string(kNoPrivilegeLine1);
        statusLine2_ = std::string(kNoPrivilegeLine2);
        break;
    case SetClockResult::Failed:
        statusLine1_ = std::string(kClockNotSet);
        statusLine2_.clear();
        break;
    }
}

// view_ is not touched and the window is not notified. The new lines appear the next time the
// window opens.
void ClockCorrection::RecordFailure(std::string_view line1) {
    SetBusy(false);
    statusLine1_ = std::string(line1);
    statusLine2_.clear();
}

void ClockCorrection::SNTPClient1Timeout() { RecordFailure(kTimeout); }
void ClockCorrection::SNTPClient1WinsockError() { RecordFailure(kCannotConnect); }
void ClockCorrection::SNTPClient1ResolveError() { RecordFailure(kCannotResolve); }
void ClockCorrection::SNTPClient1ReceiveError() { RecordFailure(kInvalidResponse); }

void ClockCorrection::SetBusy(bool busy) {
    if (OnBusyCursor) OnBusyCursor(busy);
}

void ClockCorrection::NotifyWindow() {
    if (statusWindowOpen_ && OnStatusWindowChanged) OnStatusWindowChanged();
}

}  // namespace orvanto
