#include "frontends/web/synced_file_system.h"

namespace estrellas {

namespace {

// Files of the data directory are a few kilobytes; a larger one is never compared.
constexpr std::size_t kComparedBytes = 64 * 1024;

}  // namespace

// The file system wrapped compares; a file larger than the data directory's ever are is not.
bool SyncedFileSystem::alreadyHolds(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return bytes.size() <= kComparedBytes && FileSystemWrapper::alreadyHolds(path, bytes);
}

void SyncedFileSystem::rename(const std::string& from, const std::string& to) {
  FileSystemWrapper::rename(from, to);
  if (restamp_ != nullptr) restamp_(to);
  changed();
}

void SyncedFileSystem::link(const std::string& existing, const std::string& newPath) {
  FileSystemWrapper::link(existing, newPath);
  changed();
}

void SyncedFileSystem::remove(const std::string& path) {
  FileSystemWrapper::remove(path);
  changed();
}

void SyncedFileSystem::createDirectories(const std::string& dir) {
  if (target().exists(dir)) return;  // every save asks for its directory
  FileSystemWrapper::createDirectories(dir);
  changed();
}

}  // namespace estrellas
