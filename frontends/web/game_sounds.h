#pragma once
#include <cstddef>

#include "frontends/web/web_audio.h"

namespace estrellas {

// Synthesises sound `index` of kSoundIds and hands it to the page.
void loadGameSound(WebAudio& audio, std::size_t index);

}  // namespace estrellas
