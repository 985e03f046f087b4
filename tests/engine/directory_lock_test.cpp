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

// What a headless screenshot holds while it writes: refused inside a locked directory, and while
// it is held no copy can lock the folder or any of its parents.
TEST(SharedDirectoryHold, IsRefusedInsideALockedDirectoryAndKeepsCopiesOut) {
  TempDir dir;
  const std::string data = dir.path() + "/data";
  PosixFileSystem().createDirectories(data + "/below");
  {
    const auto running = DirectoryLock::take(data);
    ASSERT_TRUE(running.ok()) << running.problem().message;
    for (const std::string& inside : {data, data + "/below"}) {
      const auto hold = SharedDirectoryHold::take(inside);
      ASSERT_FALSE(hold.ok()) << inside;
      EXPECT_NE(hold.problem().message.find("'" + data + "' is the data directory of a running copy"), std::string::npos)
          << hold.problem().message;
    }
    EXPECT_TRUE(SharedDirectoryHold::take(dir.path()).ok()) << "a parent of a data directory is not inside it";
  }
  {
    const auto hold = SharedDirectoryHold::take(data + "/below");
    ASSERT_TRUE(hold.ok()) << hold.problem().message;
    for (const std::string& held : {data + "/below", data, dir.path()}) {
      const auto copy = DirectoryLock::take(held);
      EXPECT_FALSE(copy.ok()) << held << " was locked while a write inside it was under way";
    }
  }
  EXPECT_TRUE(DirectoryLock::take(data).ok()) << "the hold is let go with the object";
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
