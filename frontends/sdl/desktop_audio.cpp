#include "frontends/sdl/desktop_audio.h"

namespace estrellas {

DesktopAudio::DesktopAudio(Log& log) : log_(log) {
  for (std::string_view id : kSoundIds) bank_.emplace(std::string(id), synthesiseSound(id));

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.warning(std::string("no audio (") + SDL_GetError() + "); the game runs without sound");
    return;
  }
  subsystemStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = kSoundSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &DesktopAudio::fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    log_.warning(std::string("no audio device (") + SDL_GetError() + "); the game runs without sound");
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

DesktopAudio::~DesktopAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DesktopAudio::fill(void* self, Uint8* stream, int length) {
  auto* audio = static_cast<DesktopAudio*>(self);
  audio->mixer_.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
}

void DesktopAudio::play(std::string_view soundId) {
  const auto it = bank_.find(soundId);
  if (it == bank_.end()) {
    if (unknownReported_.insert(std::string(soundId)).second)
      log_.warning("unknown sound '" + std::string(soundId) + "'");
    return;
  }
  if (muted_) return;
  if (onPlay) onPlay(soundId);
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  mixer_.play(it->second);
  SDL_UnlockAudioDevice(device_);
}

void DesktopAudio::setMuted(bool muted) {
  muted_ = muted;
  if (!muted || device_ == 0) return;
  SDL_LockAudioDevice(device_);
  mixer_.stopAll();
  SDL_UnlockAudioDevice(device_);
}

}  // namespace estrellas
