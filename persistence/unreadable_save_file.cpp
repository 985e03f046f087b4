#include "persistence/unreadable_save_file.h"

#include <cerrno>

namespace estrellas {

namespace {
constexpr int kMaxKeepNameAttempts = 1000;

std::string utcStamp(std::time_t now) {
  std::tm utc{};
  if (::gmtime_r(&now, &utc) == nullptr) return "00000000T000000Z";
  char stamp[32];
  const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return n == 0 ? std::string("00000000T000000Z") : std::string(stamp, n);
}
}  // namespace

std::string unreadableKeepName(FileSystem& files, const std::string& path, std::time_t now) {
  const std::string base = path + ".unreadable-" + utcStamp(now);
  if (!files.exists(base)) return base;
  for (int counter = 2; counter <= kMaxKeepNameAttempts; ++counter) {
    const std::string candidate = base + "-" + std::to_string(counter);
    if (!files.exists(candidate)) return candidate;
  }
  throw FileError("cannot find a free name to keep the unreadable file '" + path + "' under", EEXIST);
}

std::string keepUnreadableFile(FileSystem& files, const std::string& path, std::time_t now) {
  const std::string kept = unreadableKeepName(files, path, now);
  files.rename(path, kept);
  return kept;
}

}  // namespace estrellas
