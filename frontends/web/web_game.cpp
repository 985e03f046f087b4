#include "frontends/web/web_game.h"

#include <emscripten.h>

#include <cmath>
#include <exception>

#include "sound/sound_settings.h"
#include "engine/button.h"
#include "engine/display_settings.h"
#include "frontends/notices.h"
#include "frontends/web/game_sounds.h"
#include "sound/sound_clip.h"
#include "frontends/web/page_messages.h"
#include "frontends/web/save_copies.h"
#include "frontends/web/storage_notices.h"

EM_JS(void, estrellas_storage_copy, (unsigned ticket), { Module.estrellasStorage.copy(ticket); });
// How the read of IndexedDB at start went: 0 read, 1 no answer in time, 2 refused (told at an
// earlier visit), 3 refused for the first time.
EM_JS(int, estrellas_storage_outcome, (), {
  var s = Module.estrellasStorage;
  if (s.outcome === 'read') return 0;
  if (s.outcome === 'slow') return 1;
  return s.refusedBefore ? 2 : 3;
});
EM_JS(void, estrellas_page_ready, (), { Module.estrellasPage.ready(); });
EM_JS(void, estrellas_game_ready, (), { Module.estrellasMarkReady(); });
EM_JS(int, estrellas_fonts_ready, (), { return Module.estrellasFontsReady === false ? 0 : 1; });
// The reserve (shell/page/reserve.js): 1 when it took the data directory as it is now.
EM_JS(int, estrellas_reserve_keep, (), { return Module.estrellasReserve.keep() ? 1 : 0; });
EM_JS(void, estrellas_reserve_remember_lost, (), { Module.estrellasReserve.rememberLost(); });
EM_JS(int, estrellas_reserve_usable, (), { return Module.estrellasReserve.usable() ? 1 : 0; });
EM_JS(int, estrellas_reserve_was_blind, (), { return Module.estrellasReserve.wasBlind ? 1 : 0; });
EM_JS(int, estrellas_reserve_blind, (), { return Module.estrellasReserve.blind ? 1 : 0; });
EM_JS(void, estrellas_reserve_read_indexeddb, (), { Module.estrellasReserve.blind = false; });
EM_JS(int, estrellas_reserve_taken, (), { return Module.estrellasReserve.taken.length; });
EM_JS(int, estrellas_reserve_lost_last_time, (), { return Module.estrellasReserve.lostLastTime ? 1 : 0; });
// The mark of what the last frame drawn showed (the save file's time), and whether the one the
// last visit drew is newer than the save file this one starts from.
EM_JS(void, estrellas_reserve_mark_shown, (), { Module.estrellasReserve.markShown(); });
EM_JS(int, estrellas_reserve_shown_missing, (), { return Module.estrellasReserve.shownMissing() ? 1 : 0; });

// Gives path a modification time later than every one handed out before (milliseconds).
EM_JS(void, estrellas_restamp, (const char* path), {
  var name = UTF8ToString(path);
  var stamp = Math.max(Date.now(), (Module.estrellasLastStamp || 0) + 1);
  Module.estrellasLastStamp = stamp;
  try {
    FS.utime(name, stamp, stamp);
  } catch (e) {
  }
});

namespace estrellas {

void WebGame::restampFile(const std::string& path) { estrellas_restamp(path.c_str()); }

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
  const int outcome = estrellas_storage_outcome();
  const bool read = outcome == 0;
  // Without IndexedDB's copy the reserve's is played on, and kept (IndexedDB gets nothing
  // during the visit, unless it answers after all); with neither store nothing is written
  // anywhere.
  reserveEnabled_ = read || estrellas_reserve_usable() != 0;
  const SettledCopies settled =
      settleSaveCopies(files_, disk_, log_, saveFile(), kReserveSaveFile,
                       read && estrellas_reserve_was_blind() != 0 ? Blind::Other : Blind::Neither);
  if (!read) {
    // A timeout may be a full or slow IndexedDB; a refusal lasts, and is told once.
    using Notice = StorageSync::Notice;
    storage_.startedWithout(!reserveEnabled_ ? Notice()
                            : outcome == 1   ? Notice(storage_notices::kReserveOnly)
                            : outcome == 3   ? Notice(storage_notices::kReserveAlone)
                                             : Notice());
  }
  if (!reserveEnabled_) {
    storage_.note(storage_notices::kNoStore);
  } else if (read && estrellas_reserve_lost_last_time() != 0) {
    storage_.note(storage_notices::kLostLastTime);
  } else if (estrellas_reserve_shown_missing() != 0) {
    // Drawn, but kept by neither store when the browser went: said although nothing was told then.
    storage_.note(storage_notices::kShownMissing);
  }
  if (settled.keptBlind) storage_.note(storage_notices::kBlindKeptAside);
  else if (settled.told) storage_.note(settled.replaced ? storage_notices::kFromReserve : storage_notices::kFromMain);
  // What the reserve had newer than IndexedDB goes there too.
  if (read && (settled.replaced || estrellas_reserve_taken() > 0)) storage_.needCopy();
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
  loadSounds(true);  // a press that comes before the sounds are all made still clicks
  try {
    const std::uint32_t before = files_.changes();
    event(app_.engine());
    afterEvent();
    // What this input saved is on its way to IndexedDB (the reserve took it already): the
    // frames wait for the commit, so the result is not shown before it is kept.
    if (files_.changes() != before && storage_.failuresInARow() == 0 && !storage_.holds(files_.changes()) &&
        storage_.copying())
      holdSince_ = now();
  } catch (const std::exception& e) {
    reportEscaped("input", e);
  }
}

