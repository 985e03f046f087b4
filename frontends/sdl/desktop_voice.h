#pragma once
#include <string>

#include "engine/log.h"
#include "frontends/shared/screen_voice.h"

namespace estrellas {

// Speech through speech-dispatcher (libspeechd), the speech server the desktop's screen reader
// uses, so the player's voice, rate and output apply; Spanish is asked for. Without a server the
// game is silent, and says so once in the log.
class SpeechDispatcherVoice final : public SpeechSink {
 public:
  explicit SpeechDispatcherVoice(Log& log);
  ~SpeechDispatcherVoice() override;
  SpeechDispatcherVoice(const SpeechDispatcherVoice&) = delete;
  SpeechDispatcherVoice& operator=(const SpeechDispatcherVoice&) = delete;

  bool connected() const { return connection_ != nullptr; }
  void say(const std::string& text) override;
  void stop() override;

 private:
  void* connection_ = nullptr;  // an SPDConnection (libspeechd's header stays in the .cpp)
};

// Whether the desktop says a screen reader runs: the accessibility bus's ScreenReaderEnabled
// property (org.a11y.Status on the session bus). False when it cannot be asked.
bool screenReaderRunning();

}  // namespace estrellas
