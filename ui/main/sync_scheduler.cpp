/*
 * Decides when a calendar sync pass is due and runs each pass on a worker thread of its own.
 * LocalChange, SettingsFileChanged and SyncNow record a reason. Once Start has run, Tick fires
 * every second and starts a pass when a change has waited kSyncAfterChangeMs or when the SyncEvery
 * interval has passed since the last start. The worker gets copies of what it needs and queues
 * PassDone back to this thread, which joins the thread, keeps the file identity the pass left and
 * emits the signals.
 */
#include "ui/main/sync_scheduler.h"

#include <QStringList>
#include <QThread>

#include <exception>
#include <utility>

#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "core/ini_file.h"
#include "sync/calendar_config.h"
#include "sync/sync_connections.h"

namespace orvanto {

namespace {

constexpr int kLookIntervalMs = 1000;
constexpr std::uint32_t kMsPerMinute = 60'000;

// A pass that could not run at all (the settings file locked too long, say):
// one failed outcome that names the file.
std::vector<CalendarSyncOutcome> PassFailure(const std::string& settingsPath, const std::string& reason) {
    CalendarSyncOutcome outcome;
    outcome.url = settingsPath;
    outcome.error = reason;
    return {outcome};
}

QString OutcomeText(const std::vector<CalendarSyncOutcome>& outcomes) {
    QStringList lines;
    for (const CalendarSyncOutcome& outcome : outcomes)
        lines << QString::fromStdString(outcome.ok ? SyncCountsLine(outcome) : SyncFailureLine(outcome));
    if (lines.isEmpty()) lines << QStringLiteral("No calendar is set up.");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

std::vector<CalendarSyncOutcome> RunProgramSyncPass(const std::string& settingsPath, int today,
                                                    const KeptPasswords& kept) {
    // kept is copied into the lambda, so the store it builds does not hang on the caller's
    // reference.
    PasswordSource passwords([kept] { return StoreOfKeptPasswords(kept); });
    IniFile settings(settingsPath);
    SyncConnections connections = MakeSyncConnections(settingsPath, passwords);
    // A subscription is fetched every few hours, not at every pass.
    static FeedRefreshSchedule feeds;
    connections.fetchFeed = feeds.Throttled(connections.fetchFeed);
    return SyncAllCalendars(settings, connections, today);
}

SyncScheduler::SyncScheduler(std::string settingsPath, const Clock& clock, SyncPassRunner runner,
                             QObject* parent)
    : QObject(parent), settingsPath_(std::move(settingsPath)), clock_(clock), runner_(std::move(runner)) {
    setObjectName(QStringLiteral("SyncScheduler"));
    timer_.setInterval(kLookIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &SyncScheduler::Tick);
}

SyncScheduler::~SyncScheduler() {
    if (!worker_) return;
    worker_->wait();
    delete worker_;
}

bool SyncScheduler::HasCalendars() const { return !ReadCalendars(IniFile(settingsPath_)).empty(); }

bool SyncScheduler::Elapsed(std::uint32_t since, std::uint32_t ms) const {
    // The subtraction is cast to 32 bits, so a span across a wrap of the counter still comes out
    // right: since 4294967000 and now 200 give 496.
    return static_cast<std::uint32_t>(clock_.TickMs() - since) >= ms;
}

void SyncScheduler::Start() {
    started_ = true;
    timer_.start();
    if (HasCalendars()) StartPass();
}

void SyncScheduler::LocalChange() {
    // Only the first change since the last pass sets the tick, so later changes join that pass
    // instead of pushing it back.
    if (!changeTick_) changeTick_ = clock_.TickMs();
}

void SyncScheduler::SettingsFileChanged() {
    if (Running()) {
        fileChangedDuringPass_ = true;
        return;
    }
    // The file as the last pass left it is that pass's own write, not a change to sync.
    if (SettingsFileWatcher::IdentityOf(settingsPath_) == fileAfterPass_) return;
    LocalChange();
}

void SyncScheduler::SyncNow() {
    userAsked_ = true;
    if (!Running()) StartPass();
}

void SyncScheduler::Tick() {
    if (!started_ || Running()) return;
    const bool changeDue = changeTick_ && Elapsed(*changeTick_, kSyncAfterChangeMs);
    const bool intervalDue = lastPassTick_ && Elapsed(*lastPassTick_, intervalMs_);
    if (!changeDue && !intervalDue) return;
    // No calendar is left, so both reasons are dropped and no pass comes until a new change,
    // SyncNow or Start.
    if (!HasCalendars()) {
        changeTick_.reset();
        lastPassTick_.reset();
        return;
    }
    StartPass();
}

void SyncScheduler::StartPass() {
    if (!HasCalendars()) {
        if (userAsked_) {
            userAsked_ = false;
            // The user still gets an answer: the single "No calendar is set up." line, marked ok.
            emit UserSyncFinished(OutcomeText({}), true);
        }
        return;
    }
    ++passesStarted_;
    // The interval counts from a pass's start, not from its end.
    lastPassTick_ = clock_.TickMs();
    // Read at each pass: a new SyncEvery comes with the settings dialog's
    // change, which starts a pass.
    intervalMs_ = static_cast<std::uint32_t>(SyncEveryMinutes(IniFile(settingsPath_))) * kMsPerMinute;
    changeTick_.reset();
    fileChangedDuringPass_ = false;
    const int today = DayNumber(DecodeDate(clock_.LocalNow()));
    KeptPasswords passwords =
        secrets_ ? ReadKeptPasswords(IniFile(settingsPath_), *secrets_) : KeptPasswords{};
    // The worker gets copies of the runner, path, day and passwords; `this` is used only to queue
    // PassDone back.
    worker_ = QThread::create([this, runner = runner_, path = settingsPath_, today, passwords] {
        std::vector<CalendarSyncOutcome> outcomes;
        try {
            outcomes = runner(path, today, passwords);
        } catch (const std::exception& error) {
            // A std::exception from the runner becomes one failed outcome naming the file, so
            // PassDone still runs and worker_ is cleared.
            outcomes = PassFailure(path, error.what());
        }
        const FileIdentity leftBehind = SettingsFileWatcher::IdentityOf(path);
        // Queued, so PassDone runs on this object's thread and not on the worker.
        QMetaObject::invokeMethod(
            this, [this, outcomes, leftBehind] { PassDone(outcomes, leftBehind); }, Qt::QueuedConnection);
    });
    worker_->setObjectName(QStringLiteral("SyncWorker"));
    worker_->start();
}

void SyncScheduler::PassDone(const std::vector<CalendarSyncOutcome>& outcomes,
                             const FileIdentity& leftBehind) {
    // The worker has nothing left to do but end.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    fileAfterPass_ = leftBehind;
    // Another writer changed the file while the pass ran: surely so when the
    // pass wrote nothing, or when the file changed after the pass's end.
    const bool wrote = SyncWroteSettings(outcomes);
    // Example: another program writes during a pass that wrote nothing, so wrote is false and a
    // change is recorded. If the pass did write, only a file that now differs from leftBehind
    // shows a write after the pass.
    if (fileChangedDuringPass_ &&
        (!wrote || SettingsFileWatcher::IdentityOf(settingsPath_) != fileAfterPass_))
        LocalChange();
    fileChangedDuringPass_ = false;

    // Read before Record, so a change of the text alone also emits ProblemChanged.
    const QString before = Problem();
    const SyncFailureNotice::Change change = notice_.Record(outcomes);
    if (change.announce || change.cleared || Problem() != before)
        emit ProblemChanged(Problem(), change.announce);
    emit PassFinished(wrote);
    if (userAsked_) {
        userAsked_ = false;
        // ok means no failure is in force after this pass.
        emit UserSyncFinished(OutcomeText(outcomes), notice_.Current().empty());
    }
}

}  // namespace orvanto
