#include "engine/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/file_system.h"

namespace estrellas {

namespace {
constexpr int kAttempts = 8;
}  // namespace

Result<std::unique_ptr<DirectoryLock>, LockProblem> DirectoryLock::take(const std::string& directory) {
  const auto failure = [](std::string message, bool busy = false) {
    LockProblem problem;
    problem.message = std::move(message);
    problem.heldByAnotherProcess = busy;
    return problem;
  };
  try {
    PosixFileSystem().createDirectories(directory);
  } catch (const FileError& e) {
    return failure(e.what());
  }
  // The directory may be swapped for another between the open and the lock; the lock counts
  // only when the path still names the directory that was locked.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      return failure("cannot open the data directory '" + directory + "' to lock it: " + std::strerror(errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int e = errno;
      ::close(fd);
      if (e == EWOULDBLOCK) return failure("another copy of the game is already using '" + directory + "'", true);
      return failure("cannot lock the data directory '" + directory + "': " + std::strerror(e));
    }
    struct stat locked {}, named {};
    if (::fstat(fd, &locked) == 0 && ::stat(directory.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino) {
      return std::unique_ptr<DirectoryLock>(new DirectoryLock(fd));
    }
    ::close(fd);
  }
  return failure("cannot lock the data directory '" + directory + "': it keeps being replaced");
}

Result<std::unique_ptr<SharedDirectoryHold>> SharedDirectoryHold::take(const std::string& directory) {
  std::unique_ptr<SharedDirectoryHold> hold(new SharedDirectoryHold());
  for (std::string dir = directory; !dir.empty(); dir = dir == "/" || dir == "." ? "" : parentDirectory(dir)) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
      const int e = errno;
      ::close(fd);
      if (e == EWOULDBLOCK) return Problem{"'" + dir + "' is the data directory of a running copy of the game"};
      continue;  // a file system without locks: nothing can hold it either
    }
    hold->fds_.push_back(fd);
  }
  return hold;
}

SharedDirectoryHold::~SharedDirectoryHold() {
  for (const int fd : fds_) ::close(fd);
}

DirectoryLock::~DirectoryLock() {
  ::close(fd_);
}

}  // namespace estrellas
