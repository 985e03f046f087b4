#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/save_file_exchange.h"

namespace estrellas {

// The player's download folder: what `xdg-user-dir DOWNLOAD` names when that is an existing
// folder, else the home folder ($HOME). Empty when neither is known.
std::string downloadFolder();

// Exported saves go into the download folder, under a name of their own: a second export of the
// same day is "estrellas-AAAA-MM-DD-2.dat" and never replaces the first. The desktop has no file
// chooser: a save comes in dropped on the window or named by --import.
class DesktopSaveExchange final : public SaveFileExchange {
 public:
  explicit DesktopSaveExchange(FileSystem& files) : files_(files) {}
  Result<std::string> deliver(const std::vector<std::uint8_t>& bytes, const std::string& fileName) override;
  bool chooseFile() override { return false; }

 private:
  FileSystem& files_;
};

}  // namespace estrellas
