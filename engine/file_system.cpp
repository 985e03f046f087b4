#include "engine/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace estrellas {

namespace {

[[noreturn]] void fail(const std::string& operation, const std::string& path, int code) {
  throw FileError(operation + " '" + path + "': " + std::strerror(code), code);
}

}  // namespace

std::string parentDirectory(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {

// A name no other write has used: the process id and 64 random bits, as 16 hex digits (a clash is
// caught by the exclusive create, which tries another). The bits come from getentropy and are
// written by hand: std::random_device, std::chrono's clocks and snprintf would bring their error
// and formatting machinery into the web build for this one name.
std::string uniqueTemporaryName(const std::string& path) {
  static std::uint64_t count = 0;
  std::uint64_t bits = 0;
  if (::getentropy(&bits, sizeof bits) != 0) {
    // No entropy source: the clock and a count still differ from one name to the next.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    bits = (static_cast<std::uint64_t>(now.tv_sec) << 30) ^ static_cast<std::uint64_t>(now.tv_nsec) ^ (++count << 48);
  }
  std::string name = path + ".tmp-" + std::to_string(::getpid()) + "-";
  for (int shift = 60; shift >= 0; shift -= 4) name += "0123456789abcdef"[(bits >> shift) & 0xF];
  return name;
}

constexpr int kTemporaryNameAttempts = 16;
constexpr int kInterruptedAttempts = 64;

// Runs a step of a write again while a signal interrupts it (EINTR), whichever file system
// reports it; any other failure, or one interrupted step too many, is thrown.
template <class Step>
void againWhileInterrupted(Step step) {
  for (int attempt = 1;; ++attempt) {
    try {
      step();
      return;
    } catch (const FileError& e) {
      if (e.code() != EINTR || attempt == kInterruptedAttempts) throw;
    }
  }
}

// The same error with the temporary file's unique name shortened to "<path>.tmp", so that one
// failure repeated over many saves reads the same each time (and is shown once).
FileError withStableName(const FileError& e, const std::string& tmp, const std::string& path) {
  std::string message = e.what();
  const std::string stable = path + ".tmp";
  for (std::size_t at = 0; (at = message.find(tmp, at)) != std::string::npos; at += stable.size())
    message.replace(at, tmp.size(), stable);
  return FileError(message, e.code());
}

}  // namespace

std::string baseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FileSystem::isTemporaryNameFor(const std::string& path, const std::string& name) {
  const std::string prefix = baseName(path) + ".tmp";
  return name == prefix || (name.size() > prefix.size() + 1 && name.compare(0, prefix.size(), prefix) == 0 &&
                            name[prefix.size()] == '-');
}

std::vector<std::string> removeLeftoverTemporaries(FileSystem& files, const std::string& path) {
  std::vector<std::string> report;
  const std::string dir = parentDirectory(path);
  std::vector<std::string> names;
  try {
    names = files.listDirectory(dir);
  } catch (const FileError& e) {
    if (e.code() != ENOENT) report.push_back(std::string("cannot look for temporary files left over: ") + e.what());
    return report;
  }
  for (const std::string& name : names) {
    if (!FileSystem::isTemporaryNameFor(path, name)) continue;
    const std::string leftover = dir + "/" + name;
    try {
      files.remove(leftover);
      report.push_back("removed '" + leftover + "', left over from an interrupted save");
    } catch (const FileError& e) {
      report.push_back("'" + leftover + "' is left over from an interrupted save but could not be removed (" +
                       e.what() + "); saves use other names, so it is only in the way of nothing");
    }
  }
  return report;
}

void FileSystem::writeAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                 const std::function<void()>& beforeReplace) {
  const std::string dir = parentDirectory(path);
  // Asked for first, even when nothing is written: a data directory moved or deleted since it
  // was opened (another copy of the game at work, say) is reported by every save.
  createDirectories(dir);
  if (alreadyHolds(path, bytes)) return;
  std::string tmp;
  int handle = -1;
  for (int attempt = 1; handle < 0; ++attempt) {
    tmp = uniqueTemporaryName(path);
    try {
      handle = createExclusive(tmp);
    } catch (const FileError& e) {
      if (e.code() != EEXIST || attempt == kTemporaryNameAttempts) throw withStableName(e, tmp, path);
    }
  }
  bool open = true;
  const auto cleanUp = [&] {
    if (open) {
      try {
        closeFile(handle);
      } catch (...) {
      }
    }
    try {
      remove(tmp);
    } catch (...) {
    }
  };
  try {
    writeAll(handle, bytes.data(), bytes.size());
    againWhileInterrupted([&] { syncFile(handle); });
    open = false;
    try {
      closeFile(handle);
    } catch (const FileError& e) {
      // An interrupted close has released the descriptor, and the data is synced.
      if (e.code() != EINTR) throw;
    }
    if (beforeReplace) beforeReplace();
    againWhileInterrupted([&] { rename(tmp, path); });
  } catch (const FileError& e) {
    cleanUp();
    throw withStableName(e, tmp, path);
  } catch (...) {
    cleanUp();
    throw;
  }
  // The new file is complete and in place; a failure here only means its directory entry
  // may not have reached the disk yet, which is still reported.
  againWhileInterrupted([&] { syncDirectory(dir); });
}

