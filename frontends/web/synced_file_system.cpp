#include "frontends/web/synced_file_system.h"

#include <algorithm>

namespace estrellas {

namespace {

// Files of the data directory are a few kilobytes; a larger one is never compared.
constexpr std::size_t kComparedBytes = 64 * 1024;

}  // namespace

SyncedFileSystem::Written* SyncedFileSystem::written(int handle) {
  for (Written& w : written_)
    if (w.handle == handle && !w.closed) return &w;
  return nullptr;
}

int SyncedFileSystem::createExclusive(const std::string& path) {
  const int handle = FileSystemWrapper::createExclusive(path);
  written_.push_back({handle, path, {}, true, false});
  return handle;
}

void SyncedFileSystem::writeAll(int handle, const std::uint8_t* data, std::size_t size) {
  FileSystemWrapper::writeAll(handle, data, size);
  if (Written* w = written(handle); w != nullptr && w->whole) {
    w->whole = w->bytes.size() + size <= kComparedBytes;
    if (w->whole) w->bytes.insert(w->bytes.end(), data, data + size);
  }
}

void SyncedFileSystem::closeFile(int handle) {
  Written* w = written(handle);
  if (w != nullptr) w->closed = true;  // released even when closing fails
  FileSystemWrapper::closeFile(handle);
}

void SyncedFileSystem::forget(const std::string& path) {
  written_.erase(std::remove_if(written_.begin(), written_.end(), [&](const Written& w) { return w.path == path; }),
                 written_.end());
}

// Whether from is a file written here whose bytes are those already at `to`.
bool SyncedFileSystem::sameBytes(const std::string& from, const std::string& to) {
  const auto w = std::find_if(written_.begin(), written_.end(),
                              [&](const Written& x) { return x.path == from && x.closed && x.whole; });
  if (w == written_.end()) return false;
  try {
    return target().readFile(to, kComparedBytes) == w->bytes;
  } catch (const FileError&) {
    return false;  // none there, or not comparable (too large, say): replaced as usual
  }
}

bool SyncedFileSystem::alreadyHolds(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() > kComparedBytes) return false;
  try {
    return target().readFile(path, kComparedBytes) == bytes;
  } catch (const FileError&) {
    return false;  // none there, or not comparable: written as usual
  }
}

void SyncedFileSystem::rename(const std::string& from, const std::string& to) {
  const bool same = sameBytes(from, to);
  forget(from);
  if (same) {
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
  forget(path);
  FileSystemWrapper::remove(path);
  changed();
}

void SyncedFileSystem::createDirectories(const std::string& dir) {
  if (target().exists(dir)) return;  // every save asks for its directory
  FileSystemWrapper::createDirectories(dir);
  changed();
}

}  // namespace estrellas
