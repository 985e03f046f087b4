// The real window takes a save file dropped on it, and one named by --import: the drop goes
// through SDL's event queue as the desktop's drag and drop delivers it, the confirmation shows
// with Cancelar focused, and the keys (Tab, Enter) confirm; the window then holds the file's
// progress and has saved it. Run under a virtual X server by tests/support/under_xvfb.sh.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/button.h"
#include "engine/runtime.h"
#include "frontends/sdl/window_app.h"
#include "persistence/nrbf_reader.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(ESTRELLAS_SOURCE_DIR) / "tests/persistence/fixtures/shared_and_distinct.dat";

std::vector<std::uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void pushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

bool active(App& app, const char* name) {
  const Object* o = app.engine().find(name);
  return o != nullptr && o->activeInHierarchy();
}

// Drives the window: drops the file (unless it comes from --import), confirms with the keys
// once the confirmation shows, and stops once the imported progress is in place.
struct Script {
  bool drop = true;
  int frame = 0;
  bool confirmationSeen = false;
  std::string focusedOnConfirmation;
  bool done = false;

  bool step(App& app) {
    ++frame;
    if (frame > 3000) return false;  // about 25 s: something went wrong
    if (drop && frame == 5) {
      SDL_Event e{};
      e.type = SDL_DROPFILE;
      e.drop.file = SDL_strdup(kFixture.c_str());
      SDL_PushEvent(&e);
    }
    if (!confirmationSeen && active(app, "PanelConfirmarImportacion")) {
      confirmationSeen = true;
      if (Button* b = app.engine().focus().current()) focusedOnConfirmation = b->object().name();
      pushKey(SDLK_TAB);     // from Cancelar to Sustituir
      pushKey(SDLK_RETURN);  // press it
    }
    if (confirmationSeen && active(app, "PanelAvisoPartida")) {
      done = true;
      return false;
    }
    return true;
  }
};

class WindowDrop : public ::testing::Test {
 protected:
  void run(Script& script, const std::string& importFile) {
    AppOptions options;
    options.dataDirectory = data.path();
    options.importFile = importFile;
    WindowHooks hooks;
    hooks.eachFrame = [&](App& app) {
      const bool goOn = script.step(app);
      if (!goOn) record = app.runtime().state<ProgressRecord>();
      return goOn;
    };
    ASSERT_EQ(runWindow(options, hooks), 0);
  }
  void expectImported(const Script& script) {
    EXPECT_TRUE(script.confirmationSeen);
    EXPECT_EQ(script.focusedOnConfirmation, "BotonCancelarImportacion");
    ASSERT_TRUE(script.done);
    const ProgressRecord fixture = decodeSaveRecord(readBytes(kFixture)).value().record;
    EXPECT_TRUE(record == fixture);
    const DecodeResult saved = decodeSaveRecord(readBytes(fs::path(data.path()) / "datos.dat"));
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved.value().record == fixture);
  }

  TempDir data;
  ProgressRecord record;
};

TEST_F(WindowDrop, AFileDroppedOnTheWindowIsShownThenImported) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run by tests/support/under_xvfb.sh under Xvfb";
  Script script;
  run(script, "");
  expectImported(script);
}

TEST_F(WindowDrop, ImportOnTheCommandLineDoesTheSame) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run by tests/support/under_xvfb.sh under Xvfb";
  Script script;
  script.drop = false;
  run(script, kFixture.string());
  expectImported(script);
}

}  // namespace
}  // namespace estrellas::testing
