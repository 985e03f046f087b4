#include "frontends/web/accessible_mirror.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/button.h"

EM_JS(void, estrellas_mirror_prepare, (), { Module.estrellasMirror.prepare(); });
EM_JS(void, estrellas_mirror_show, (const char* json), { Module.estrellasMirror.show(UTF8ToString(json)); });
EM_JS(void, estrellas_mirror_focus, (int control), { Module.estrellasMirror.focus(control); });
EM_JS(void, estrellas_mirror_announce, (const char* text), { Module.estrellasMirror.announce(UTF8ToString(text)); });

namespace estrellas {

void AccessibleMirror::prepare() { estrellas_mirror_prepare(); }

void AccessibleMirror::update(Engine& engine) {
  // Right after a press or a key the words are looked at once more on the next frame.
  if (built_ && ++frames_ < kFramesBetweenLooks) return;
  frames_ = 0;
  ScreenDescription now = describeScreen(engine);
  if (!built_ || !now.sameScreen(shown_)) {
    estrellas_mirror_show(screenJson(now).c_str());
    built_ = true;
    focusShown_ = now.focusShown ? now.focused : -1;
  } else if ((now.focusShown ? now.focused : -1) != focusShown_) {
    focusShown_ = now.focusShown ? now.focused : -1;
    estrellas_mirror_focus(focusShown_);
  }
  shown_ = std::move(now);
  for (const std::string& said : announcer_.take(engine)) announce(said);
}

Object* AccessibleMirror::control(Engine& engine, int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= shown_.controls.size()) return nullptr;
  const auto object = shown_.controls[static_cast<std::size_t>(index)].lock();
  if (!object) return nullptr;
  const std::vector<Button*> reachable = engine.focus().controls();
  const bool found = std::any_of(reachable.begin(), reachable.end(), [&](const Button* b) { return &b->object() == object.get(); });
  return found ? object.get() : nullptr;
}

bool AccessibleMirror::press(Engine& engine, int index) {
  Object* object = control(engine, index);
  frames_ = kFramesBetweenLooks;  // what the press changed shows in the mirror at the next frame
  if (object == nullptr) return false;
  // A screen reader's activation is the element's default action, a click on it: pressed as
  // the keyboard presses the focused control, so the focus (and its ring) stays with the game's
  // screen and goes on to what opens, as after Enter.
  engine.focus().focusOn(*object);
  return engine.key(Key::Press);
}

void AccessibleMirror::focus(Engine& engine, int index) {
  if (Object* object = control(engine, index)) engine.focus().focusOn(*object);
}

void AccessibleMirror::announce(const std::string& text) { estrellas_mirror_announce(text.c_str()); }

}  // namespace estrellas
