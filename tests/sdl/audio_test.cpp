#include <gtest/gtest.h>

#include <cmath>

#include "sound/sound_clip.h"
#include "frontends/sdl/audio_mixer.h"

namespace estrellas {
namespace {

TEST(Sounds, EveryIdIsAShortCleanClip) {
  for (std::string_view id : kSoundIds) {
    SCOPED_TRACE(std::string(id));
    const SoundClip clip = synthesiseSound(id);
    ASSERT_GT(clip.samples.size(), static_cast<std::size_t>(kSoundSampleRate / 100));
    EXPECT_LT(clip.samples.size(), static_cast<std::size_t>(2 * kSoundSampleRate));
    float peak = 0;
    for (float s : clip.samples) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);
    // Starts and ends at silence, so it does not click.
    EXPECT_LT(std::fabs(clip.samples.front()), 0.01f);
    EXPECT_LT(std::fabs(clip.samples.back()), 0.01f);
    EXPECT_EQ(clip.samples, synthesiseSound(id).samples);
    // The length known without synthesising (what a spawned sound's lifetime is made of).
    EXPECT_EQ(soundSampleCount(id), clip.samples.size());
  }
  EXPECT_TRUE(synthesiseSound("no-such-sound").samples.empty());
  EXPECT_EQ(soundSampleCount("no-such-sound"), 0u);
}

double rmsDecibels(const SoundClip& clip) {
  double sum = 0;
  for (float s : clip.samples) sum += static_cast<double>(s) * s;
  return 10 * std::log10(sum / static_cast<double>(clip.samples.size()));
}

// A wrong answer is not punished with a louder sound: the buzz is at most as loud as the chime
// (RMS), and not so much quieter that it goes unheard; the hint's sound is no louder either.
TEST(Sounds, WrongIsNoLouderThanRight) {
  const double right = rmsDecibels(synthesiseSound("correcto"));
  const double wrong = rmsDecibels(synthesiseSound("incorrecto"));
  EXPECT_LE(wrong, right);
  EXPECT_GE(wrong, right - 2.0);
  EXPECT_LE(rmsDecibels(synthesiseSound("pista")), right);
  EXPECT_NE(synthesiseSound("pista").samples, synthesiseSound("premio").samples);
}

TEST(Mixer, SumsVoicesClampsAndFreesThemAtTheEnd) {
  const SoundClip loud{std::vector<float>(10, 0.7f)};
  const SoundClip quiet{std::vector<float>(4, -0.2f)};
  Mixer mixer;
  mixer.play(loud);
  mixer.play(loud);
  mixer.play(quiet);
  std::vector<float> out(8, 5.0f);
  mixer.mix(out.data(), out.size());
  EXPECT_FLOAT_EQ(out[0], 1.0f);  // 0.7 + 0.7 - 0.2, clamped
  EXPECT_FLOAT_EQ(out[4], 1.0f);
  EXPECT_EQ(mixer.activeVoices(), 2);
  mixer.mix(out.data(), out.size());
  EXPECT_FLOAT_EQ(out[1], 1.0f);
  EXPECT_FLOAT_EQ(out[2], 0.0f);  // both loud clips ended after 10 samples
  EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST(Mixer, AFullMixerReplacesTheOldestVoice) {
  const SoundClip a{std::vector<float>(100, 0.01f)};
  const SoundClip b{std::vector<float>(100, 0.5f)};
  Mixer mixer;
  for (int i = 0; i < Mixer::kVoices; ++i) {
    mixer.play(a);
    std::vector<float> out(1);
    mixer.mix(out.data(), 1);  // each voice has now played one sample more than the next
  }
  mixer.play(b);
  EXPECT_EQ(mixer.activeVoices(), Mixer::kVoices);
  std::vector<float> out(1);
  mixer.mix(out.data(), 1);
  EXPECT_NEAR(out[0], 0.5f + 0.01f * (Mixer::kVoices - 1), 1e-5);
  mixer.stopAll();
  EXPECT_EQ(mixer.activeVoices(), 0);
}

}  // namespace
}  // namespace estrellas
