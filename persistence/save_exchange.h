#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_system.h"
#include "engine/result.h"
#include "persistence/nrbf_reader.h"
#include "persistence/save_record.h"

namespace estrellas {

// Progress leaves the game as a save file and comes back as one: an export is exactly the bytes
// a save writes, and an import is read by the same reader, with the same limits, as a load.

// The label of the name the save in place is kept under when an import replaces it
// ("datos.dat.before-import-<UTC time>").
inline constexpr std::string_view kBeforeImportLabel = "before-import";

// What a record holds, as the import confirmation tells it.
struct ProgressSummary {
  std::int32_t won = 0;
  std::int32_t lost = 0;
  int achievements = 0;  // flags set
};
ProgressSummary summarize(const ProgressRecord& record);

// The bytes a save writes for record, or why none can be written (a text the reader would refuse,
// a file over the size a load accepts).
Result<std::vector<std::uint8_t>> saveFileBytes(const ProgressRecord& record);

// Decodes bytes offered for import as a load would; the problem names the byte where the
// reader stopped. Bytes over the save file's size limit are refused before decoding.
DecodeResult decodeOfferedSave(const std::vector<std::uint8_t>& bytes);

// Reads a file offered for import with the save file's size limit, then decodes it
// (decodeOfferedSave). A file that cannot be read is refused with the reason.
DecodeResult readOfferedSave(FileSystem& files, const std::string& path);

// Replaces the save file at path with the bytes a save writes for record, through the atomic
// write; once the new file is complete on disk and before it replaces the old one, the entry in
// place (if any) gets a second name (keepAside with label). Returns that name, empty when nothing
// was in place or it already held exactly these bytes (then nothing is written or kept). Throws
// FileError; on failure the file in place is as it was.
std::string replaceSaveKeepingOld(FileSystem& files, const std::string& path, const ProgressRecord& record,
                                  std::string_view label, std::time_t now);

}  // namespace estrellas
