// TForm1 as the desktop and other processes reach it: requests handed over
// by a second start or a desktop action, and changes of the settings file
// made by another process.
#include <QApplication>

#include "ui/main/main_window.h"
#include "ui/main/settings_file_watcher.h"

namespace orvanto {

void TForm1::ShowAndRaise() {
    if (InTray() || MinimizedToTaskBar()) {
        Restore();
        return;
    }
    show();
    raise();
    activateWindow();
}

void TForm1::OpenAddDialogForToday() { AddReminder(Today(), settings_.allTimed); }

void TForm1::OpenEventList() {
    launcher_.Open(AppWindow::EventList, this);
    emit context_.events->RemindersChanged();
}

QString TForm1::WindowStateName() const {
    if (InTray()) return QStringLiteral("tray");
    if (MinimizedToTaskBar()) return QStringLiteral("minimized");
    return isVisible() ? QStringLiteral("normal") : QStringLiteral("hidden");
}

void TForm1::WatchSettingsFile() {
    watcher_ = new SettingsFileWatcher(context_.settingsPath, this);
    connect(watcher_, &SettingsFileWatcher::Changed, this, &TForm1::RemindersChanged);
}

}  // namespace orvanto
