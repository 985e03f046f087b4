// What the page's accessibility part (shell/page/mirror.js) hands to the game: the keyboard's
// focus keys, a mirrored button pressed or focused, and the browser's reduced-motion preference.
#include <emscripten.h>

#include <vector>

#include "engine/button.h"
#include "engine/display_settings.h"
#include "engine/focus.h"
#include "engine/runtime.h"
#include "frontends/web/web_game.h"

namespace {

estrellas::WebGame* startedGame() {
  estrellas::WebGame* game = estrellas::pageGame();
  return game != nullptr && game->started() ? game : nullptr;
}

}  // namespace

extern "C" {

// A focus key (the number of an estrellas::Key); 1 when it did something.
EMSCRIPTEN_KEEPALIVE int estrellas_web_key(int code) {
  estrellas::WebGame* game = startedGame();
  if (game == nullptr || code < 0 || code > static_cast<int>(estrellas::Key::Choice4)) return 0;
  bool did = false;
  game->input([&](estrellas::Engine& engine) { did = engine.key(static_cast<estrellas::Key>(code)); });
  return did ? 1 : 0;
}

// A mirrored button activated; 1 when its control could still be pressed.
EMSCRIPTEN_KEEPALIVE int estrellas_web_press(int control) {
  estrellas::WebGame* game = startedGame();
  if (game == nullptr) return 0;
  bool did = false;
  game->input([&](estrellas::Engine& engine) { did = game->mirror().press(engine, control); });
  return did ? 1 : 0;
}

// The page's focus comes to the game from outside it: the ring shows where the game's focus is.
EMSCRIPTEN_KEEPALIVE void estrellas_web_show_focus() {
  if (estrellas::WebGame* game = startedGame())
    game->input([](estrellas::Engine& engine) { engine.focus().showRing(); });
}

// 1 when the game's focus is on its last control (forward) or its first: Tab goes out of the game
// from there instead of round it.
EMSCRIPTEN_KEEPALIVE int estrellas_web_focus_at_end(int forward) {
  estrellas::WebGame* game = startedGame();
  if (game == nullptr) return 0;
  estrellas::Focus& focus = game->app().engine().focus();
  const std::vector<estrellas::Button*> controls = focus.controls();
  const estrellas::Button* now = focus.current();
  if (now == nullptr || controls.empty()) return 0;
  return (forward != 0 ? controls.back() : controls.front()) == now ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void estrellas_web_focus(int control) {
  if (estrellas::WebGame* game = startedGame()) game->mirror().focus(game->app().engine(), control);
}

// The browser asks for reduced motion: the game's setting is turned on (and kept).
EMSCRIPTEN_KEEPALIVE void estrellas_web_reduced_motion() {
  if (estrellas::WebGame* game = startedGame()) game->app().runtime().state<estrellas::DisplaySettings>().reducedMotion = true;
}

}  // extern "C"
