/*
 * Moves the main window to the notification area or the task bar and back, and turns the tray
 * icon's clicks into requests. Minimize records where the window went in inTray_ or inTaskBar_,
 * fills the icon, hint or caption through ShowPending, and keeps the window's place for Restore,
 * which clears the flag and puts the window back. changingState_ is true only while Minimize,
 * Restore or the delayed compositor minimize change the window, so a caller can tell its own state
 * changes from the desktop's. Clicks pass through a single-shot timer so a double click can cancel
 * the pending single click. RestoreRequested, emitted on a double click or on reactivation after a
 * compositor minimize, leaves the restore itself to the receiver.
 */
#include "ui/main/tray_presence.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "core/sound.h"
#include "ui/main/tray_icons.h"
#include "ui/widgets/window_placement.h"

namespace orvanto {

TrayPresence::TrayPresence(QWidget* window, QMenu* trayMenu, Sound& sound,
                           std::function<bool()> trayAvailable)
    : QObject(window), window_(window), sound_(sound), trayAvailable_(std::move(trayAvailable)) {
    // Parented to this object, so the icon and the timer are deleted with it; the object itself is
    // a child of the window.
    tray_ = new QSystemTrayIcon(this);
    tray_->setObjectName(QStringLiteral("XPTrayIcon1"));
    tray_->setContextMenu(trayMenu);
    // Qt reports a double click as its own reason; a Trigger that arrives after it is dropped in
    // Clicked through doubleClicked_.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick) DoubleClicked();
        if (reason == QSystemTrayIcon::Trigger) Clicked();
    });
    // Started by a single click and stopped by a double click; it fires NewAlarmRequested only
    // when no double click came within the interval.
    clickTimer_ = new QTimer(this);
    clickTimer_->setSingleShot(true);
    connect(clickTimer_, &QTimer::timeout, this, &TrayPresence::NewAlarmRequested);
}

bool TrayPresence::UsesTray(bool minToTray) const {
    // An injected check takes precedence, with Qt asked only when none was given; with minToTray
    // off the window goes to the task bar even when a tray exists.
    const bool available = trayAvailable_ ? trayAvailable_() : QSystemTrayIcon::isSystemTrayAvailable();
    return minToTray && available;
}

int TrayPresence::ScreenHeight() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 768 is used, so Minimize still has a row to park the window on.
    return screen ? screen->geometry().height() : 768;
}

void TrayPresence::Minimize(bool minToTray, const PendingHint& hint) {
    const bool placesWindows = PlatformPlacesWindows();
    // A window already parked at the screen height is not recorded, so a second minimize cannot
    // overwrite the place to return to with the off-screen one.
    if (placesWindows && window_->y() != ScreenHeight()) restorePosition_ = window_->pos();
    sound_.PlayEvent("Minimize");
    // Each minimize restarts the sixty-tick count in ShuffleTick.
    shuffleTicks_ = 0;
    changingState_ = true;
    if (UsesTray(minToTray)) {
        // Set before ShowPending, which does nothing unless Away() is already true.
        inTray_ = true;
        ShowPending(minToTray, hint);
        tray_->setVisible(true);
        window_->hide();
    } else {
        inTaskBar_ = true;
        ShowPending(minToTray, hint);
        if (placesWindows) {
            // Moves the window to y equal to the screen height, below the visible area, before
            // minimizing; the check at the top of Minimize relies on this value.
            window_->move(window_->x(), ScreenHeight());
            window_->showMinimized();
        } else {
            // Wayland: the compositor iconifies the window (the dock or task
            // list shows it); a window never shown yet is shown first, since
            // only a mapped window can be minimized.
            MinimizeThroughCompositor();
        }
    }
    changingState_ = false;
}

void TrayPresence::MinimizeThroughCompositor() {
    if (window_->isVisible()) {
        // When the focus is already gone, the next activation counts as the way back in
        // ActivationChanged.
        deactivatedSinceMinimize_ = !window_->isActiveWindow();
        window_->showMinimized();
        return;
    }
    deactivatedSinceMinimize_ = false;
    window_->show();
    // The minimize waits kFirstMapWait (200) ms; if Restore cleared inTaskBar_ meanwhile, the
    // delayed call does nothing.
    QTimer::singleShot(kFirstMapWait, window_, [this] {
        if (!inTaskBar_) return;
        changingState_ = true;
        deactivatedSinceMinimize_ = !window_->isActiveWindow();
        window_->showMinimized();
        changingState_ = false;
    });
}

