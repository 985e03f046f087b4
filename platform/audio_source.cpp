#include "platform/audio_source.h"

#include "platform/runtime.h"

namespace estrellas {

void AudioSource::play() { runtime().services().audio->play(sound); }

}  // namespace estrellas
