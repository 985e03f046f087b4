#include "frontends/web/web_game.h"

#include <emscripten.h>

#include <cmath>
#include <exception>

#include "sound/sound_settings.h"
#include "engine/display_settings.h"
#include "frontends/web/game_sounds.h"
#include "frontends/web/page_messages.h"

EM_JS(void, estrellas_storage_copy, (unsigned ticket), { Module.estrellasStorage.copy(ticket); });
EM_JS(int, estrellas_storage_loaded, (), { return Module.estrellasStorage.loaded ? 1 : 0; });
EM_JS(void, estrellas_page_ready, (), { Module.estrellasPage.ready(); });
EM_JS(void, estrellas_game_ready, (), { Module.estrellasMarkReady(); });
EM_JS(int, estrellas_fonts_ready, (), { return Module.estrellasFontsReady === false ? 0 : 1; });
// The reserve (shell/page/reserve.js): 1 when it took the data directory as it is now.
EM_JS(int, estrellas_reserve_keep, (), { return Module.estrellasReserve.keep() ? 1 : 0; });
EM_JS(void, estrellas_reserve_remember_lost, (), { Module.estrellasReserve.rememberLost(); });
EM_JS(int, estrellas_reserve_had_copy, (), { return Module.estrellasReserve.hadCopy ? 1 : 0; });
EM_JS(int, estrellas_reserve_taken, (), { return Module.estrellasReserve.taken.length; });
EM_JS(int, estrellas_reserve_lost_last_time, (), { return Module.estrellasReserve.lostLastTime ? 1 : 0; });

namespace estrellas {

namespace {

AppOptions webOptions() {
  AppOptions options;
  options.dataDirectory = WebGame::kDataDirectory;
  return options;
}

}  // namespace

WebGame::WebGame()
    : app_(webOptions(), log_, web_, audio_, &files_),
      storage_(log_, StorageSync::Hooks{[](std::uint32_t ticket) { estrellas_storage_copy(ticket); },
                                        [](const std::string& text) { showWarning(text); },
                                        [] { clearWarning(); }, [] { estrellas_reserve_remember_lost(); }}),
      input_([this](const std::function<void(Engine&)>& event) { runEvent(event); }, [this] { toggleMute(); }) {
  clockOrigin_ = emscripten_get_now();
  input_.install("#canvas");
}

Micros WebGame::now() {
  // performance.now() in milliseconds; the engine wants whole microseconds that never go back.
  const auto t = static_cast<Micros>(std::llround((emscripten_get_now() - clockOrigin_) * 1000.0));
  if (t > lastTime_) lastTime_ = t;
  return lastTime_;
}

void WebGame::start() {
  storageEnabled_ = estrellas_storage_loaded() != 0;
  // Without IndexedDB's copy the reserve's is played on, and kept; with neither nothing is
  // written anywhere, so what is stored stays as it was.
  reserveEnabled_ = storageEnabled_ || estrellas_reserve_had_copy() != 0;
  if (!reserveEnabled_)
    showWarning("Este navegador no deja guardar datos: el progreso se perderá al cerrar la página.");
  else if (!storageEnabled_)
    showWarning(StorageSync::kReserveOnly);
  else if (estrellas_reserve_lost_last_time() != 0)
    showWarning("La última vez no se pudo guardar todo tu progreso en este navegador: puede faltar lo último que hiciste.");
  // What the reserve had newer than IndexedDB goes there too.
  if (storageEnabled_ && estrellas_reserve_taken() > 0) storage_.needCopy();
  const Result<void> loaded = settings_.load();
  if (!loaded.ok()) log_.warning("cannot read the settings: " + loaded.problem().message);
  settingsSync_.follow(app_.runtime(), log_);
  audio_.setMuted(settings_.muted());
  app_.start();
  started_ = true;
  afterEvent();
  estrellas_game_ready();
}

bool& WebGame::gameMuted() { return app_.runtime().state<SoundSettings>().muted; }

// The game's sound and display controls change process-wide settings; they are remembered in
// the data directory (settings.txt, as on the desktop), and the sound one applied to the output.
void WebGame::followSettings() {
  if (settingsSync_.follow(app_.runtime(), log_)) audio_.setMuted(settings_.muted());
}

void WebGame::toggleMute() {
  gameMuted() = !gameMuted();
  followSettings();
  showToast(gameMuted() ? "Sonido desactivado" : "Sonido activado");
}

void WebGame::reportEscaped(const char* where, const std::exception& e) {
  // The engine reports errors of the game itself; this is anything that escaped it.
  log_.error(std::string(where) + " failed: " + e.what());
  showToast(std::string("Error: ") + e.what());
}

void WebGame::runEvent(const std::function<void(Engine&)>& event) {
  try {
    event(app_.engine());
    afterEvent();
  } catch (const std::exception& e) {
    reportEscaped("input", e);
  }
}

void WebGame::afterEvent() {
  followSettings();
  keepReserve();
  if (storageEnabled_) storage_.pump(files_.changes(), now());
  for (const std::string& notice : app_.engine().takeNotices()) {
    showToast(notice);
    AccessibleMirror::announce(notice);
  }
}

// Synchronously, inside the event that changed a file: a page closed right after still has it.
void WebGame::keepReserve() {
  if (!reserveEnabled_ || files_.changes() == reserved_) return;
  reserved_ = files_.changes();
  const bool ok = estrellas_reserve_keep() != 0;
  if (storageEnabled_) {
    storage_.reserveWritten(ok);
  } else if (!ok && !reserveFailed_) {
    log_.warning("the reserve copy in the page's storage did not take the latest change");
    showWarning(StorageSync::kNotKept);
  }
  reserveFailed_ = !ok;
}

void WebGame::frame() {
  if (!started_) return;
  if (frames_ == 0) {
    // The sounds are made while the fonts arrive; the first frame waits for the fonts, so that
    // its text is measured and drawn in them. Nothing can be touched before it.
    if (!soundsLoaded_) {
      loadGameSounds(audio_);
      soundsLoaded_ = true;
    }
    if (estrellas_fonts_ready() == 0) return;
  }
  try {
    app_.engine().setCanvas(canvas_.shape());
    app_.engine().frameAt(now());
    afterEvent();
    // A change of screen fades from the old one, unless the player asked for reduced motion.
    if (screens_.changed(app_.engine()) && !app_.runtime().state<DisplaySettings>().reducedMotion)
      canvas_.fadeFromShown();
    canvas_.draw(app_.engine().draw());
    mirror_.update(app_.engine());
  } catch (const std::exception& e) {
    reportEscaped("frame", e);
  }
  if (++frames_ == 1) estrellas_page_ready();
}

bool WebGame::back() { return started_ && input_.back(); }

void WebGame::pageHidden() {
  if (!storageEnabled_) return;
  try {
    storage_.flush(files_.changes(), now());
  } catch (const std::exception& e) {
    reportEscaped("copy to storage", e);
  }
}

void WebGame::storageCopyFinished(std::uint32_t ticket, bool ok, const std::string& error) {
  storage_.finished(ticket, ok, error, now());
  // Changes made while the copy ran get their own copy at once.
  storage_.pump(files_.changes(), now());
}

void WebGame::storageTick() {
  if (started_ && storageEnabled_) storage_.pump(files_.changes(), now());
}

}  // namespace estrellas
