#include "frontends/web/web_audio.h"

#include <emscripten.h>

EM_JS(void, estrellas_audio_add_clip, (const char* id, int idLength, const float* samples, int count, int rate, int vibrate), {
  Module.estrellasAudio.addClip(UTF8ToString(id, idLength), HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate,
                                vibrate);
});

EM_JS(void, estrellas_audio_play, (const char* id, int idLength), {
  Module.estrellasAudio.play(UTF8ToString(id, idLength));
});

EM_JS(void, estrellas_audio_mute, (int muted), { Module.estrellasAudio.setMuted(muted != 0); });

namespace estrellas {

void WebAudio::addClip(std::string_view soundId, const float* samples, std::size_t count, int sampleRate,
                       int vibrationMs) {
  estrellas_audio_add_clip(soundId.data(), static_cast<int>(soundId.size()), samples, static_cast<int>(count),
                           sampleRate, vibrationMs);
}

void WebAudio::play(std::string_view soundId) {
  if (muted_) return;
  estrellas_audio_play(soundId.data(), static_cast<int>(soundId.size()));
}

void WebAudio::setMuted(bool muted) {
  muted_ = muted;
  estrellas_audio_mute(muted ? 1 : 0);
}

}  // namespace estrellas
