#pragma once
#include <string>

#include "engine/engine.h"
#include "frontends/shared/screen_description.h"

namespace estrellas {

// Where spoken words go (speech-dispatcher on the desktop; a recording in tests).
class SpeechSink {
 public:
  virtual ~SpeechSink() = default;
  // Queued after what is being said.
  virtual void say(const std::string& text) = 0;
  // Whatever is being said, and what is queued, stops.
  virtual void stop() = 0;
};

// The screen said aloud, from the same description and announcements as the web page's
// accessible copy: on a new screen, its announcements and then its focused control, or (with
// nothing to announce) the whole screen in reading order; when only the focus moves, the focused
// control; an announcement on the screen as it comes. Each new screen or focus interrupts what
// was being said, and so does any key (interrupt()).
class ScreenVoice {
 public:
  // After a frame; the screen is looked at a few times a second.
  void update(Engine& engine, SpeechSink& voice);
  // A key or a button: what is being said stops, and the screen is looked at on the next frame.
  void interrupt(SpeechSink& voice);

  static constexpr int kFramesBetweenLooks = 6;

 private:
  ScreenDescription shown_;
  Announcer announcer_;
  std::string focusSaid_;
  int frames_ = 0;
  bool started_ = false;
};

}  // namespace estrellas
