#pragma once
#include "engine/engine.h"
#include "frontends/shared/screen_description.h"

namespace estrellas {

// The page's accessible copy of the current screen (shell/page/mirror.js draws it as real
// headings, texts and buttons that sighted players never see), kept up to date after frames:
// rebuilt only when what the screen says changes, the page's focus following the game's
// keyboard focus, and a live region that announces results, hints, achievements and messages.
class AccessibleMirror {
 public:
  // After the first frame, which the copy would make later (it is not needed to see or touch
  // that frame): the copy's place on the page, and the page's wish for reduced motion.
  void prepare();
  // After each later frame; the words are looked at a few times a second, not at every frame.
  void update(Engine& engine);
  // A mirrored button was activated (by a screen reader, say): the same press Enter makes on it
  // as the focused control, if it can still be reached. False when it cannot.
  bool press(Engine& engine, int control);
  // The page's focus moved onto a mirrored button: the game's focus goes there too.
  void focus(Engine& engine, int control);
  // Something the page says in the live region (an error, say).
  static void announce(const std::string& text);

  static constexpr int kFramesBetweenLooks = 6;

 private:
  Object* control(Engine& engine, int index) const;

  ScreenDescription shown_;
  Announcer announcer_;
  int frames_ = 0;
  bool built_ = false;
  int focusShown_ = -1;
};

}  // namespace estrellas
