// SyncScheduler: the calendar's background sync. When at least one calendar
// is set up it runs a pass at start, every SyncEvery minutes, and a few
// seconds after a change made here (several changes within those seconds
// make one pass). A change of the settings file that the pass itself wrote
// starts no other pass. Each pass runs on a worker thread of its own, whose
// network calls wait in the worker's own event loop: the window never waits
// for a server.
//
// A change another program writes while a pass runs gets a pass of its own
// when the pass wrote nothing or when it came after the pass's last write;
// one written before the pass's own last write cannot be told from the
// pass's and waits for the next pass (it is kept, only synced later).
//
// A failing sync is said once and forgotten at the next success; a pass the
// user asked for says its outcome in any case.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "platform/secret_store.h"
#include "sync/sync_connections.h"
#include "sync/sync_pass.h"
#include "sync/sync_report.h"
#include "ui/main/settings_file_watcher.h"

class QThread;

namespace orvanto {

// One pass over the calendars of a settings file; `today` is a DayNumber;
// `passwords` were read from the secret store on the window thread. Runs on
// the worker thread.
using SyncPassRunner = std::function<std::vector<CalendarSyncOutcome>(
    const std::string& settingsPath, int today, const KeptPasswords& passwords)>;

// The program's pass: the real connections and the passwords given.
std::vector<CalendarSyncOutcome> RunProgramSyncPass(const std::string& settingsPath, int today,
                                                    const KeptPasswords& passwords);

// How long after a change here the pass starts.
inline constexpr std::uint32_t kSyncAfterChangeMs = 5000;

class SyncScheduler : public QObject {
    Q_OBJECT
public:
    SyncScheduler(std::string settingsPath, const Clock& clock, SyncPassRunner runner = RunProgramSyncPass,
                  QObject* parent = nullptr);
    // Waits for a pass under way: its network calls have time limits.
    ~SyncScheduler() override;

    // The first pass (when a calendar is set up) and the look once a second.
    void Start();
    // The secret store the passwords of each pass are read from, on this
    // (the window's) thread before the pass starts; none: no passwords.
    void SetSecretStore(SecretStore* secrets) { secrets_ = secrets; }
    // Reminders or settings changed here: a pass kSyncAfterChangeMs later.
    void LocalChange();
    // The settings file changed on disk: a change here unless it is the
    // file as the last pass left it.
    void SettingsFileChanged();
    // The user's "Sync now": a pass at once (or the one under way), its
    // outcome told through UserSyncFinished.
    void SyncNow();
    // Once a second (the scheduler's own timer; tests call it with their
    // clock): starts the pass that is due.
    void Tick();

    bool HasCalendars() const;
    bool Running() const { return worker_ != nullptr; }
    int PassesStarted() const { return passesStarted_; }
    // The failure in force, empty when the last pass succeeded.
    QString Problem() const { return QString::fromStdString(notice_.Current()); }

signals:
    // A pass ended; whether it wrote to the settings file.
    void PassFinished(bool wroteSettings);
    // The failure in force changed (empty: cleared); announce: a new failure
    // after a success, to be said once.
    void ProblemChanged(const QString& problem, bool announce);
    // The outcome of a pass the user asked for, one line per calendar.
    void UserSyncFinished(const QString& text, bool ok);

private:
    using FileIdentity = SettingsFileWatcher::Identity;
    void StartPass();
    void PassDone(const std::vector<CalendarSyncOutcome>& outcomes, const FileIdentity& leftBehind);
    bool Elapsed(std::uint32_t since, std::uint32_t ms) const;

    std::string settingsPath_;
    const Clock& clock_;
    SyncPassRunner runner_;
    SecretStore* secrets_ = nullptr;
    QTimer timer_;
    QThread* worker_ = nullptr;
    bool started_ = false;
    std::optional<std::uint32_t> lastPassTick_;
    std::uint32_t intervalMs_ = 0;
    std::optional<std::uint32_t> changeTick_;  // a change waiting for its pass
    bool fileChangedDuringPass_ = false;
    bool userAsked_ = false;
    FileIdentity fileAfterPass_{};
    SyncFailureNotice notice_;
    int passesStarted_ = 0;
};

}  // namespace orvanto
