// SettingsLock: the advisory lock that every read-modify-write of a file of
// the program holds, so that two writers (two windows, the calendar and
// orvanto-cli, a second start) never interleave a write-back and lose each
// other's changes.
//
// The lock is flock(2) on a lock file beside the file ("<file>.lock"). Within
// one process it is reentrant: a writer that holds it may call another that
// takes it again (a whole-section rewrite inside a larger change). A writer
// that cannot have it within the time allowed gets ESettingsBusy, which names
// the file, instead of waiting without end behind a stuck process.
#pragma once

#include <chrono>
#include <string>

#include "core/ini_file.h"

namespace orvanto {

// How long a writer waits for another process to finish its write.
inline constexpr std::chrono::milliseconds kSettingsLockWait{10'000};

// Raised when another process holds the lock longer than the time allowed.
// It is an EIniFileError, so every writer that reports a failed write
// reports this one too, with its own message.
class ESettingsBusy : public EIniFileError {
public:
    ESettingsBusy(const std::string& path, std::chrono::milliseconds waited);
};

// The lock file of a file: its path with ".lock" added.
std::string LockFileName(const std::string& path);

class SettingsLock {
public:
    // Takes the lock of the file at path, waiting at most `wait`. Raises
    // ESettingsBusy after the wait, or EIniFileError when the lock file
    // cannot be created (an unwritable folder, where no write could succeed).
    explicit SettingsLock(const std::string& path, std::chrono::milliseconds wait = kSettingsLockWait);
    ~SettingsLock();

    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    std::string lockPath_;
};

}  // namespace orvanto
