#pragma once
#include <string>
#include <vector>

#include "engine/file_system.h"

namespace estrellas {

// A save writes and syncs its temporary file completely before it renames anything, so a
// temporary that holds a whole save record is the newest progress. When there is no save file
// at path (a kill between keeping a file aside and putting the new one in place, on a file
// system without hard links), such a temporary is put in place instead of being removed as a
// leftover; any other complete one is kept under "<path>.recovered-<UTC time>". Call it only
// with the data directory's lock held, before removeLeftoverTemporaries. Returns the log lines.
std::vector<std::string> restoreCompleteTemporary(FileSystem& files, const std::string& path);

}  // namespace estrellas
