#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/result.h"

namespace estrellas {

// The player's settings, remembered across runs in "<data dir>/settings.txt", one "key=0|1" line
// each: "mute" (sound off), "texto_grande" (large text), "movimiento_reducido" (no animations),
// and "lector_de_voz" (the desktop's voice) once the player has chosen it: without that line the
// voice follows the desktop's screen reader. The file is separate from the save file; lines it
// does not know are kept as they are when it is rewritten.
class Settings {
 public:
  enum class Setting { Mute, LargeText, ReducedMotion };
  static constexpr std::size_t kCount = 3;

  Settings(FileSystem& files, std::string dataDirectory);

  // Reads the file. A missing file means every setting off; an unreadable one too, and then
  // load() returns the reason as its problem, and the file is left as it is: later changes hold
  // for this run only. Temporary files an interrupted write left beside it are removed first;
  // call it only with the data directory's lock held.
  Result<void> load();
  bool get(Setting setting) const { return values_[static_cast<std::size_t>(setting)]; }
  // Changes a setting and writes the file at once (atomically). When the file cannot be written
  // the setting still changes for this run and the call returns the reason as its problem.
  Result<void> set(Setting setting, bool value);

  // The voice as the player last chose it; nothing when they never did.
  std::optional<bool> speech() const { return speech_; }
  Result<void> setSpeech(bool on);

  bool muted() const { return get(Setting::Mute); }
  Result<void> setMuted(bool muted) { return set(Setting::Mute, muted); }
  Result<void> toggle() { return setMuted(!muted()); }

  const std::string& path() const { return path_; }

 private:
  FileSystem& files_;
  std::string path_;
  std::vector<std::string> otherLines_;
  Result<void> write();

  std::array<bool, kCount> values_{};
  std::optional<bool> speech_;
  bool unreadable_ = false;  // the file could not be read: never replace it
};

// The name the frontends knew it by while it held only the sound setting.
using MuteSetting = Settings;

}  // namespace estrellas
