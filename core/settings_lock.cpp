/*
 * Serializes writers of a file across the threads of this process and across processes. A
 * process-wide registry, keyed by the lock file's path, gives each path to one thread at a time
 * and counts how often that thread has taken it again. Only the thread that claims a registry
 * entry opens the lock file and polls flock on it until the deadline. The last release unlocks and
 * closes the file, erases the entry and wakes waiting threads. An entry is claimed before the file
 * is opened, so a failed open or lock must erase it again.
 */
#include "core/settings_lock.h"

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvanto {

namespace {

// How often a waiting writer asks again for a lock another process holds.
constexpr std::chrono::milliseconds kRetryInterval{20};

// The locks this process holds: flock belongs to an open file description,
// so a second open of the lock file by the same process would wait for
// itself. A holder that takes the lock again only counts up.
struct HeldLock {
    // Stays -1 from the moment the entry is claimed until the claiming constructor has opened and
    // locked the file; the destructor unlocks and closes whatever is stored here.
    int fd = -1;
    int depth = 0;
    std::thread::id owner;
};

std::mutex registryMutex;
std::condition_variable lockReleased;
std::map<std::string, HeldLock>& HeldLocks() {
    static std::map<std::string, HeldLock> held;
    return held;
}

std::string WaitedText(std::chrono::milliseconds waited) {
    // Rounds up to whole seconds: 10000 ms gives 10, 1 ms gives 1, 1001 ms gives 2, and 0 ms gives
    // 0, read as "0 seconds".
    const auto seconds = (waited.count() + 999) / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// flock without blocking, asked again until the deadline.
bool LockBefore(int fd, std::chrono::steady_clock::time_point deadline) {
    while (true) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        // Any other errno ends the wait at once, because waiting cannot change it; the caller
        // reports it as busy.
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kRetryInterval);
    }
}

void Forget(const std::string& lockPath) {
    {
        std::lock_guard guard(registryMutex);
        HeldLocks().erase(lockPath);
    }
    // Notified after the registry mutex is released, so a woken waiter can take the mutex straight
    // away.
    lockReleased.notify_all();
}

}  // namespace

ESettingsBusy::ESettingsBusy(const std::string& path, std::chrono::milliseconds waited)
    : EIniFileError(path, "Unable to write to " + path + ": another program has been writing it for " +
                              WaitedText(waited) + ". Please try again in a moment.") {}

std::string LockFileName(const std::string& path) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    if (error) real = std::filesystem::absolute(path, error).lexically_normal();
    return real.string() + ".lock";
}

SettingsLock::SettingsLock(const std::string& path, std::chrono::milliseconds wait)
    : lockPath_(LockFileName(path)) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const std::thread::id me = std::this_thread::get_id();
    {
        std::unique_lock guard(registryMutex);
        while (true) {
            auto held = HeldLocks().find(lockPath_);
            if (held == HeldLocks().end()) break;
            if (held->second.owner == me) {
                ++held->second.depth;
                return;
            }
            // A timeout counts only while the path is still held; a release that lands right at
            // the deadline lets the loop go round and claim it.
            if (lockReleased.wait_until(guard, deadline) == std::cv_status::timeout &&
                HeldLocks().count(lockPath_) != 0) {
                throw ESettingsBusy(path, wait);
            }
        }
        // Claimed with fd -1 before the file is opened, so other threads of this process wait on
        // the condition variable instead of on flock against their own process.
        HeldLocks()[lockPath_] = HeldLock{-1, 1, me};
    }
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Forget(lockPath_);
        throw EIniFileError(path);
    }
    if (!LockBefore(fd, deadline)) {
        ::close(fd);
        Forget(lockPath_);
        throw ESettingsBusy(path, wait);
    }
    std::lock_guard guard(registryMutex);
    HeldLocks()[lockPath_].fd = fd;
}

SettingsLock::~SettingsLock() {
    {
        std::lock_guard guard(registryMutex);
        auto held = HeldLocks().find(lockPath_);
        // Does nothing when the entry is already gone; an inner reentrant release only counts the
        // depth down and keeps the file locked.
        if (held == HeldLocks().end() || --held->second.depth > 0) return;
        ::flock(held->second.fd, LOCK_UN);
        ::close(held->second.fd);
        HeldLocks().erase(held);
    }
    lockReleased.notify_all();
}

}  // namespace orvanto
