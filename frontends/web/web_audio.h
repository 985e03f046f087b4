#pragma once
#include <cstddef>
#include <string_view>

#include "engine/audio.h"

namespace estrellas {

// Plays sounds through Web Audio. The page starts audio on the player's first touch, as browsers
// require; a sound played before that, or while muted, is skipped.
class WebAudio final : public AudioSink {
 public:
  // Hands one mono clip (samples from -1 to 1) to the page, which turns it into an AudioBuffer;
  // the phone vibrates for vibrationMs each time it plays (none at 0, or where it cannot).
  void addClip(std::string_view soundId, const float* samples, std::size_t count, int sampleRate, int vibrationMs);
  void play(std::string_view soundId) override;
  // Muting also cuts the sounds that are playing.
  void setMuted(bool muted);
  bool muted() const { return muted_; }

 private:
  bool muted_ = false;
};

}  // namespace estrellas
