#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/result.h"

namespace estrellas {

// Why a data directory could not be locked: another copy of the game holds it, or the directory
// cannot be made, opened or locked.
struct LockProblem : Problem {
  bool heldByAnotherProcess = false;
};

// An exclusive lock on a data directory, held for the life of the object, so that two copies of
// the game never write the same save file. The lock is an advisory lock on the directory itself,
// not on a file in it, so no entry in the directory (deleted, replaced by a link, a directory or
// another file) can let a second copy in; the kernel releases it when the process ends, also
// when it is killed.
class DirectoryLock {
 public:
  // Creates the directory if needed and takes the lock, or says why it cannot.
  static Result<std::unique_ptr<DirectoryLock>, LockProblem> take(const std::string& directory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // The locked directory, open for as long as the lock is held: saves reach it through this
  // descriptor (PosixFileSystem::anchor), wherever the directory is moved to.
  int descriptor() const { return fd_; }


 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}

  int fd_;
};

// A shared lock on a directory and each of its parents, held for the life of the object: while
// it is held no copy of the game can take any of them as its data directory, so a file written
// meanwhile (a headless screenshot) never lands in a running copy's data directory. Refused,
// naming the directory, when a copy of the game holds one of them; a directory that cannot be
// opened is passed over.
class SharedDirectoryHold {
 public:
  static Result<std::unique_ptr<SharedDirectoryHold>> take(const std::string& directory);
  ~SharedDirectoryHold();
  SharedDirectoryHold(const SharedDirectoryHold&) = delete;
  SharedDirectoryHold& operator=(const SharedDirectoryHold&) = delete;

 private:
  SharedDirectoryHold() = default;
  std::vector<int> fds_;
};

}  // namespace estrellas
