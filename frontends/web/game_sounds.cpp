#include "frontends/web/game_sounds.h"

#include "sound/sound_clip.h"

namespace estrellas {

void loadGameSound(WebAudio& audio, std::size_t index) {
  const std::string_view id = kSoundIds[index];
  const SoundClip clip = synthesiseSound(id);
  audio.addClip(id, clip.samples.data(), clip.samples.size(), kSoundSampleRate, vibrationMilliseconds(id));
}

}  // namespace estrellas
