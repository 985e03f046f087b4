#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/directory_lock.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

// flock locks belong to the open file, so a second lock in the same process already conflicts;
// a child process checks the cross-process case the game relies on.
TEST(DirectoryLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  TempDir dir;
  const std::string data = dir.path() + "/new/data";
  {
    const auto first = DirectoryLock::take(data);
    ASSERT_TRUE(first.ok()) << first.problem().message;
    const pid_t child = ::fork();
    if (child == 0) {
      const auto second = DirectoryLock::take(data);
      ::_exit(!second.ok() && second.problem().heldByAnotherProcess ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child copy got the lock";
    const auto sameProcess = DirectoryLock::take(data);
    EXPECT_FALSE(sameProcess.ok());
    EXPECT_NE(sameProcess.problem().message.find("already using"), std::string::npos);
  }
  const auto again = DirectoryLock::take(data);
  EXPECT_TRUE(again.ok()) << again.problem().message;
}

// The lock is on the directory itself: nothing done to the entries in it lets a second copy in
// (a lock file that was deleted, or replaced by a link or a directory, did).
TEST(DirectoryLock, CannotBeDodgedThroughTheEntriesOfTheDirectory) {
  TempDir dir;
  const std::string data = dir.path() + "/data";
  const auto first = DirectoryLock::take(data);
  ASSERT_TRUE(first.ok()) << first.problem().message;
  const auto childGetsTheLock = [&] {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(DirectoryLock::take(data).ok() ? 1 : 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  };
  EXPECT_FALSE(childGetsTheLock());
  for (const std::string& name : PosixFileSystem().listDirectory(data)) ::unlink((data + "/" + name).c_str());
  EXPECT_FALSE(childGetsTheLock());
  ASSERT_EQ(::mkdir((data + "/.lock").c_str(), 0700), 0);
  EXPECT_FALSE(childGetsTheLock());
  ASSERT_EQ(::rmdir((data + "/.lock").c_str()), 0);
  ASSERT_EQ(::symlink("/nowhere", (data + "/.lock").c_str()), 0);
  EXPECT_FALSE(childGetsTheLock());
}

TEST(DirectoryLock, HeldElsewhereSaysWhetherAnotherHolderHasTheDirectory) {
  TempDir dir;
  const std::string data = dir.path() + "/data";
  PosixFileSystem().createDirectories(data);
  EXPECT_FALSE(DirectoryLock::heldElsewhere(data));
  {
    const auto held = DirectoryLock::take(data);
    ASSERT_TRUE(held.ok()) << held.problem().message;
    EXPECT_TRUE(DirectoryLock::heldElsewhere(data));
    EXPECT_FALSE(DirectoryLock::heldElsewhere(dir.path()));
  }
  EXPECT_FALSE(DirectoryLock::heldElsewhere(data));
  // Looking never takes the lock from a copy that starts next.
  EXPECT_TRUE(DirectoryLock::take(data).ok());
  EXPECT_FALSE(DirectoryLock::heldElsewhere(dir.path() + "/missing"));
}

TEST(DirectoryLock, UnusableDirectoryIsAProblemNotACrash) {
  TempDir dir;
  PosixFileSystem().writeAtomically(dir.path() + "/file", {1});
  const auto lock = DirectoryLock::take(dir.path() + "/file/sub");
  EXPECT_FALSE(lock.ok());
  EXPECT_FALSE(lock.problem().heldByAnotherProcess);
  EXPECT_FALSE(lock.problem().message.empty());
}

}  // namespace
}  // namespace estrellas::testing
