/*
 * Takes the lock on temporary folders through several InstanceLock objects, some beside a running
 * child process, and checks the state each reports. The constructor tries for the lock and the
 * destructor gives it up, so scopes and reset() decide who holds a folder at each check. A refused
 * object stays usable and can name the holder's process id.
 */
#include "backends/sdl/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/read_only_path.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

using desktop::InstanceLock;

TEST(InstanceLockTest, OneHolderPerFolderNamedByItsProcessId) {
    testing_support::TempFolder folder;
    const auto dataFolder = folder / "pelko";
    {
        InstanceLock first(dataFolder);
        ASSERT_EQ(first.state(), InstanceLock::State::Held);
        // Refused although it is in the same process: the lock belongs to the object, not to the
        // process.
        InstanceLock second(dataFolder);
        EXPECT_EQ(second.state(), InstanceLock::State::HeldElsewhere);
        EXPECT_EQ(second.holder(), getpid());
        InstanceLock elsewhere(folder / "other");
        EXPECT_EQ(elsewhere.state(), InstanceLock::State::Held);
    }
    EXPECT_EQ(InstanceLock(dataFolder).state(), InstanceLock::State::Held)
        << "the lock ends with its holder";
}

// A program the app starts (a browser for a store page) must not keep the folder locked after
// the app has gone.
TEST(InstanceLockTest, ProgramsStartedByTheHolderDoNotInheritTheLock) {
    testing_support::TempFolder folder;
    auto held = std::make_unique<InstanceLock>(folder.path());
    ASSERT_EQ(held->state(), InstanceLock::State::Held);
    pid_t child = 0;
    char sleepProgram[] = "/bin/sleep";
    char seconds[] = "30";
    char* arguments[] = {sleepProgram, seconds, nullptr};
    ASSERT_EQ(posix_spawn(&child, sleepProgram, nullptr, nullptr, arguments, environ), 0);
    // The child sleeps on for 30 seconds, so a lock it had inherited would still be held at the
    // next check.
    held.reset();
    EXPECT_EQ(InstanceLock(folder.path()).state(), InstanceLock::State::Held);
    kill(child, SIGKILL);
    // Collects the killed child, so no zombie is left.
    waitpid(child, nullptr, 0);
}

TEST(InstanceLockTest, AReadOnlyFolderStillLocksWithAnEarlierLockFile) {
    testing_support::TempFolder folder;
    { InstanceLock earlier(folder.path()); }
    // Made read-only after the earlier lock has left its file, since a new one could not be
    // created now.
    testing_support::ReadOnlyPath readOnly(folder.path());
    if (!readOnly.active()) {
        GTEST_SKIP() << "this file system lets this user write anything";
    }
    InstanceLock first(folder.path());
    EXPECT_EQ(first.state(), InstanceLock::State::Held);
    EXPECT_EQ(InstanceLock(folder.path()).state(), InstanceLock::State::HeldElsewhere);
}

}  // namespace
