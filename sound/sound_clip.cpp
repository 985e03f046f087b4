#include "sound/sound_clip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace estrellas {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kRate = static_cast<float>(kSoundSampleRate);
constexpr float kPeak = 0.8f;  // leaves headroom for several voices at once

// Each clip's length in seconds, in the order of kSoundIds.
constexpr std::array<float, kSoundIds.size()> kSoundSeconds = {0.55f, 0.42f, 0.045f, 0.85f, 0.5f, 0.09f, 1.1f};

std::size_t samplesFor(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

// The silent clip of sound `id`, at its length.
std::vector<float> silence(std::string_view id) { return std::vector<float>(soundSampleCount(id), 0.0f); }

float timeOf(std::size_t i) { return static_cast<float>(i) / kRate; }

// Fades in over attack seconds and out over the last release seconds, so no clip starts or ends
// with a jump (which would be heard as a click).
void applyEdges(std::vector<float>& s, float attack, float release) {
  const std::size_t n = s.size();
  const auto a = static_cast<std::size_t>(attack * kRate);
  const auto r = static_cast<std::size_t>(release * kRate);
  for (std::size_t i = 0; i < n && i < a; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(a);
  for (std::size_t i = 0; i < n && i < r; ++i) s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(r);
}

void normalise(std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  if (peak <= 0) return;
  const float k = kPeak / peak;
  for (float& v : s) v *= k;
}

float rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Scales s so that its RMS level is `level` (a buzz normalised by its peak sounds far louder
// than a chime with the same peak).
void toRms(std::vector<float>& s, float level) {
  const float now = rms(s);
  if (now <= 0) return;
  const float k = level / now;
  for (float& v : s) v *= k;
}

// A bell-like note: a sine with two softer overtones and an exponential decay, added at start.
void addNote(std::vector<float>& s, float start, float frequency, float decay, float level) {
  const auto first = static_cast<std::size_t>(start * kRate);
  for (std::size_t i = first; i < s.size(); ++i) {
    const float t = timeOf(i - first);
    const float env = std::exp(-t * decay);
    const float ph = kTwoPi * frequency * t;
    s[i] += level * env * (std::sin(ph) + 0.3f * std::sin(2 * ph) + 0.12f * std::sin(3 * ph));
  }
}

// Deterministic white noise in [-1, 1] (a 32-bit linear congruential generator).
class Noise {
 public:
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_ = 0x2545F491u;
};

SoundClip correcto() {
  auto s = silence("correcto");
  addNote(s, 0.0f, 880.0f, 7.0f, 0.7f);     // A5
  addNote(s, 0.09f, 1318.5f, 6.0f, 0.8f);   // E6
  applyEdges(s, 0.002f, 0.03f);
  normalise(s);
  return {s};
}

// The chime's loudness (RMS), which the buzz and the hint's notes are set against; synthesised
// once, the first time one of them is.
float chimeLevel() {
  static const float level = rms(correcto().samples);
  return level;
}

SoundClip incorrecto() {
  auto s = silence("incorrecto");
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    const float f = 130.0f - 25.0f * t;  // slowly sagging pitch
    const float ph = kTwoPi * f * t;
    // A soft square wave: odd harmonics only, band-limited so it buzzes without hiss.
    float v = 0;
    for (int k = 1; k <= 9; k += 2) v += std::sin(static_cast<float>(k) * ph) / static_cast<float>(k);
    // Dying away from the start, like the chime: as clear at its onset, less heavy in all.
    s[i] = v * std::exp(-t * 5.0f) * (t < 0.3f ? 1.0f : 1.0f - (t - 0.3f) / 0.12f);
  }
  applyEdges(s, 0.008f, 0.02f);
  // A wrong answer is told as clearly as a right one, never louder: 1 dB under the chime.
  toRms(s, chimeLevel() * 0.891f);
  return {s};
}

SoundClip boton() {
  auto s = silence("boton");
  Noise noise;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    const float tick = t < 0.003f ? noise.next() * (1.0f - t / 0.003f) : 0.0f;
    s[i] = 0.5f * tick + std::exp(-t * 120.0f) * std::sin(kTwoPi * 1900.0f * t);
  }
  applyEdges(s, 0.0005f, 0.005f);
  normalise(s);
  return {s};
}

SoundClip premio() {
  auto s = silence("premio");
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C5 E5 G5 C6
  for (int k = 0; k < 4; ++k) addNote(s, 0.09f * static_cast<float>(k), notes[k], 5.0f, k == 3 ? 0.9f : 0.6f);
  applyEdges(s, 0.002f, 0.05f);
  normalise(s);
  return {s};
}

// The hint's answer shown: two soft, low notes rising a fourth, unlike the reward's arpeggio.
SoundClip pista() {
  auto s = silence("pista");
  addNote(s, 0.0f, 587.33f, 9.0f, 0.6f);   // D5
  addNote(s, 0.11f, 783.99f, 8.0f, 0.7f);  // G5
  applyEdges(s, 0.002f, 0.04f);
  normalise(s);
  toRms(s, chimeLevel() * 0.8f);
  return {s};
}

SoundClip toque() {
  constexpr float kToqueLowHz = 250.0f;  // where the sweep ends
  auto s = silence("toque");
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    const float f = kToqueLowHz + 450.0f * std::exp(-t * 45.0f);  // quick downward sweep
    phase += kTwoPi * f / kRate;
    s[i] = std::exp(-t * 40.0f) * std::sin(phase);
  }
  applyEdges(s, 0.001f, 0.01f);
  normalise(s);
  return {s};
}

SoundClip explosion() {
  auto s = silence("explosion");
  Noise noise;
  float low = 0;
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeOf(i);
    // Noise through a one-pole low-pass whose cutoff falls: a bright crack that turns to rumble.
    const float cutoff = 0.5f * std::exp(-t * 3.0f) + 0.02f;
    low += cutoff * (noise.next() - low);
    phase += kTwoPi * (70.0f - 30.0f * t) / kRate;
    const float thump = std::exp(-t * 6.0f) * std::sin(phase);
    s[i] = std::exp(-t * 3.5f) * (1.6f * low + 0.6f * thump);
  }
  applyEdges(s, 0.002f, 0.1f);
  normalise(s);
  return {s};
}

}  // namespace

std::size_t soundSampleCount(std::string_view id) {
  for (std::size_t i = 0; i < kSoundIds.size(); ++i)
    if (kSoundIds[i] == id) return samplesFor(kSoundSeconds[i]);
  return 0;
}

SoundClip synthesiseSound(std::string_view id) {
  if (id == "correcto") return correcto();
  if (id == "incorrecto") return incorrecto();
  if (id == "boton") return boton();
  if (id == "premio") return premio();
  if (id == "pista") return pista();
  if (id == "toque") return toque();
  if (id == "explosion") return explosion();
  return {};
}

int vibrationMilliseconds(std::string_view id) { return id == "incorrecto" ? 60 : 0; }

}  // namespace estrellas
