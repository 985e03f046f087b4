#pragma once
#include <functional>

#include "engine/engine.h"
#include "engine/geometry.h"

namespace estrellas {

// The page's input through the html5.h callbacks: touch and mouse on the canvas as the engine's
// one pointer, and keys. Only the first finger down counts until it lifts. Touch callbacks
// consume their events, so the browser sends no mouse events after them and a tap counts once;
// while the page scrolls (a page too narrow for the wide arrangement, see page_fit.h) a finger
// may pan it instead, and a press the page scrolled under ends unclicked.
// Escape (or Backspace) is the back control; M switches the sound on and off.
class PageInput {
 public:
  // Every input reaches the engine through run, which hands it the engine (it changes when the
  // app restarts) and deals with what follows the event; toggleMute runs when M is pressed.
  using Run = std::function<void(const std::function<void(Engine&)>&)>;
  PageInput(Run run, std::function<void()> toggleMute);
  PageInput(const PageInput&) = delete;
  PageInput& operator=(const PageInput&) = delete;

  // Registers the callbacks on the canvas element with the given CSS selector.
  void install(const char* canvasSelector);

  // The pointer at client coordinates (CSS pixels), placed on the engine's canvas as the page
  // draws it there (scaled to fit the element and centred).
  void press(double clientX, double clientY);
  void release(double clientX, double clientY);
  void cancel();
  void hover(double clientX, double clientY);  // a mouse moved over the canvas
  void leave();                                // and left it
  // The back control of the current screen; false when it has none.
  bool back();
  void toggleMute();

  // Whether the page is taller than the window, so that a finger's drag scrolls it.
  void setPageScrolls(bool scrolls) { pageScrolls_ = scrolls; }
  bool pageScrolls() const { return pageScrolls_; }
  // The page scrolled: a press held meanwhile was a drag of the page, not of a control.
  void scrolled();

  // The page's scroll position when the followed finger came down.
  double touchScroll() const { return touchScroll_; }
  void setTouchScroll(double y) { touchScroll_ = y; }

  int touchId() const { return touchId_; }
  void setTouchId(int id) { touchId_ = id; }
  bool mouseDown() const { return mouseDown_; }
  void setMouseDown(bool down) { mouseDown_ = down; }

 private:
  Run run_;
  std::function<void()> toggleMute_;
  int touchId_ = -1;  // the finger that is the pointer, -1 when none is down
  bool mouseDown_ = false;
  bool pageScrolls_ = false;
  double touchScroll_ = 0;
};

}  // namespace estrellas
