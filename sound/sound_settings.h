#pragma once

namespace estrellas {

// Process-wide sound setting (Runtime state): the main menu's sound control flips it and the
// frontend's audio output reads it. A frontend that remembers the setting across runs writes
// its value here when a Runtime starts and watches it for changes.
struct SoundSettings {
  bool muted = false;
};

}  // namespace estrellas
