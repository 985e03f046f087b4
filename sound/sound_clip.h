#pragma once
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace estrellas {

// Every synthesised sound is mono PCM at this rate, samples between -1 and 1.
inline constexpr int kSoundSampleRate = 44100;

struct SoundClip {
  std::vector<float> samples;
};

// The sound ids the scene's AudioSources use.
inline constexpr std::array<std::string_view, 7> kSoundIds = {
    "correcto",    // bright two-note chime
    "incorrecto",  // low buzz
    "boton",       // short click
    "premio",      // rising reward arpeggio
    "pista",       // two soft notes: a hint's answer shown
    "toque",       // tap pop
    "explosion",   // noise burst with a long decay
};

// The number of samples synthesiseSound(id) gives, without synthesising it (0 for an unknown id).
std::size_t soundSampleCount(std::string_view id);

// Synthesises the clip for a sound id (the same samples on every call and platform);
// an empty clip for an id that is not one of kSoundIds.
SoundClip synthesiseSound(std::string_view id);

// How long a phone vibrates with a sound, where it has a vibration motor: a short buzz comes with
// the wrong answer's sound, none with the others. It comes only when the sound plays, so never
// with the sound off.
int vibrationMilliseconds(std::string_view id);

}  // namespace estrellas