// --- PosixFileSystem ---

void PosixFileSystem::anchor(std::string directory, int descriptor) {
  anchorPath_ = std::move(directory);
  anchorFd_ = descriptor;
}

PosixFileSystem::At PosixFileSystem::at(const std::string& path) const {
  if (anchorFd_ >= 0 && path.find('/') != std::string::npos && parentDirectory(path) == anchorPath_)
    return {anchorFd_, baseName(path)};
  return {AT_FDCWD, path};
}

void PosixFileSystem::checkAnchorIsAtItsPath() const {
  struct stat held {}, named {};
  if (::fstat(anchorFd_, &held) != 0) fail("cannot inspect the open directory", anchorPath_, errno);
  const bool deleted = held.st_nlink == 0;
  if (::stat(anchorPath_.c_str(), &named) != 0) {
    const int e = errno;
    if (e != ENOENT && e != ENOTDIR) fail("cannot inspect", anchorPath_, e);
  } else if (named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
    return;
  }
  throw DirectoryMoved("the directory '" + anchorPath_ + "' " +
                           (deleted ? "was deleted" : "is no longer at its path (moved, or the path replaced)") +
                           " after it was opened",
                       deleted);
}

bool PosixFileSystem::exists(const std::string& path) {
  const At where = at(path);
  struct stat st {};
  if (::fstatat(where.directory, where.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  fail("cannot inspect", path, errno);
}

namespace {
// What a stat result is, for messages: "a directory", "a named pipe (FIFO)", ...
const char* kindOf(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file of any known kind";
}

[[noreturn]] void notRegular(const std::string& path, mode_t mode) {
  throw NotARegularFile("cannot read '" + path + "': it is " + kindOf(mode) + ", not a regular file",
                        S_ISDIR(mode) ? EISDIR : EINVAL);
}

// Runs a system call again while it is interrupted by a signal; returns its result.
template <class Call>
int uninterrupted(Call call) {
  int rc;
  do {
    rc = call();
  } while (rc != 0 && errno == EINTR);
  return rc;
}
}  // namespace

std::vector<std::uint8_t> PosixFileSystem::readFile(const std::string& path, std::size_t limit) {
  const At where = at(path);
  // Looked at before it is opened, so that a device or a pipe is never opened at all.
  struct stat before {};
  if (::fstatat(where.directory, where.name.c_str(), &before, 0) == 0 && !S_ISREG(before.st_mode))
    notRegular(path, before.st_mode);
  // A link is followed: a player who keeps the save file elsewhere and links to it gets the
  // progress back. Writes never follow one (the atomic rename replaces the link itself).
  // Non-blocking so that a pipe in its place is refused below instead of waiting for a writer;
  // reads of a regular file are not affected.
  const int fd = ::openat(where.directory, where.name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) fail("cannot open", path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    fail("cannot inspect", path, e);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    notRegular(path, st.st_mode);
  }
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    ::close(fd);
    throw FileTooLarge("file too large '" + path + "': " + std::to_string(st.st_size) + " bytes, limit " +
                        std::to_string(limit),
                    EFBIG);
  }
  std::vector<std::uint8_t> data(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      fail("cannot read", path, e);
    }
    if (n == 0) break;  // the file shrank while we read it
    got += static_cast<std::size_t>(n);
  }
  data.resize(got);
  ::close(fd);
  return data;
}

