#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "sound/sound_clip.h"
#include "frontends/sdl/audio_mixer.h"
#include "engine/audio.h"
#include "engine/log.h"

namespace estrellas {

// The desktop's sound output: every sound synthesised at start-up, mixed by our own Mixer into
// SDL's default audio device. Without a device (no sound card, no audio driver) it stays silent
// and says so once in the log; nothing else changes.
class DesktopAudio final : public AudioSink {
 public:
  explicit DesktopAudio(Log& log);
  ~DesktopAudio() override;
  DesktopAudio(const DesktopAudio&) = delete;
  DesktopAudio& operator=(const DesktopAudio&) = delete;

  void play(std::string_view soundId) override;
  // Muting also cuts the sounds that are playing.
  void setMuted(bool muted);
  bool muted() const { return muted_; }
  bool hasDevice() const { return device_ != 0; }
  // Called with each sound that plays (not while muted, with or without a device): the window
  // makes a controller rumble with the sounds that come with a vibration.
  std::function<void(std::string_view)> onPlay;

 private:
  static void fill(void* self, Uint8* stream, int length);

  Log& log_;
  std::map<std::string, SoundClip, std::less<>> bank_;
  std::set<std::string, std::less<>> unknownReported_;
  Mixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystemStarted_ = false;
  bool muted_ = false;
};

}  // namespace estrellas
