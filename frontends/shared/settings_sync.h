#pragma once
#include "engine/log.h"
#include "engine/runtime.h"
#include "frontends/shared/settings.h"

namespace estrellas {

// Keeps the game's process-wide settings (SoundSettings, DisplaySettings, SpeechSettings in the
// Runtime, which the main menu's controls flip) and the settings file in step. Called once a
// frame: a new Runtime takes the remembered values; a change the game made is written to the
// file (a failed write is logged as a warning and the change holds for the run).
//
// The voice starts as the frontend decides (startSpeech: an option, the remembered choice or the
// desktop's screen reader), which is not written: only the player's own change is.
class SettingsSync {
 public:
  explicit SettingsSync(Settings& file) : file_(file) {}

  void startSpeech(bool on) { speech_ = on; }

  // Returns true when the sound setting changed (the frontend then mutes or unmutes its output).
  bool follow(Runtime& runtime, Log& log);

 private:
  Settings& file_;
  const Runtime* synced_ = nullptr;
  bool speech_ = false;  // the voice as the game last had it
};

}  // namespace estrellas