// Only a regular file of the same size is read and compared; anything else (a link, a missing
// file, one that cannot be looked at or read) is written as usual.
bool PosixFileSystem::alreadyHolds(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const At where = at(path);
  struct stat st {};
  if (::fstatat(where.directory, where.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != bytes.size()) return false;
  try {
    return readFile(path, bytes.size()) == bytes;
  } catch (const FileError&) {
    return false;
  }
}

void PosixFileSystem::rename(const std::string& from, const std::string& to) {
  const At source = at(from), target = at(to);
  if (uninterrupted([&] {
        return ::renameat(source.directory, source.name.c_str(), target.directory, target.name.c_str());
      }) != 0)
    fail("cannot rename to '" + to + "'", from, errno);
}

void PosixFileSystem::link(const std::string& existing, const std::string& newPath) {
  const At source = at(existing), target = at(newPath);
  if (::linkat(source.directory, source.name.c_str(), target.directory, target.name.c_str(), 0) != 0)
    fail("cannot link to '" + newPath + "'", existing, errno);
}

void PosixFileSystem::remove(const std::string& path) {
  const At where = at(path);
  if (::unlinkat(where.directory, where.name.c_str(), 0) != 0 && errno != ENOENT) fail("cannot remove", path, errno);
}

std::vector<std::string> PosixFileSystem::listDirectory(const std::string& dir) {
  const int fd = isAnchor(dir) ? ::openat(anchorFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                               : ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail("cannot list", dir, errno);
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    const int e = errno;
    ::close(fd);
    fail("cannot list", dir, e);
  }
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(d)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const int e = errno;
  ::closedir(d);
  if (e != 0) fail("cannot list", dir, e);
  return names;
}

void PosixFileSystem::createDirectories(const std::string& dir) {
  if (dir.empty()) return;
  if (isAnchor(dir)) {
    checkAnchorIsAtItsPath();
    return;
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) fail("not a directory", dir, ENOTDIR);
    return;
  }
  const std::string parent = parentDirectory(dir);
  if (parent != dir && parent != "." && parent != "/") createDirectories(parent);
  if (::mkdir(dir.c_str(), 0700) != 0) {
    if (errno == EEXIST) return;
    fail("cannot create directory", dir, errno);
  }
  // A new directory reaches the disk only when its parent's entry does.
  syncDirectory(parent);
}

int PosixFileSystem::createExclusive(const std::string& path) {
  const At where = at(path);
  const int fd =
      ::openat(where.directory, where.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) fail("cannot create", path, errno);
  return fd;
}

void PosixFileSystem::writeAll(int handle, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(handle, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot write", "fd " + std::to_string(handle), errno);
    done += static_cast<std::size_t>(n);
  }
}

void PosixFileSystem::syncFile(int handle) {
  if (uninterrupted([&] { return ::fsync(handle); }) != 0) fail("cannot sync", "fd " + std::to_string(handle), errno);
}

void PosixFileSystem::closeFile(int handle) {
  // Linux releases the descriptor even when close is interrupted: closing it again could close
  // another file, and the data was synced before.
  if (::close(handle) != 0 && errno != EINTR) fail("cannot close", "fd " + std::to_string(handle), errno);
}

void PosixFileSystem::syncDirectory(const std::string& dir) {
  const bool anchored = isAnchor(dir);
  const int fd = anchored ? anchorFd_ : ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail("cannot open directory", dir, errno);
  const int rc = uninterrupted([&] { return ::fsync(fd); });
  const int e = errno;
  if (!anchored) ::close(fd);
  // Some file systems cannot sync a directory; that is not a lost save.
  if (rc != 0 && e != EINVAL && e != EROFS) fail("cannot sync directory", dir, e);
}

}  // namespace estrellas