void WebGame::afterEvent() {
  followSettings();
  keepReserve();
  storage_.pump(files_.changes(), now());
  for (const std::string& notice : app_.engine().takeNotices()) {
    if (!standingStripShows(notice)) showToast(notice);
    AccessibleMirror::announce(notice);  // the strip is not in the accessible copy
  }
}

// Synchronously, inside the event that changed a file: a page closed right after still has it.
void WebGame::keepReserve() {
  if (!reserveEnabled_ || files_.changes() == reserved_) return;
  reserved_ = files_.changes();
  storage_.reserveWritten(estrellas_reserve_keep() != 0);
}

void WebGame::frame() {
  if (!started_) return;
  // The first frame waits for the fonts, so that its text is measured and drawn in them; the
  // sounds are made after it, one a frame, since nothing can be touched before it.
  if (frames_ == 0 && estrellas_fonts_ready() == 0) return;
  if (frames_ > 0) loadSounds(false);
  if (holdSince_) {
    if (!storage_.holds(files_.changes()) && storage_.failuresInARow() == 0 && now() - *holdSince_ < kHoldLimit) return;
    holdSince_.reset();
  }
  try {
    app_.engine().setCanvas(canvas_.fitPage());
    input_.setPageScrolls(canvas_.pageScrolls());
    app_.engine().frameAt(now());
    afterEvent();
    // A change of screen fades from the old one, unless the player asked for reduced motion.
    if (screens_.changed(app_.engine()) && !app_.runtime().state<DisplaySettings>().reducedMotion)
      canvas_.fadeFromShown();
    canvas_.draw(app_.engine().draw());
    if (files_.changes() != shown_) {
      shown_ = files_.changes();
      if (reserveEnabled_) estrellas_reserve_mark_shown();
    }
    // The accessible copy is first made on the frame after the first, which it would delay.
    if (frames_ == 0) mirror_.prepare();
    else mirror_.update(app_.engine());
    revealFocus();
    // What the first frame did not need (the question views) is built a little on each frame after
    // it, but not while a change of screen fades or something moves: those frames are kept light.
    if (frames_ > 0 && app_.engine().waitingToBeBuilt() > 0 && !canvas_.fading() && !canvas_.changedLast())
      for (int k = 0; k < Engine::kBuiltLaterPerFrame && app_.engine().buildNextLater(); ++k) {
      }
  } catch (const std::exception& e) {
    reportEscaped("frame", e);
  }
  if (++frames_ == 1) estrellas_page_ready();
}

// With the keys in use, the focused control is kept in sight on a page that scrolls: the page
// moves when the focus moves out of sight, not while the player scrolls it.
void WebGame::revealFocus() {
  Engine& engine = app_.engine();
  Button* focused = engine.focus().ringShown() ? engine.focus().current() : nullptr;
  if (focused == nullptr || !canvas_.pageScrolls()) {
    revealed_.reset();
    return;
  }
  const Rect r = engine.rectOf(focused->object());
  const std::pair<std::string, Rect> now{focused->object().name(), r};
  if (revealed_ && revealed_->first == now.first && revealed_->second.x == r.x && revealed_->second.y == r.y &&
      revealed_->second.w == r.w && revealed_->second.h == r.h)
    return;
  revealed_ = now;
  canvas_.reveal(r, engine.canvas().size);
}

void WebGame::scrolled() { input_.scrolled(); }

void WebGame::loadSounds(bool all) {
  while (soundsLoaded_ < kSoundIds.size()) {
    loadGameSound(audio_, soundsLoaded_++);
    if (!all) return;
  }
}

bool WebGame::back() { return started_ && input_.back(); }

void WebGame::pageHidden() {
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
  if (started_) storage_.pump(files_.changes(), now());
}

void WebGame::linkTo(const WebAddresses& addresses) {
  app_.linkTo(addresses);
  app_.restart();
  afterEvent();
}

std::string WebGame::saveFile() const { return std::string(kDataDirectory) + "/datos.dat"; }

// IndexedDB answered after the game started from the reserve: its save file is compared with the
// one in play, which it replaces only when it wins (then the game starts again from it, as a new
// visit would); from now on IndexedDB gets the copies.
void WebGame::storageLateRead() {
  if (!started_) return;
  try {
    // A visit that started blind (with neither copy) has played from nothing: IndexedDB's wins.
    const bool blind = estrellas_reserve_blind() != 0;
    const SettledCopies settled =
        settleSaveCopies(files_, disk_, log_, saveFile(), kLateSaveFile, blind ? Blind::InPlace : Blind::Neither);
    estrellas_reserve_read_indexeddb();
    if (settled.replaced) {
      log_.info("IndexedDB's late copy of the save file wins over the one played on: the game starts again from it");
      app_.restart();
      storage_.note(settled.keptBlind ? storage_notices::kBlindKeptAside
                    : settled.told    ? storage_notices::kFromMain
                                      : storage_notices::kNewerArrived);
    }
    reserveEnabled_ = true;  // whatever localStorage does, IndexedDB keeps the progress now
    storage_.resume();
    afterEvent();
  } catch (const std::exception& e) {
    reportEscaped("late read of the storage", e);
  }
}

}  // namespace estrellas
