#pragma once
#include "frontends/web/web_audio.h"

namespace estrellas {

// Synthesises the game's sounds once and hands them to the page.
void loadGameSounds(WebAudio& audio);

}  // namespace estrellas
