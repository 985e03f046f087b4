#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace estrellas {

// A failed file operation; the message names the operation, the path and the reason.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }  // errno-style reason, 0 when none applies

 private:
  int code_;
};

// What readFile found at a path when it is not a regular file; the message names the kind.
class NotARegularFile : public FileError {
 public:
  using FileError::FileError;
};

// A regular file over the size limit readFile was given.
class FileTooLarge : public FileError {
 public:
  using FileError::FileError;
};

// The path of an anchored directory (see PosixFileSystem::anchor) no longer leads to the
// directory that was opened: it was moved, deleted, or the path now names another one.
class DirectoryMoved : public FileError {
 public:
  DirectoryMoved(const std::string& what, bool deleted) : FileError(what, ENOENT), deleted_(deleted) {}
  bool deleted() const { return deleted_; }  // the directory itself is gone, not only its path

 private:
  bool deleted_;
};

// The few file operations the game needs. The primitives are virtual so that a wrapper can
// watch or change any one of them; writeAtomically is built from them and is the same everywhere.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Whether anything is at path. Only "no such entry" answers false: any other failure to look
  // (no permission, an I/O error) throws FileError, so that a file that is there but cannot be
  // seen is never taken for a missing one.
  virtual bool exists(const std::string& path) = 0;
  // Reads a whole regular file, through a symbolic link if path is one; throws FileError when it
  // cannot (NotARegularFile, FileTooLarge when it is larger than limit).
  virtual std::vector<std::uint8_t> readFile(const std::string& path, std::size_t limit) = 0;
  // The names in a directory, without "." and "..".
  virtual std::vector<std::string> listDirectory(const std::string& dir) = 0;
  virtual void rename(const std::string& from, const std::string& to) = 0;
  // A second name for the entry at existing (a symbolic link itself, not what it points to).
  virtual void link(const std::string& existing, const std::string& newPath) = 0;
  // Removes the entry at path (never a directory); nothing there is not an error.
  virtual void remove(const std::string& path) = 0;
  virtual void createDirectories(const std::string& dir) = 0;

  // Primitives of the atomic write.
  // Creates a new file; fails with EEXIST when anything, a link among others, is at path.
  virtual int createExclusive(const std::string& path) = 0;
  virtual void writeAll(int handle, const std::uint8_t* data, std::size_t size) = 0;
  virtual void syncFile(int handle) = 0;
  virtual void closeFile(int handle) = 0;
  virtual void syncDirectory(const std::string& dir) = 0;
  // Whether path is known to hold exactly bytes already, so that writeAtomically has nothing to
  // do; false (by default) when not known. A file system where asking is cheaper than the write
  // answers it (the page's and the desktop's, which the game may save to on every frame).
  virtual bool alreadyHolds(const std::string& /*path*/, const std::vector<std::uint8_t>& /*bytes*/) { return false; }

  // Replaces path with bytes so that a crash or a failure at any moment leaves either the old
  // file or the new one. The bytes go to a temporary file of this write's own (a new unique name
  // beside path, created exclusively, so no other writer can touch it), which is synced and
  // renamed over path; then the directory is synced. beforeReplace, when given, runs once the
  // new file is complete on disk, just before the rename; when it throws, path is not replaced.
  // On any failure before the rename the old file is untouched and the temporary file removed.
  // Nothing more is done when alreadyHolds answers true (createDirectories is still asked first).
  void writeAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                       const std::function<void()>& beforeReplace = {});

  // Temporary files of writeAtomically for path are named "<path>.tmp-<unique>"; older builds
  // used "<path>.tmp". Whether name (in path's directory) is one of them.
  static bool isTemporaryNameFor(const std::string& path, const std::string& name);
};

// Removes what interrupted writes of path left behind (by name, see isTemporaryNameFor). Call
// it only while no other writer can be at work on path (with the data directory's lock held).
// Returns one line per entry found, saying whether it was removed.
std::vector<std::string> removeLeftoverTemporaries(FileSystem& files, const std::string& path);

// The directory part of a path ("." when it has none), and the part after the last slash.
std::string parentDirectory(const std::string& path);
std::string baseName(const std::string& path);

// The real file system, through POSIX calls. An interrupted fsync or rename (EINTR) is tried
// again; an interrupted close has released the descriptor (Linux), so it is not a failure.
class PosixFileSystem final : public FileSystem {
 public:
  // From now on the entries directly inside directory are reached through descriptor, an open
  // descriptor of that directory which the caller keeps open for the life of this object (the
  // data directory's lock): reads and writes go to the directory that was opened, wherever it is
  // now. Whenever a write asks for the directory (createDirectories, the first step of
  // writeAtomically) the path must still lead to it; otherwise DirectoryMoved is thrown and
  // nothing is created, so a moved or deleted directory is never made again at the old path.
  void anchor(std::string directory, int descriptor);

  bool exists(const std::string& path) override;
  std::vector<std::uint8_t> readFile(const std::string& path, std::size_t limit) override;
  std::vector<std::string> listDirectory(const std::string& dir) override;
  void rename(const std::string& from, const std::string& to) override;
  void link(const std::string& existing, const std::string& newPath) override;
  void remove(const std::string& path) override;
  void createDirectories(const std::string& dir) override;
  int createExclusive(const std::string& path) override;
  void writeAll(int handle, const std::uint8_t* data, std::size_t size) override;
  void syncFile(int handle) override;
  void closeFile(int handle) override;
  void syncDirectory(const std::string& dir) override;
  // A save of the bytes the file holds writes nothing: the game may save on every frame (while
  // an achievement's announcement waits), and a write syncs the disk each time.
  bool alreadyHolds(const std::string& path, const std::vector<std::uint8_t>& bytes) override;

 private:
  struct At {
    int directory;     // AT_FDCWD, or the anchored directory's descriptor
    std::string name;  // relative to it
  };
  // Where a path is reached: through the anchored directory for its direct entries.
  At at(const std::string& path) const;
  bool isAnchor(const std::string& dir) const { return anchorFd_ >= 0 && dir == anchorPath_; }
  void checkAnchorIsAtItsPath() const;

  std::string anchorPath_;
  int anchorFd_ = -1;
};

// Forwards every operation to another file system; a wrapper overrides only what it changes.
class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem& target) : target_(target) {}
  FileSystem& target() const { return target_; }

  bool exists(const std::string& path) override { return target_.exists(path); }
  std::vector<std::uint8_t> readFile(const std::string& path, std::size_t limit) override {
    return target_.readFile(path, limit);
  }
  std::vector<std::string> listDirectory(const std::string& dir) override { return target_.listDirectory(dir); }
  void rename(const std::string& from, const std::string& to) override { target_.rename(from, to); }
  void link(const std::string& existing, const std::string& newPath) override { target_.link(existing, newPath); }
  void remove(const std::string& path) override { target_.remove(path); }
  void createDirectories(const std::string& dir) override { target_.createDirectories(dir); }
  int createExclusive(const std::string& path) override { return target_.createExclusive(path); }
  void writeAll(int handle, const std::uint8_t* data, std::size_t size) override {
    target_.writeAll(handle, data, size);
  }
  void syncFile(int handle) override { target_.syncFile(handle); }
  void closeFile(int handle) override { target_.closeFile(handle); }
  void syncDirectory(const std::string& dir) override { target_.syncDirectory(dir); }
  bool alreadyHolds(const std::string& path, const std::vector<std::uint8_t>& bytes) override {
    return target_.alreadyHolds(path, bytes);
  }

 private:
  FileSystem& target_;
};

}  // namespace estrellas
