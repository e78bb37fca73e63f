// SettingsFileWatcher: notices a change of the settings file made by another
// process (orvanto-cli, a script, a sync). Every writer writes a new file and
// renames it into place, which ends a watch on the old file, so the folder is
// watched as well and the file is watched again after each change. What
// counts as a change is a new identity of the file (inode, size, time of last
// change); other files of the folder (the lock file, temporary files) pass by.
// A burst of events is told once, after a short calm.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <string>
#include <tuple>

namespace orvanto {

inline constexpr int kSettingsFileCalmMs = 150;

class SettingsFileWatcher : public QObject {
    Q_OBJECT
public:
    explicit SettingsFileWatcher(std::string path, QObject* parent = nullptr);

    // What tells one version of the file from the next: inode, size and the
    // time of its last change (all zero for no file).
    using Identity = std::tuple<unsigned long long, long long, long long, long long>;
    static Identity IdentityOf(const std::string& path);

signals:
    // The file is not what it was when last looked at.
    void Changed();

private:
    void Watch();
    void Look();

    std::string path_;
    QFileSystemWatcher watcher_;
    QTimer calm_;
    Identity seen_;
};

}  // namespace orvanto
