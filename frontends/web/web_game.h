#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "ui/pantalla.h"
#include "frontends/app.h"
#include "frontends/shared/settings.h"
#include "frontends/shared/settings_sync.h"
#include "frontends/web/accessible_mirror.h"
#include "frontends/web/browser_web_opener.h"
#include "frontends/web/canvas_renderer.h"
#include "frontends/web/console_log.h"
#include "frontends/web/page_input.h"
#include "frontends/web/storage_sync.h"
#include "frontends/web/synced_file_system.h"
#include "frontends/web/web_audio.h"

namespace estrellas {

// The browser frontend. What it implements of the engine's contract:
// - input: PageInput turns touch and mouse into one pointer, and the browser's back gesture
//   into back;
// - drawing: the draw list is encoded and drawn on a Canvas 2D at the device's pixel ratio;
// - audio: WebAudio plays the clips once the first touch allows sound; muting is remembered in
//   settings.txt as on the desktop;
// - files: SyncedFileSystem keeps the data directory in memory and has every change copied to
//   IndexedDB (StorageSync retries and reports copies that fail);
// - web addresses: BrowserWebAddressOpener opens them in a new tab;
// - pacing: one frame per display frame (the page's animation callback); FramePacing is not
//   consulted.
// The game in the page: the app with the browser's services, the canvas, input, the sound
// setting and the copy of the data directory to IndexedDB. The page makes one and keeps it until
// it closes.
class WebGame {
 public:
  static constexpr const char* kDataDirectory = "/estrellas";
  // Where the page puts the other store's copy of the save file for the game to compare: the
  // reserve's at start, IndexedDB's when it answers after the game started without it.
  static constexpr const char* kReserveSaveFile = "/estrellas-reserve/datos.dat";
  static constexpr const char* kLateSaveFile = "/estrellas-late/datos.dat";

  WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Loads the first scene; the page has already read the data directory back from IndexedDB.
  void start();
  // One frame at the display's rate: time, per-frame steps, storage, notices, drawing.
  void frame();

  bool back();
  // The page scrolled (shell/page/canvas.js).
  void scrolled();
  // An input from the page other than touch, mouse and the back keys (the keyboard's focus keys,
  // the accessible mirror), run as the touches are.
  void input(const std::function<void(Engine&)>& event) { runEvent(event); }
  AccessibleMirror& mirror() { return mirror_; }
  void pageHidden();
  void storageCopyFinished(std::uint32_t ticket, bool ok, const std::string& error);
  void storageCopyCommitted(std::uint32_t ticket) { storage_.committed(ticket); }
  // The page's once-a-second timer: keeps retries going while no frames run (a hidden page).
  void storageTick();
  // IndexedDB's read at start answered after the game started without it.
  void storageLateRead();
  // Starts the game again on a scene that links to these addresses, as a build configured with
  // them would (the browser test's way to play such a build without building it).
  void linkTo(const WebAddresses& addresses);

  App& app() { return app_; }
  bool started() const { return started_; }
  std::uint64_t framesRun() const { return frames_; }
  int framesDrawn() const { return canvas_.framesDrawn(); }
  float smallestTextDrawn() const { return canvas_.smallestTextDrawn(); }
  const StorageSync& storage() const { return storage_; }
  bool storageUpToDate() const { return storage_.upToDate(files_.changes()); }

 private:
  // Gives path a modification time later than every one handed out before (SyncedFileSystem).
  static void restampFile(const std::string& path);
  Micros now();
  // Runs one input event; nothing that escapes it may end the page's program.
  void runEvent(const std::function<void(Engine&)>& event);
  void afterEvent();
  void keepReserve();
  // Makes the next sound not made yet, or (all) every one left.
  void loadSounds(bool all);
  void revealFocus();
  std::string saveFile() const;
  void reportEscaped(const char* where, const std::exception& e);
  bool& gameMuted();
  void followSettings();
  void toggleMute();

  ConsoleLog log_;
  BrowserWebAddressOpener web_{log_};
  WebAudio audio_;
  PosixFileSystem disk_;
  SyncedFileSystem files_{disk_, restampFile};
  App app_;
  Settings settings_{files_, kDataDirectory};
  SettingsSync settingsSync_{settings_};
  AccessibleMirror mirror_;
  CanvasRenderer canvas_;
  ScreenChangeWatch screens_;
  StorageSync storage_;
  PageInput input_;
  double clockOrigin_ = 0;
  Micros lastTime_ = 0;
  std::uint64_t frames_ = 0;
  bool started_ = false;
  // Sounds made so far: one a frame after the first frame, so that no frame waits for them all,
  // and every one left at a press.
  std::size_t soundsLoaded_ = 0;
  // False when neither IndexedDB could be read nor localStorage written: nothing is kept.
  // (Without IndexedDB's copy nothing is copied there: that would replace the progress it
  // keeps with this visit's; StorageSync waits for a late answer.)
  bool reserveEnabled_ = false;
  std::uint32_t reserved_ = 0;  // the change count the reserve was last written at
  // An input that saved: its result is drawn once IndexedDB holds it (a browser killed before
  // then keeps only what IndexedDB committed), or after kHoldLimit at most.
  static constexpr Micros kHoldLimit = 300'000;
  std::optional<Micros> holdSince_;
  std::uint32_t shown_ = 0;  // the change count of the last frame drawn
  std::optional<std::pair<std::string, Rect>> revealed_;  // the focused control last kept in sight
};

// The page's one game (null before main has made it).
WebGame* pageGame();
// Frames stop while paused (for the browser test) and go on when not.
void pauseFrames(bool pause);

}  // namespace estrellas
