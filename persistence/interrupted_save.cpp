#include "persistence/interrupted_save.h"

#include <ctime>

#include "persistence/nrbf_reader.h"
#include "persistence/unreadable_save_file.h"

namespace estrellas {

std::vector<std::string> restoreCompleteTemporary(FileSystem& files, const std::string& path) {
  std::vector<std::string> report;
  try {
    if (files.exists(path)) return report;
    const std::string dir = parentDirectory(path);
    std::vector<std::string> complete;
    for (const std::string& name : files.listDirectory(dir)) {
      if (!FileSystem::isTemporaryNameFor(path, name)) continue;
      const std::string candidate = dir + "/" + name;
      try {
        if (decodeSaveRecord(files.readFile(candidate, kMaxSaveFileBytes)).ok()) complete.push_back(candidate);
      } catch (const FileError&) {
        // Not a whole file that can be read: a leftover like any other.
      }
    }
    if (complete.empty()) return report;
    // Several complete ones come from several interrupted saves; none is thrown away.
    for (std::size_t i = 1; i < complete.size(); ++i) {
      const std::string kept = keepName(files, path, "recovered", std::time(nullptr));
      files.rename(complete[i], kept);
      report.push_back("kept '" + complete[i] + "', a complete save left by an interrupted save, as '" + kept + "'");
    }
    files.rename(complete[0], path);
    files.syncDirectory(dir);
    report.push_back("there was no save file, but '" + complete[0] +
                     "' holds a complete save left by an interrupted save: it is the newest progress and is now '" +
                     path + "'");
  } catch (const FileError& e) {
    report.push_back(std::string("cannot look for a complete save left by an interrupted save: ") + e.what());
  }
  return report;
}

}  // namespace estrellas
