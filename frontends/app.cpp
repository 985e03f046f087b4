#include "frontends/app.h"

#include <cstdlib>

#include "engine/speech_settings.h"
#include "frontends/notices.h"
#include "screens/game_scene.h"

namespace estrellas {

App::App(const AppOptions& options, Log& log, WebAddressOpener& web, AudioSink& audio, FileSystem* files)
    : dataDirectory_(options.dataDirectory.empty() ? defaultDataDirectory() : options.dataDirectory),
      log_(log),
      web_(web),
      audio_(audio),
      files_(files != nullptr ? *files : posixFiles_) {
#ifndef __EMSCRIPTEN__
  // Without the lock a second copy could write the same save file: the game does not run.
  auto lock = DirectoryLock::take(dataDirectory_);
  if (!lock.ok()) throw NoDataDirectoryLock(lock.problem().message, lock.problem().heldByAnotherProcess);
  lock_ = std::move(lock.value());
  // Every file of the data directory is reached through the locked directory itself, and no
  // save re-creates the directory when its path stops leading to it.
  posixFiles_.anchor(dataDirectory_, lock_->descriptor());
#endif
  registerGameScenes(scenes_);
  makeProcess();
}

App::~App() {
  engine_.reset();
  runtime_.reset();
}

void App::makeProcess() {
  engine_.reset();
  Services services = Services::of(files_, log_, web_, audio_, dataDirectory_);
  services.exchange = exchange_;
  runtime_ = std::make_unique<Runtime>(services);
  engine_ = std::make_unique<Engine>(*runtime_, scenes_);
  useCatalogueNotices(*engine_, *runtime_);
#ifndef __EMSCRIPTEN__
  // The desktop has a voice (the window speaks through the speech server; the headless driver
  // draws what the window draws): the main menu offers Lector de voz. The browser leaves the
  // speaking to the player's screen reader, which reads the page's accessible copy.
  runtime_->state<SpeechSettings>().offered = true;
#endif
}

void App::setExchange(SaveFileExchange* exchange) {
  exchange_ = exchange;
  runtime_->services().exchange = exchange;
}

void App::start() {
  engine_->loadScene(std::string(kGameSceneName));
  tellAboutTheLoad(*engine_, *runtime_);
}

void App::restart() {
  makeProcess();
  start();
}

void App::linkTo(const WebAddresses& addresses) { registerGameScenes(scenes_, addresses); }

Result<AppOptions> parseAppOptions(int argc, char** argv) {
  AppOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--data-dir" || arg == "--script" || arg == "--size" || arg == "--import") {
      const char* v = value();
      if (v == nullptr) return Problem{arg + " needs a value"};
      if (arg == "--data-dir") {
        // An empty value (a script's unset variable) never means the player's own directory.
        if (*v == '\0') return Problem{"--data-dir needs a directory, not an empty value (leave the option out for the default one)"};
        options.dataDirectory = v;
      } else if (arg == "--import") {
        options.importFile = v;
      } else if (arg == "--script") {
        options.script = v;
      } else {
        char* end = nullptr;
        const long w = std::strtol(v, &end, 10);
        const long h = (end != nullptr && *end == 'x') ? std::strtol(end + 1, &end, 10) : 0;
        if (w < 100 || h < 100 || w > 8000 || h > 8000 || end == nullptr || *end != '\0')
          return Problem{"--size wants WIDTHxHEIGHT, for example 540x960"};
        options.width = static_cast<int>(w);
        options.height = static_cast<int>(h);
      }
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--speech" || arg == "--no-speech") {
      options.speech = arg == "--speech" ? AppOptions::Speech::On : AppOptions::Speech::Off;
    } else {
      return Problem{"unknown option '" + arg + "'"};
    }
  }
  if (options.headless && options.script.empty())
    return Problem{"--headless needs --script FILE (or --script - for standard input)"};
  return options;
}

}  // namespace estrellas
