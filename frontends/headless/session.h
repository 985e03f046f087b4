#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frontends/app.h"
#include "frontends/headless/script_line.h"
#include "frontends/sdl/toast_overlay.h"
#include "frontends/sdl/desktop_save_exchange.h"
#include "engine/file_system.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/web_address.h"

namespace estrellas::headless {

// A command that did not do what it says; the message says why.
class CommandFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The game run by a script: one App with recording services, a virtual clock at 120 frames per
// second (frame k at exactly k/120 s since the process started), and the script's commands.
class Session {
 public:
  static constexpr std::int64_t kFramesPerSecond = 120;

  explicit Session(const AppOptions& options);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one command and returns what it prints ("ok: ..." or a value). Throws CommandFailed.
  // Sets quit() for "quit".
  std::string run(const ScriptLine& line);
  bool quit() const { return quit_; }

  // What happened since the last call besides the commands' own results: engine errors and
  // warnings, sounds played, web addresses opened; one line each.
  std::vector<std::string> takeEvents();
  // The engine errors among the events taken since the last call, without the "error: " prefix.
  std::vector<std::string> takeErrors() { return std::exchange(errors_, {}); }

  // The game, for tests that look at what it draws.
  Engine& engine() { return app_->engine(); }

 private:
  Object& object(const std::string& name);
  void frame();
  void frames(std::int64_t count);
  void start();

  std::string tap(const std::string& name);
  std::string press(std::string rest);
  // Puts the pointer down on a control and keeps it there (drawn pressed) until release.
  std::string hold(const std::string& name);
  std::string back();
  std::string key(const std::string& name);
  std::string answer(std::string rest);
  std::string expectText(std::string rest);
  std::string expectProgress(std::string rest);
  std::string screenshot(std::string path);
  void collectNotices();
  std::string rect(const std::string& name);
  std::string window(const std::string& size);
  void applyWindow();

  // One press at p (down and up) followed by one frame, as a player's tap.
  void tapAt(Vec2 p);
  // Taps the button's centre and notes its name on the route.
  void tapControl(const Button& button, std::vector<std::string>& route);

  MemoryLog log_;
  RecordingAudio audio_;
  RecordingWebAddressOpener web_{log_};
  PosixFileSystem exchangeFiles_;
  DesktopSaveExchange exchange_{exchangeFiles_};
  std::unique_ptr<App> app_;
  std::int64_t frame_ = 0;
  std::size_t logShown_ = 0;
  ToastOverlay toasts_;  // the notices a screenshot shows, as the window would
  std::size_t openedShown_ = 0;
  std::vector<std::string> lastSounds_;  // what the command before played
  bool quit_ = false;
  bool holding_ = false;
  Vec2 held_{};
  // The size of the window the session stands for: the canvas takes its shape.
  int windowWidth_ = 540;
  int windowHeight_ = 960;
  std::vector<std::string> errors_;
};

}  // namespace estrellas::headless
