#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio.h"
#include "engine/directory_lock.h"
#include "engine/engine.h"
#include "engine/result.h"
#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/web_address.h"

namespace estrellas {

struct WebAddresses;

// Command-line options shared by every frontend.
struct AppOptions {
  std::string dataDirectory;  // empty: the platform default
  bool headless = false;
  std::string script;         // headless: script file, "-" for standard input
  int width = 540;            // window size in pixels
  int height = 960;
  bool fullscreen = false;
  // The window's voice (speech-dispatcher): --speech, --no-speech, or on when the desktop says
  // a screen reader runs.
  enum class Speech { Auto, On, Off };
  Speech speech = Speech::Auto;
  std::string importFile;     // --import: a save file offered for import once the game has started
};

// Thrown when the data directory cannot be locked: another copy of the game uses it (busy), or
// the directory cannot be made, opened or locked. The game never runs without the lock.
class NoDataDirectoryLock : public std::runtime_error {
 public:
  NoDataDirectoryLock(const std::string& what, bool busy) : std::runtime_error(what), busy_(busy) {}
  bool busy() const { return busy_; }

 private:
  bool busy_;
};

// One running game: its services, the process-wide Runtime and the Engine with the game's
// scenes registered. Frontends make one, feed it input and time, and draw engine.draw().
// restart() throws away the Runtime and Engine and makes new ones, as a new process would.
// The data directory stays locked for the life of the App (throws NoDataDirectoryLock otherwise).
// files, when given, is the file system the game uses instead of the real one (the web frontend
// wraps the real one to notice saves); it must outlive the App.
class App {
 public:
  App(const AppOptions& options, Log& log, WebAddressOpener& web, AudioSink& audio, FileSystem* files = nullptr);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Where exported saves go and imported ones come from (kept across restart()); null: nowhere.
  void setExchange(SaveFileExchange* exchange);
  // Loads the first scene.
  void start();
  void restart();
  // The web addresses the game's scene links to from its next start on (the build's own until then).
  void linkTo(const WebAddresses& addresses);

  Engine& engine() { return *engine_; }
  Runtime& runtime() { return *runtime_; }
  const std::string& dataDirectory() const { return dataDirectory_; }
  // The file system the game uses (through the locked data directory on the desktop), for
  // everything else the frontend keeps there (the settings).
  FileSystem& files() { return files_; }

 private:
  void makeProcess();

  std::string dataDirectory_;
  std::unique_ptr<DirectoryLock> lock_;
  Log& log_;
  WebAddressOpener& web_;
  AudioSink& audio_;
  PosixFileSystem posixFiles_;
  FileSystem& files_;
  SaveFileExchange* exchange_ = nullptr;
  SceneRegistry scenes_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<Engine> engine_;
};

// Parses the command line: the options, or what is wrong with it.
Result<AppOptions> parseAppOptions(int argc, char** argv);

}  // namespace estrellas
