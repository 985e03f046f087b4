#pragma once

namespace estrellas {

// Process-wide voice setting (Runtime state): whether the frontend speaks the screen (the desktop
// window, through the speech server), which the main menu's Lector de voz control flips. Only a
// frontend with a voice offers it (the browser leaves it to the page's accessible copy and the
// player's own screen reader): the control shows only while `offered` is set.
struct SpeechSettings {
  bool offered = false;
  bool on = false;
};

}  // namespace estrellas
