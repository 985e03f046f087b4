// estrellas: the game. With a display it opens a window; with --headless it runs a script.
#include <cstdio>
#include <exception>
#include <string>

#include "frontends/app.h"
#include "frontends/notices.h"
#include "frontends/headless/headless_driver.h"
#include "frontends/shared/standard_descriptors.h"
#include "frontends/sdl/window_app.h"

int main(int argc, char** argv) {
  // Before anything is opened: a descriptor 2 the game was started without must not become the
  // display connection or a file, or log lines would be written into it.
  if (!estrellas::openMissingStandardDescriptors()) return 1;
  const estrellas::Result<estrellas::AppOptions> parsed = estrellas::parseAppOptions(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr,
                 "estrellas: %s\nusage: estrellas [--data-dir DIR] [--size WxH] [--fullscreen] [--speech|--no-speech] [--import FILE]\n"
                 "       estrellas --headless [--data-dir DIR] [--import FILE] --script FILE|-\n",
                 parsed.problem().message.c_str());
    return 2;
  }
  const estrellas::AppOptions& options = parsed.value();
  try {
    if (options.headless) return estrellas::runHeadless(options);
    return estrellas::runWindow(options);
  } catch (const estrellas::NoDataDirectoryLock& e) {
    // The technical line for the log, then the player's sentence.
    if (e.busy()) {
      std::fprintf(stderr, "estrellas: %s; the game is already running, close the other copy first\n", e.what());
    } else {
      std::fprintf(stderr,
                   "estrellas: %s; the game does not run without the lock on its data directory, which keeps "
                   "two copies from writing the same save (choose another one with --data-dir)\n",
                   e.what());
    }
    std::fprintf(stderr, "%s\n", estrellas::noticeForNoLock(e).c_str());
    return 3;
  } catch (const std::exception& e) {
    // Progress is saved as it is made, so stopping here loses nothing that was saved.
    std::fprintf(stderr, "estrellas: stopped by an unexpected error: %s\n", e.what());
    return 1;
  }
}
