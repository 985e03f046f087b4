#include "frontends/web/synced_file_system.h"

namespace estrellas {

namespace {

// Files of the data directory are a few kilobytes; a larger one is never compared.
constexpr std::size_t kComparedBytes = 64 * 1024;

}  // namespace

bool SyncedFileSystem::sameBytes(const std::string& a, const std::string& b) {
  try {
    if (!target().exists(b)) return false;
    return target().readFile(b, kComparedBytes) == target().readFile(a, kComparedBytes);
  } catch (const FileError&) {
    return false;  // not comparable (too large, say): replaced as usual
  }
}

void SyncedFileSystem::rename(const std::string& from, const std::string& to) {
  if (sameBytes(from, to)) {
    try {
      FileSystemWrapper::remove(from);
    } catch (const FileError&) {
      // What the save meant to keep is kept; the next start clears the leftover temporary.
    }
    return;
  }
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
