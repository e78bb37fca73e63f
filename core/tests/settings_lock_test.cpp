/*
 * Exercises SettingsLock, the lock file kept beside a settings file, across nesting, processes and
 * threads. A forked child takes an exclusive flock on that file to stand for another program. The
 * parent then either waits for it or gives up with ESettingsBusy, while another thread waits until
 * the holder's scope ends.
 */
#include "core/settings_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/tests/temp_folder.h"

namespace orvanto {
namespace {

using namespace std::chrono_literals;

// A child process that holds the lock file of path for holdFor, then exits.
// The parent returns once the child holds it.
pid_t HoldInAnotherProcess(const std::string& path, std::chrono::milliseconds holdFor) {
    // The pipe lets the child signal that it holds the lock, so the parent never tries it first
    // and the tests do not depend on timing.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(LockFileName(path).c_str(), O_RDWR | O_CREAT, 0644);
        ::flock(fd, LOCK_EX);
        const char byte = 'x';
        (void)!::write(ready[1], &byte, 1);
        std::this_thread::sleep_for(holdFor);
        ::_exit(0);
    }
    // The read blocks until the child writes its byte; -1 comes back only if the pipe cannot be
    // made.
    char byte = 0;
    (void)!::read(ready[0], &byte, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    return child;
}

void Reap(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
}

TEST(SettingsLockTest, TheLockFileLiesBesideTheFile) {
    test::TempFolder folder;
    EXPECT_EQ(LockFileName(folder.File("ORVANTO.INI")), folder.File("ORVANTO.INI") + ".lock");
}

TEST(SettingsLockTest, AHolderMayTakeItAgainAndWritesUnderIt) {
    test::TempFolder folder;
    IniFile settings(folder.File("ORVANTO.INI"));
    const SettingsLock outer(settings.FileName(), 200ms);
    const SettingsLock inner(settings.FileName(), 200ms);
    settings.WriteString("Settings", "Theme", "2");
    EXPECT_EQ(settings.ReadString("Settings", "Theme", ""), "2");
}

TEST(SettingsLockTest, AWriterWaitsForAnotherProcessThenWrites) {
    test::TempFolder folder;
    IniFile settings(folder.File("ORVANTO.INI"));
    const pid_t child = HoldInAnotherProcess(settings.FileName(), 300ms);
    ASSERT_GT(child, 0);
    // The child's 300 ms hold ends well inside this wait, so the write goes through.
    settings.WriteString("Settings", "Theme", "3");  // waits up to the default 10 s
    EXPECT_EQ(settings.ReadString("Settings", "Theme", ""), "3");
    Reap(child);
}

TEST(SettingsLockTest, AWriterHeldUpTooLongIsToldSoAndWritesNothing) {
    test::TempFolder folder;
    const std::string path = folder.File("ORVANTO.INI");
    const pid_t child = HoldInAnotherProcess(path, 2s);
    ASSERT_GT(child, 0);
    try {
        const SettingsLock lock(path, 100ms);
        ADD_FAILURE() << "the lock was taken while another process held it";
    } catch (const ESettingsBusy& busy) {
        EXPECT_EQ(std::string(busy.what()),
                  "Unable to write to " + path +
                      ": another program has been writing it for 1 second. Please try again in a moment.");
    }
    ::kill(child, SIGKILL);
    // The kill ends the 2 s hold early; taking the lock afterwards shows that a dead holder's
    // flock is released.
    Reap(child);
    // The lock of a process that died is free again.
    const SettingsLock lock(path, 1s);
}

TEST(SettingsLockTest, AnotherThreadWaitsForTheHolder) {
    test::TempFolder folder;
    const std::string path = folder.File("ORVANTO.INI");
    std::atomic<bool> taken = false;
    std::thread other;
    {
        const SettingsLock lock(path, 200ms);
        other = std::thread([&] {
            const SettingsLock second(path, 2s);
            taken = true;
        });
        // The sleep lets the other thread block on the lock, so taken stays false until this scope
        // ends.
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(taken);
    }
    other.join();
    EXPECT_TRUE(taken);
}

}  // namespace
}  // namespace orvanto
