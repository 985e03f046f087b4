#include "persistence/unreadable_save_file.h"

#include <cerrno>
#include <vector>

#include "persistence/date_stamp.h"
#include "persistence/nrbf_reader.h"

namespace estrellas {

namespace {
constexpr int kMaxKeepNameAttempts = 1000;

std::string utcStamp(std::time_t now) {
  std::tm utc{};
  if (::gmtime_r(&now, &utc) == nullptr) return "00000000T000000Z";
  return compactUtcStamp(utc);
}

// Errors of link() that mean "not possible here" rather than "something is wrong" (a directory, a
// file system without hard links, the browser's file system).
bool noHardLinkHere(int code) {
  return code == EPERM || code == EXDEV || code == EMLINK || code == ENOTSUP || code == EOPNOTSUPP || code == EISDIR ||
         code == ENOSYS;
}
}  // namespace

std::string keepName(FileSystem& files, const std::string& path, const std::string& label, std::time_t now) {
  const std::string base = path + "." + label + "-" + utcStamp(now);
  if (!files.exists(base)) return base;
  for (int counter = 2; counter <= kMaxKeepNameAttempts; ++counter) {
    const std::string candidate = base + "-" + std::to_string(counter);
    if (!files.exists(candidate)) return candidate;
  }
  throw FileError("cannot find a free name to keep the save file '" + path + "' under", EEXIST);
}

std::string keepAside(FileSystem& files, const std::string& path, const std::string& label, std::time_t now) {
  if (!files.exists(path)) return {};
  const std::string kept = keepName(files, path, label, now);
  try {
    files.link(path, kept);
    return kept;
  } catch (const FileError& e) {
    if (!noHardLinkHere(e.code())) throw;
  }
  // No second name for it here: a file that can be read is copied (written and synced under the
  // kept name), so that path keeps it until the save's rename replaces it and a kill in between
  // leaves it readable. What cannot be read as a file (a directory, say) is moved aside.
  std::vector<std::uint8_t> bytes;
  try {
    bytes = files.readFile(path, kMaxSaveFileBytes);
  } catch (const NotARegularFile&) {
    files.rename(path, kept);
    return kept;
  } catch (const FileTooLarge&) {
    files.rename(path, kept);
    return kept;
  }
  files.writeAtomically(kept, bytes);
  return kept;
}

}  // namespace estrellas