// Wayland tells a client neither that its window was minimized nor that it
// came back; it only activates the window again when the user picks it in
// the dock or task list. Activation after the window lost the focus to the
// minimize is that way back.
void TrayPresence::ActivationChanged(bool active) {
    // Only a window in the task bar, on a platform that does not place windows, is tracked here.
    if (!inTaskBar_ || PlatformPlacesWindows()) return;
    if (!active) {
        deactivatedSinceMinimize_ = true;
    } else if (deactivatedSinceMinimize_) {
        // Cleared before the signal, so one return emits RestoreRequested once.
        deactivatedSinceMinimize_ = false;
        emit RestoreRequested();
    }
}

void TrayPresence::Restore(const QString& caption) {
    sound_.PlayEvent("Maximize");
    changingState_ = true;
    // A tray minimize hid the window, so show() brings it back; a task-bar minimize is undone by
    // showNormal, and the given caption replaces the pending text set by ShowPending.
    if (inTray_) {
        tray_->hide();
        inTray_ = false;
        window_->show();
    } else {
        window_->setWindowTitle(caption);
        inTaskBar_ = false;
        window_->showNormal();
    }
    // Where the platform places windows, the window goes back to the point kept by Minimize or
    // SetRestorePosition.
    if (PlatformPlacesWindows()) window_->move(restorePosition_);
    window_->raise();
    window_->activateWindow();
    changingState_ = false;
}

void TrayPresence::ShowPending(bool minToTray, const PendingHint& hint) {
    // Does nothing while the window is on the desktop.
    if (!Away()) return;
    if (UsesTray(minToTray)) {
        iconName_ = TrayIconName(hint.dayOfMonth, hint.pending);
        tray_->setIcon(TrayIcon(hint.dayOfMonth, hint.pending));
        pendingText_ = hint.text;
        tray_->setToolTip(ToolTip());
    } else {
        window_->setWindowTitle(hint.text);
    }
}

QString TrayPresence::ToolTip() const {
    // Example: pending text "2 reminders" and problem "Sync failed" give the two on separate
    // lines; with no problem, only the pending text.
    return syncProblem_.isEmpty() ? pendingText_ : pendingText_ + QLatin1Char('\n') + syncProblem_;
}

void TrayPresence::ShowSyncProblem(const QString& line, bool announce) {
    syncProblem_ = line;
    tray_->setToolTip(ToolTip());
    // The tooltip is always updated, the balloon only when announced and the window is in the
    // tray; syncNotices_ counts the balloons shown.
    if (!announce || !inTray_) return;
    ++syncNotices_;
    tray_->showMessage(window_->windowTitle(), line, QSystemTrayIcon::Warning);
}

void TrayPresence::ShuffleTick(bool shuffleIcon, bool minToTray) {
    // Counting stops at 60, so the icon is re-added at most once per start-up or minimize;
    // reaching 60 while the window is not in the tray does nothing.
    if (!shuffleIcon || shuffleTicks_ >= 60) return;
    if (++shuffleTicks_ == 60 && UsesTray(minToTray) && inTray_) {
        tray_->hide();
        tray_->show();
    }
}

void TrayPresence::Hide() { tray_->hide(); }

void TrayPresence::Clicked() {
    // The Trigger some desktops report after a double click lands here and is dropped without
    // starting the timer.
    if (doubleClicked_) {
        doubleClicked_ = false;
        return;
    }
    clickTimer_->start(QApplication::doubleClickInterval());
}

// Some desktops report a click after the double click: it is swallowed for a
// moment instead of waiting for it.
void TrayPresence::DoubleClicked() {
    clickTimer_->stop();
    // A second double click within the interval neither emits again nor extends the time the flag
    // stays set.
    if (doubleClicked_) return;
    doubleClicked_ = true;
    emit RestoreRequested();
    // Clears the flag after one double-click interval even when no trailing click came, so the
    // next single click works again.
    QTimer::singleShot(QApplication::doubleClickInterval(), this, [this] { doubleClicked_ = false; });
}

}  // namespace orvanto
