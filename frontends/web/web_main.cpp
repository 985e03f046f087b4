// The game in a browser page: made once the page has loaded the fonts and read the saved data
// back from IndexedDB (shell/page/start.js holds main back until then), then run at the display's rate.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "frontends/web/web_game.h"

namespace {

estrellas::WebGame* game = nullptr;

// Where the page writes a text it hands to one of the functions below (zero-terminated).
char textFromPage[1024];

bool framesPaused = false;  // by the browser test (debug_hooks.cpp)

EM_BOOL runFrame(double, void*) {
  if (!framesPaused) game->frame();
  return EM_TRUE;  // and again on the next animation frame
}

}  // namespace

namespace estrellas {
WebGame* pageGame() { return game; }
void pauseFrames(bool pause) { framesPaused = pause; }
// Exporting and importing saves through the page (web_save_exchange.cpp).
void installSaveExchange(App& app);
}  // namespace estrellas

extern "C" {

EMSCRIPTEN_KEEPALIVE char* estrellas_web_text_buffer() { return textFromPage; }
EMSCRIPTEN_KEEPALIVE int estrellas_web_text_capacity() { return static_cast<int>(sizeof textFromPage); }

// The browser's back gesture (or button): returns 1 when the game had a back control for it.
EMSCRIPTEN_KEEPALIVE int estrellas_web_back() { return game != nullptr && game->back() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void estrellas_web_scrolled() {
  if (game != nullptr) game->scrolled();
}

EMSCRIPTEN_KEEPALIVE void estrellas_web_page_hidden() {
  if (game != nullptr) game->pageHidden();
}

EMSCRIPTEN_KEEPALIVE void estrellas_web_storage_tick() {
  if (game != nullptr) game->storageTick();
}

// IndexedDB committed the copy of this ticket (it is read back before it is done).
EMSCRIPTEN_KEEPALIVE void estrellas_web_storage_committed(unsigned ticket) {
  if (game != nullptr) game->storageCopyCommitted(ticket);
}

EMSCRIPTEN_KEEPALIVE void estrellas_web_storage_late() {
  if (game != nullptr) game->storageLateRead();
}

// A copy of the data directory to IndexedDB ended; on failure the text buffer holds the reason.
EMSCRIPTEN_KEEPALIVE void estrellas_web_storage_done(unsigned ticket, int ok) {
  if (game != nullptr) game->storageCopyFinished(ticket, ok != 0, ok != 0 ? std::string() : std::string(textFromPage));
}

}  // extern "C"

int main() {
  game = new estrellas::WebGame();  // lives as long as the page
  estrellas::installSaveExchange(game->app());
  game->start();
  // A frame on each of the page's animation frames, from a bare requestAnimationFrame loop: the
  // main loop of emscripten_set_main_loop would bring 15 KB of JavaScript the game does not use.
  // The module stays alive after main returns.
  emscripten_request_animation_frame_loop(runFrame, nullptr);
  return 0;
}
