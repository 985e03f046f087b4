#include "frontends/web/game_sounds.h"

#include "sound/sound_clip.h"

namespace estrellas {

void loadGameSounds(WebAudio& audio) {
  for (const std::string_view id : kSoundIds) {
    const SoundClip clip = synthesiseSound(id);
    audio.addClip(id, clip.samples.data(), clip.samples.size(), kSoundSampleRate, vibrationMilliseconds(id));
  }
}

}  // namespace estrellas
