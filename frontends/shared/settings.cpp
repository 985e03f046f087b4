#include "frontends/shared/settings.h"

#include <string_view>

namespace estrellas {

namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
constexpr std::array<const char*, Settings::kCount> kKeys = {"mute", "texto_grande", "movimiento_reducido"};
constexpr std::string_view kSpeechKey = "lector_de_voz=";

}  // namespace

Settings::Settings(FileSystem& files, std::string dataDirectory)
    : files_(files), path_(std::move(dataDirectory) + "/settings.txt") {}

Result<void> Settings::load() {
  values_ = {};
  speech_.reset();
  unreadable_ = false;
  otherLines_.clear();
  std::vector<std::uint8_t> bytes;
  // What an interrupted write of the settings left behind, as for the save file (the frontend
  // holds the data directory's lock, so no other writer is at work on it).
  removeLeftoverTemporaries(files_, path_);
  try {
    if (!files_.exists(path_)) return {};
    bytes = files_.readFile(path_, kMaxSettingsBytes);
  } catch (const FileError& e) {
    unreadable_ = true;
    return Problem{e.what()};
  }
  std::string line;
  const auto take = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool known = false;
    for (std::size_t i = 0; i < kKeys.size() && !known; ++i) {
      const std::string prefix = std::string(kKeys[i]) + "=";
      if (line.rfind(prefix, 0) != 0) continue;
      values_[i] = line.substr(prefix.size()) == "1";
      known = true;
    }
    if (!known && line.rfind(kSpeechKey, 0) == 0) {
      speech_ = line.substr(kSpeechKey.size()) == "1";
      known = true;
    }
    if (!known && !line.empty()) otherLines_.push_back(line);
    line.clear();
  };
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      take();
    } else {
      line.push_back(static_cast<char>(b));
    }
  }
  take();
  return {};
}

Result<void> Settings::set(Setting setting, bool value) {
  values_[static_cast<std::size_t>(setting)] = value;
  return write();
}

Result<void> Settings::setSpeech(bool on) {
  speech_ = on;
  return write();
}

Result<void> Settings::write() {
  if (unreadable_) {
    return Problem{"'" + path_ + "' could not be read, so it is left as it is; the setting holds for this run only"};
  }
  std::string text;
  for (const auto& l : otherLines_) text += l + "\n";
  for (std::size_t i = 0; i < kKeys.size(); ++i) text += std::string(kKeys[i]) + "=" + (values_[i] ? "1" : "0") + "\n";
  if (speech_) text += std::string(kSpeechKey) + (*speech_ ? "1" : "0") + "\n";
  try {
    files_.createDirectories(parentDirectory(path_));
    files_.writeAtomically(path_, std::vector<std::uint8_t>(text.begin(), text.end()));
  } catch (const FileError& e) {
    return Problem{e.what()};
  }
  return {};
}

}  // namespace estrellas
