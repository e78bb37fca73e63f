// TForm1 and the background sync: what starts a pass, the user's "Sync now"
// and its message, and a failing sync shown in the tray's hint (with one
// notification) and the window's tooltip.
#include "core/startup.h"
#include "ui/main/main_window.h"
#include "ui/main/settings_file_watcher.h"
#include "ui/main/sync_scheduler.h"
#include "ui/main/tray_presence.h"

namespace orvanto {

namespace {

QString ProblemToolTip(const QString& problem) {
    return problem.isEmpty() ? QString() : QStringLiteral("Sync failed: ") + problem;
}

}  // namespace

void TForm1::AttachSync(SyncScheduler* sync) {
    sync_ = sync;
    connect(context_.events, &AppEvents::RemindersChanged, sync, &SyncScheduler::LocalChange);
    connect(context_.events, &AppEvents::SettingsChanged, sync, &SyncScheduler::LocalChange);
    connect(watcher_, &SettingsFileWatcher::Changed, sync, &SyncScheduler::SettingsFileChanged);
    connect(sync, &SyncScheduler::ProblemChanged, this, &TForm1::ShowSyncProblem);
    connect(sync, &SyncScheduler::UserSyncFinished, this, [this](const QString& text, bool ok) {
        context_.prompt->ShowMessage(ok ? MessageKind::Information : MessageKind::Error, kApplicationTitle,
                                     text.toStdString());
    });
    EnableCommands();
}

void TForm1::ShowSyncProblem(const QString& problem, bool announce) {
    setToolTip(ProblemToolTip(problem));
    presence_->ShowSyncProblem(ProblemToolTip(problem), announce);
}

void TForm1::SyncNow() {
    if (sync_) sync_->SyncNow();
}

}  // namespace orvanto
