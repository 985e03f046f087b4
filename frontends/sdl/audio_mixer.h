#pragma once
#include <array>
#include <cstddef>

#include "sound/sound_clip.h"

namespace estrellas {

// A small software mixer: a fixed number of voices, each playing one clip from its start.
// Not thread-safe by itself; the audio device wrapper locks the device around every call.
class Mixer {
 public:
  static constexpr int kVoices = 8;

  // Starts clip on a free voice; when every voice is busy, the one that has played longest is
  // replaced. The clip must outlive its playback (the sound bank owns them).
  void play(const SoundClip& clip, float gain = 1.0f);
  void stopAll();
  // Writes frames mono samples to out (overwriting it): the sum of the voices, clamped to [-1, 1].
  void mix(float* out, std::size_t frames);
  int activeVoices() const;

 private:
  struct Voice {
    const SoundClip* clip = nullptr;
    std::size_t position = 0;
    float gain = 1.0f;
  };
  std::array<Voice, kVoices> voices_{};
};

}  // namespace estrellas
