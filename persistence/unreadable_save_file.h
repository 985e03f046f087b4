#pragma once
#include <ctime>
#include <stdexcept>
#include <string>

#include "engine/file_system.h"

namespace estrellas {

// A save file that exists but could not be loaded (unreadable, too large, not a save stream).
class SaveFileUnreadable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The name a save file is kept under before it is replaced: "<path>.<label>-YYYYMMDDTHHMMSSZ"
// (UTC time now), with "-2", "-3", ... appended while that name is taken.
std::string keepName(FileSystem& files, const std::string& path, const std::string& label, std::time_t now);

// Gives the entry at path a second name (keepName) and returns it; empty when nothing is at
// path. A hard link, so path keeps the entry until the atomic rename of a save replaces it;
// where no hard link can be made (a file system without them) a readable file is copied to the
// kept name (written and synced), and only what cannot be read as a file (a directory) is renamed.
std::string keepAside(FileSystem& files, const std::string& path, const std::string& label, std::time_t now);

}  // namespace estrellas
