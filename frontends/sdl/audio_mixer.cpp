#include "frontends/sdl/audio_mixer.h"

#include <algorithm>

namespace estrellas {

void Mixer::play(const SoundClip& clip, float gain) {
  if (clip.samples.empty()) return;
  Voice* chosen = nullptr;
  for (Voice& v : voices_) {
    if (v.clip == nullptr) {
      chosen = &v;
      break;
    }
    if (chosen == nullptr || v.position > chosen->position) chosen = &v;
  }
  *chosen = Voice{&clip, 0, gain};
}

void Mixer::stopAll() { voices_.fill(Voice{}); }

void Mixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : voices_) {
    if (v.clip == nullptr) continue;
    const std::vector<float>& s = v.clip->samples;
    const std::size_t n = std::min(frames, s.size() - v.position);
    for (std::size_t i = 0; i < n; ++i) out[i] += v.gain * s[v.position + i];
    v.position += n;
    if (v.position >= s.size()) v = Voice{};
  }
  for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

int Mixer::activeVoices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

}  // namespace estrellas
