#include "frontends/web/page_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <utility>

#include "frontends/shared/canvas_mapping.h"

EM_JS(void, estrellas_canvas_client_rect, (float* out), {
  var r = Module.estrellasCanvas.element.getBoundingClientRect();
  HEAPF32[out >> 2] = r.left;
  HEAPF32[(out >> 2) + 1] = r.top;
  HEAPF32[(out >> 2) + 2] = r.width;
  HEAPF32[(out >> 2) + 3] = r.height;
});

EM_JS(double, estrellas_page_scroll_y, (), { return window.scrollY; });

namespace estrellas {

namespace {

PageInput& input(void* userData) { return *static_cast<PageInput*>(userData); }

// Client coordinates on the engine's canvas, or off it when the element has no size yet.
Vec2 onCanvas(const Engine& engine, double clientX, double clientY) {
  float r[4] = {0, 0, 1, 1};
  estrellas_canvas_client_rect(r);
  if (r[2] <= 0 || r[3] <= 0) return {-1, -1};
  return CanvasMapping::fit({r[2], r[3]}, engine.canvas().size)
      .toCanvas({static_cast<float>(clientX) - r[0], static_cast<float>(clientY) - r[1]});
}

const EmscriptenTouchPoint* changedTouch(const EmscriptenTouchEvent* e, int id) {
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged && (id < 0 || t.identifier == id)) return &t;
  }
  return nullptr;
}

// Whether a finger that was already down is still on the screen (the event lists every touch).
bool stillTouching(const EmscriptenTouchEvent* e, int id) {
  for (int i = 0; i < e->numTouches; ++i)
    if (e->touches[i].identifier == id && !e->touches[i].isChanged) return true;
  return false;
}

EM_BOOL onTouchStart(int, const EmscriptenTouchEvent* e, void* userData) {
  PageInput& in = input(userData);
  // Two fingers are the browser's pinch zoom: the press of the first one ends unclicked.
  if (e->numTouches > 1) {
    if (in.touchId() >= 0) {
      in.setTouchId(-1);
      in.cancel();
    }
    return EM_FALSE;
  }
  // The finger being followed is gone without an end (a system gesture took it): its press ends
  // unclicked, or the game would stop answering touches.
  if (in.touchId() >= 0 && !stillTouching(e, in.touchId())) {
    in.setTouchId(-1);
    in.cancel();
  }
  if (in.touchId() < 0) {
    if (const EmscriptenTouchPoint* t = changedTouch(e, -1)) {
      in.setTouchId(t->identifier);
      in.setTouchScroll(estrellas_page_scroll_y());
      in.press(t->clientX, t->clientY);
    }
  }
  // No mouse events are made up from this touch: consumed here, or at its end when the page
  // may scroll under the finger.
  return in.pageScrolls() ? EM_FALSE : EM_TRUE;
}

EM_BOOL onTouchEnd(int type, const EmscriptenTouchEvent* e, void* userData) {
  PageInput& in = input(userData);
  // A finger that scrolled the page (its press already ended) ends a scroll, which cannot be
  // cancelled; it makes no mouse events either.
  if (in.touchId() < 0) return in.pageScrolls() ? EM_FALSE : EM_TRUE;
  if (const EmscriptenTouchPoint* t = changedTouch(e, in.touchId())) {
    in.setTouchId(-1);
    // The page moved under the finger since it came down (the scroll's own event may come later).
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL || estrellas_page_scroll_y() != in.touchScroll())
      in.cancel();
    else
      in.release(t->clientX, t->clientY);
  }
  return EM_TRUE;
}

EM_BOOL onTouchMove(int, const EmscriptenTouchEvent* e, void* userData) {
  return e->numTouches > 1 || input(userData).pageScrolls() ? EM_FALSE : EM_TRUE;
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* e, void* userData) {
  PageInput& in = input(userData);
  if (e->button != 0 || in.touchId() >= 0) return EM_FALSE;
  // A press still down here lost its release (outside the browser, say): it ends unclicked.
  if (in.mouseDown()) in.cancel();
  in.setMouseDown(true);
  in.press(e->clientX, e->clientY);
  return EM_TRUE;
}

