#include "persistence/save_exchange.h"

#include <cerrno>
#include <stdexcept>

#include "persistence/nrbf_writer.h"
#include "persistence/unreadable_save_file.h"

namespace estrellas {

ProgressSummary summarize(const ProgressRecord& record) {
  ProgressSummary summary;
  summary.won = record.EstrellasGanadas;
  summary.lost = record.EstrellasPerdidas;
  for (const bool flag : record.achievements) summary.achievements += flag ? 1 : 0;
  return summary;
}

Result<std::vector<std::uint8_t>> saveFileBytes(const ProgressRecord& record) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = encodeSaveRecord(record);
  } catch (const std::invalid_argument& e) {
    return Problem{e.what()};
  }
  if (bytes.size() > kMaxSaveFileBytes) {
    return Problem{"the record needs " + std::to_string(bytes.size()) + " bytes, more than the " +
                   std::to_string(kMaxSaveFileBytes) + " a save file may hold"};
  }
  return bytes;
}

DecodeResult decodeOfferedSave(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() > kMaxSaveFileBytes) {
    return Problem{"the file has " + std::to_string(bytes.size()) + " bytes, more than the " +
                   std::to_string(kMaxSaveFileBytes) + " a save file may hold"};
  }
  DecodeResult decoded = decodeSaveRecord(bytes);
  if (!decoded.ok()) {
    return Problem{decoded.problem().message + " at byte " + std::to_string(decoded.problem().offset),
                   decoded.problem().offset};
  }
  return decoded;
}

DecodeResult readOfferedSave(FileSystem& files, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = files.readFile(path, kMaxSaveFileBytes);
  } catch (const FileError& e) {
    return Problem{e.what()};
  }
  return decodeOfferedSave(bytes);
}

std::string replaceSaveKeepingOld(FileSystem& files, const std::string& path, const ProgressRecord& record,
                                  std::string_view label, std::time_t now) {
  Result<std::vector<std::uint8_t>> bytes = saveFileBytes(record);
  if (!bytes.ok()) throw FileError("cannot save the progress to '" + path + "': " + bytes.problem().message, EINVAL);
  std::string kept;
  files.writeAtomically(path, bytes.value(),
                        [&] { kept = keepAside(files, path, std::string(label), now); });
  return kept;
}

}  // namespace estrellas
