// Queries for tests driving the page (Module.debug in shell/page/debug.js): where an object is,
// whether it is active, what a label says. They change nothing in the game, but for the two at
// the end: the frames paused, and the web addresses the game links to.
#include <emscripten.h>

#include <string>

#include "frontends/web/web_game.h"
#include "screens/game_scene.h"
#include "engine/button.h"
#include "engine/text.h"

namespace {

float rectOut[6];
std::string textOut;

estrellas::Object* named(const char* name) {
  estrellas::WebGame* game = estrellas::pageGame();
  if (game == nullptr || !game->started() || name == nullptr) return nullptr;
  return game->app().engine().find(name);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE float* estrellas_debug_rect_buffer() { return rectOut; }

// 0 when there is no such object; else 1 | 2 (active itself) | 4 (active in the hierarchy),
// with its rectangle on the reference canvas and the canvas's size in the rect buffer.
EMSCRIPTEN_KEEPALIVE int estrellas_debug_object(const char* name) {
  estrellas::Object* object = named(name);
  if (object == nullptr) return 0;
  const estrellas::Rect r = object->engine().rectOf(*object);
  rectOut[0] = r.x;
  rectOut[1] = r.y;
  rectOut[2] = r.w;
  rectOut[3] = r.h;
  rectOut[4] = object->engine().canvas().size.x;
  rectOut[5] = object->engine().canvas().size.y;
  return 1 | (object->activeSelf() ? 2 : 0) | (object->activeInHierarchy() ? 4 : 0);
}

// The text of the object's label, or null when it has none.
EMSCRIPTEN_KEEPALIVE const char* estrellas_debug_text(const char* name) {
  estrellas::Object* object = named(name);
  const estrellas::Text* text = object != nullptr ? object->get<estrellas::Text>() : nullptr;
  if (text == nullptr) return nullptr;
  textOut = text->text;
  return textOut.c_str();
}

// The name of the object a press at (x, y) on the reference canvas would reach, or null.
EMSCRIPTEN_KEEPALIVE const char* estrellas_debug_hit(float x, float y) {
  estrellas::WebGame* game = estrellas::pageGame();
  if (game == nullptr || !game->started()) return nullptr;
  const estrellas::Object* object = game->app().engine().hitTest({x, y});
  if (object == nullptr) return nullptr;
  textOut = object->name();
  return textOut.c_str();
}

// 1 when a press at the centre of the object reaches it (or something inside it), 0 when
// something above it takes the press or it is not on screen.
EMSCRIPTEN_KEEPALIVE int estrellas_debug_reaches(const char* name) {
  estrellas::Object* object = named(name);
  if (object == nullptr || !object->activeInHierarchy()) return 0;
  const estrellas::Engine& engine = object->engine();
  for (const estrellas::Object* o = engine.hitTest(engine.rectOf(*object).centre()); o != nullptr; o = o->parent())
    if (o == object) return 1;
  return 0;
}

// The names of the controls a player can reach now, one a line, in reading order.
EMSCRIPTEN_KEEPALIVE const char* estrellas_debug_controls() {
  estrellas::WebGame* game = estrellas::pageGame();
  textOut.clear();
  if (game == nullptr || !game->started()) return textOut.c_str();
  for (const estrellas::Button* button : game->app().engine().focus().controls()) textOut += button->object().name() + "\n";
  return textOut.c_str();
}

// The name of the focused control while its ring shows, or null.
EMSCRIPTEN_KEEPALIVE const char* estrellas_debug_focused() {
  estrellas::WebGame* game = estrellas::pageGame();
  if (game == nullptr || !game->started()) return nullptr;
  estrellas::Focus& focus = game->app().engine().focus();
  const estrellas::Button* button = focus.ringShown() ? focus.current() : nullptr;
  if (button == nullptr) return nullptr;
  textOut = button->object().name();
  return textOut.c_str();
}

// The pixel size of the smallest line of text on the page's canvas (device pixels).
EMSCRIPTEN_KEEPALIVE double estrellas_debug_smallest_text() {
  estrellas::WebGame* game = estrellas::pageGame();
  return game != nullptr ? game->smallestTextDrawn() : 0;
}

// Frames run and frames drawn (a frame equal to the one on screen is not drawn again).
EMSCRIPTEN_KEEPALIVE double estrellas_debug_frames_run() {
  estrellas::WebGame* game = estrellas::pageGame();
  return game != nullptr ? static_cast<double>(game->framesRun()) : 0;
}
EMSCRIPTEN_KEEPALIVE int estrellas_debug_frames_drawn() {
  estrellas::WebGame* game = estrellas::pageGame();
  return game != nullptr ? game->framesDrawn() : 0;
}

// 1 while changes wait for (or are in) a copy of the data directory to IndexedDB, 2 while the
// player is being warned that copies fail.
EMSCRIPTEN_KEEPALIVE void estrellas_debug_pause_frames(int pause) {
  estrellas::pauseFrames(pause != 0);
}

EMSCRIPTEN_KEEPALIVE int estrellas_debug_storage_state() {
  estrellas::WebGame* game = estrellas::pageGame();
  if (game == nullptr) return 0;
  return (game->storageUpToDate() ? 0 : 1) | (game->storage().warning() ? 2 : 0);
}

// The game starts again linking to the privacy page and the rating page given as
// "PRIVACY\nRATING" (either may be empty), as a build configured with them would.
EMSCRIPTEN_KEEPALIVE void estrellas_debug_link_to(const char* addresses) {
  estrellas::WebGame* game = estrellas::pageGame();
  if (game == nullptr || !game->started() || addresses == nullptr) return;
  const std::string both = addresses;
  const std::size_t cut = both.find('\n');
  if (cut == std::string::npos) return;
  game->linkTo({both.substr(0, cut), both.substr(cut + 1)});
}

}  // extern "C"