EM_BOOL onMouseUp(int, const EmscriptenMouseEvent* e, void* userData) {
  PageInput& in = input(userData);
  if (e->button != 0 || !in.mouseDown()) return EM_FALSE;
  in.setMouseDown(false);
  in.release(e->clientX, e->clientY);
  return EM_TRUE;
}

// A mouse over the canvas hovers the control under it; leaving the canvas hovers nothing.
EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void* userData) {
  PageInput& in = input(userData);
  if (in.touchId() >= 0) return EM_FALSE;
  in.hover(e->clientX, e->clientY);
  return EM_FALSE;
}

EM_BOOL onMouseLeave(int, const EmscriptenMouseEvent*, void* userData) {
  input(userData).leave();
  return EM_FALSE;
}

// The page lost the focus: whatever is held is let go without a click.
EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* userData) {
  PageInput& in = input(userData);
  if (in.mouseDown() || in.touchId() >= 0) {
    in.setMouseDown(false);
    in.setTouchId(-1);
    in.cancel();
  }
  return EM_FALSE;
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* userData) {
  if (e->repeat || e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
  if (std::strcmp(e->key, "Escape") == 0 || std::strcmp(e->key, "Backspace") == 0) {
    input(userData).back();
    return EM_TRUE;
  }
  if (std::strcmp(e->key, "m") == 0 || std::strcmp(e->key, "M") == 0) {
    input(userData).toggleMute();
    return EM_TRUE;
  }
  return EM_FALSE;
}

}  // namespace

PageInput::PageInput(Run run, std::function<void()> toggleMute)
    : run_(std::move(run)), toggleMute_(std::move(toggleMute)) {}

void PageInput::install(const char* canvasSelector) {
  emscripten_set_touchstart_callback(canvasSelector, this, EM_FALSE, onTouchStart);
  emscripten_set_touchend_callback(canvasSelector, this, EM_FALSE, onTouchEnd);
  emscripten_set_touchcancel_callback(canvasSelector, this, EM_FALSE, onTouchEnd);
  emscripten_set_touchmove_callback(canvasSelector, this, EM_FALSE, onTouchMove);
  emscripten_set_mousedown_callback(canvasSelector, this, EM_FALSE, onMouseDown);
  emscripten_set_mousemove_callback(canvasSelector, this, EM_FALSE, onMouseMove);
  emscripten_set_mouseleave_callback(canvasSelector, this, EM_FALSE, onMouseLeave);
  // Releases count wherever the mouse is, so a press never stays stuck.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouseUp);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKeyDown);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onBlur);
}

void PageInput::press(double x, double y) {
  run_([x, y](Engine& e) { e.pointerDown(onCanvas(e, x, y)); });
}
void PageInput::release(double x, double y) {
  run_([x, y](Engine& e) { e.pointerUp(onCanvas(e, x, y)); });
}
void PageInput::hover(double x, double y) {
  run_([x, y](Engine& e) { e.pointerMove(onCanvas(e, x, y)); });
}
void PageInput::leave() {
  run_([](Engine& e) { e.pointerLeave(); });
}
void PageInput::cancel() {
  run_([](Engine& e) { e.pointerCancel(); });
}
void PageInput::scrolled() {
  if (touchId_ < 0 && !mouseDown_) return;
  touchId_ = -1;
  mouseDown_ = false;
  cancel();
}
void PageInput::toggleMute() {
  run_([this](Engine&) { toggleMute_(); });
}

bool PageInput::back() {
  bool handled = false;
  run_([&handled](Engine& e) { handled = e.back(); });
  return handled;
}

}  // namespace estrellas
