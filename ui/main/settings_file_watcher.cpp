/*
 * Turns file system events about one settings file into a Changed signal, sent only when the
 * file's stat identity differs from the one last seen. Every fileChanged or directoryChanged event
 * restarts a single single-shot timer, so Look runs once after the events stop. Look first watches
 * the folder and the file again, then compares identities.
 */
#include "ui/main/settings_file_watcher.h"

#include <sys/stat.h>

#include <QFileInfo>

namespace orvanto {

SettingsFileWatcher::SettingsFileWatcher(std::string path, QObject* parent)
    : QObject(parent), path_(std::move(path)), seen_(IdentityOf(path_)) {
    setObjectName(QStringLiteral("SettingsFileWatcher"));
    calm_.setSingleShot(true);
    calm_.setInterval(kSettingsFileCalmMs);
    connect(&calm_, &QTimer::timeout, this, &SettingsFileWatcher::Look);
    // start() restarts a timer that is already running, so a burst of events ends in a single
    // Look.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &calm_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &calm_, qOverload<>(&QTimer::start));
    Watch();
}

SettingsFileWatcher::Identity SettingsFileWatcher::IdentityOf(const std::string& path) {
    struct stat info {};
    // No file gives the empty identity, so a file appearing or vanishing differs from the one
    // seen.
    if (::stat(path.c_str(), &info) != 0) return {};
    return {static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
            static_cast<long long>(info.st_ctim.tv_sec), static_cast<long long>(info.st_ctim.tv_nsec)};
}

void SettingsFileWatcher::Watch() {
    const QString file = QString::fromStdString(path_);
    const QString folder = QFileInfo(file).absolutePath();
    if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
    if (!watcher_.files().contains(file) && QFileInfo::exists(file)) watcher_.addPath(file);
}

void SettingsFileWatcher::Look() {
    Watch();
    const Identity now = IdentityOf(path_);
    if (now == seen_) return;
    seen_ = now;
    emit Changed();
}

}  // namespace orvanto
