#include "frontends/web/save_copies.h"

#include <emscripten.h>

#include <ctime>
#include <vector>

#include "persistence/nrbf_reader.h"
#include "persistence/unreadable_save_file.h"

// When the file at path was written (milliseconds, as IDBFS and the reserve keep it); -1 when
// there is none.
EM_JS(double, estrellas_file_written, (const char* path), {
  try {
    var stat = FS.stat(UTF8ToString(path));
    return FS.isFile(stat.mode) ? stat.mtime.getTime() : -1;
  } catch (e) {
    return -1;
  }
});

namespace estrellas {

namespace {

SaveCopy readCopy(FileSystem& files, const std::string& path, std::vector<std::uint8_t>& bytes) {
  SaveCopy copy;
  const double written = estrellas_file_written(path.c_str());
  if (written < 0) return copy;
  copy.present = true;
  copy.writtenMs = written;
  try {
    bytes = files.readFile(path, kMaxSaveFileBytes);
    copy.decodes = decodeSaveRecord(bytes).ok();
  } catch (const FileError&) {
    copy.decodes = false;  // too large, or not readable: no record comes from it
  }
  return copy;
}

}  // namespace

SettledCopies settleSaveCopies(FileSystem& files, FileSystem& staging, Log& log, const std::string& inPlace,
                               const std::string& other, Blind blind) {
  std::vector<std::uint8_t> placed;
  std::vector<std::uint8_t> beside;
  const SaveCopy here = readCopy(files, inPlace, placed);
  const SaveCopy there = readCopy(staging, other, beside);
  if (!there.present) return {};
  SaveCopyChoice choice = chooseSaveCopy(here, there);
  SettledCopies settled;
  const bool otherBlind = blind == Blind::Other && here.present && here.decodes;
  const bool placedBlind = blind == Blind::InPlace && here.present && there.decodes;
  // The blind copy is kept aside below; the other one is used as it is.
  if (otherBlind) choice = SaveCopyChoice{};
  if (placedBlind) choice = SaveCopyChoice{true, false, false};
  settled.told = choice.tell;
  settled.keptBlind = otherBlind || placedBlind;
  try {
    if (otherBlind) {
      const std::string kept = keepName(files, inPlace, "reserve", std::time(nullptr));
      files.writeAtomically(kept, beside);
      log.warning("the copy of the save file in '" + other + "' was made without reading the one in place; it was kept as '" +
                  kept + "'");
    } else if (placedBlind) {
      const std::string kept = keepAside(files, inPlace, "reserve", std::time(nullptr));
      log.warning("the save file in place was made without reading the one in '" + other + "'; it was kept as '" + kept +
                  "'");
    }
    if (choice.second) {
      if (choice.keepLoserAside) {
        const std::string kept = keepAside(files, inPlace, "unreadable", std::time(nullptr));
        log.warning("the save file in place did not decode; it was kept as '" + kept + "' and the copy from '" +
                    other + "' put in its place");
      }
      files.writeAtomically(inPlace, beside);
      settled.replaced = true;
    } else if (choice.keepLoserAside) {
      const std::string kept = keepName(files, inPlace, "unreadable", std::time(nullptr));
      files.writeAtomically(kept, beside);
      log.warning("the copy of the save file in '" + other + "' did not decode; it was kept as '" + kept + "'");
    }
  } catch (const FileError& e) {
    // The copy beside stays where it is: nothing of it is lost while the page is open.
    log.warning(std::string("could not settle the two copies of the save file: ") + e.what());
    return settled;
  }
  try {
    staging.remove(other);
  } catch (const FileError& e) {
    log.warning(std::string("could not remove '") + other + "': " + e.what());
  }
  return settled;
}

}  // namespace estrellas
