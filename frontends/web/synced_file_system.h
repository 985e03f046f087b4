#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/file_system.h"

namespace estrellas {

// Wraps the real file system of the page and counts the changes made to it, so the page knows
// when the data directory has to be copied to IndexedDB (IDBFS keeps files in memory until a
// sync). Every replaced file gets a modification time strictly newer than any earlier one (the
// restamp hook), so the sync, which compares times, never mistakes a new save for one it
// already copied. A file replaced by the very bytes it holds is left as it is and counts as no
// change: the game saves every frame while an achievement waits to be seen, and those saves
// need no copy to either store.
class SyncedFileSystem final : public FileSystemWrapper {
 public:
  using Restamp = void (*)(const std::string& path);
  explicit SyncedFileSystem(FileSystem& target, Restamp restamp = nullptr)
      : FileSystemWrapper(target), restamp_(restamp) {}

  // How many changes were made so far; wraps around (compare for inequality only).
  std::uint32_t changes() const { return changes_; }

  void rename(const std::string& from, const std::string& to) override;
  void link(const std::string& existing, const std::string& newPath) override;
  void remove(const std::string& path) override;
  void createDirectories(const std::string& dir) override;
  // A save of the bytes a small file holds is no write at all (no temporary file made and renamed):
  // it costs one read of the file.
  bool alreadyHolds(const std::string& path, const std::vector<std::uint8_t>& bytes) override;

 private:
  void changed() { changes_ = static_cast<std::uint32_t>(changes_ + 1u); }

  Restamp restamp_;
  std::uint32_t changes_ = 0;
};

}  // namespace estrellas
