// The real window heard and played by a game controller: the game speaks through a speech server
// on speech-dispatcher's protocol (tests/support/ssip_server.h, reached through SPEECHD_ADDRESS
// as libspeechd reaches the desktop's own), and a question is played with SDL's virtual
// joystick, plugged in while the window runs, its presses going through the window's own event
// loop. What the server was asked to say must hold the menu, the question with its four answers,
// the result naming the right answer and the achievement that answer earned. Run under a
// virtual X server by tests/support/under_xvfb.sh.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/questions.h"
#include "engine/button.h"
#include "engine/runtime.h"
#include "frontends/sdl/window_app.h"
#include "model/progress_record.h"
#include "model/tiers.h"
#include "persistence/nrbf_writer.h"
#include "screens/scene_names.h"
#include "text/tier_texts.h"
#include "tests/support/ssip_server.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

// The stars that open Normal, less one: question 1 is left, and answering it right earns
// "Normal desbloqueado".
ProgressRecord oneAnswerFromNormal() {
  ProgressRecord record = emptyProgress();
  const int threshold = kTiers[1].threshold;
  record.EstrellasGanadas = threshold - 1;
  for (int n = 2; n <= threshold; ++n) record.state(n) = "co";
  return record;
}

std::string focusedName(App& app) {
  const Button* b = app.engine().focus().current();
  return b == nullptr ? "" : b->object().name();
}

bool visible(App& app, const std::string& name) {
  const Object* o = app.engine().find(name);
  return o != nullptr && o->activeInHierarchy();
}

// The player, one step after another: each waits until what it needs is on the screen, then
// acts with the controller. A button is held for a few frames, then let go.
class Player {
 public:
  Player() {
    const Question& q = gameQuestions()[0];
    const std::string answer = respuestaName(1, q.correcta + 1);
    steps_ = {
        {"the menu is said and the controller plugged in", [](App&) { return true; }, [this](App&) { plugIn(); }, {}},
        {"Jugar", [](App& app) { return focusedName(app) == kBotonJugar; }, [this](App&) { press(SDL_CONTROLLER_BUTTON_A); }, {}},
        {"Principiante", [](App& app) { return focusedName(app) == "BotonPrincipiante"; },
         [this](App&) { press(SDL_CONTROLLER_BUTTON_A); }, {}},
        {"question 1", [](App& app) { return focusedName(app) == "Pregunta1"; }, [this](App&) { press(SDL_CONTROLLER_BUTTON_A); }, {}},
        {"the right answer, by the D-pad", [](App& app) { return visible(app, detalladaName(1)); },
         [this, answer](App& app) {
           if (focusedName(app) != answer) press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
         },
         [answer](App& app) { return focusedName(app) == answer; }},
        {"answered", [answer](App& app) { return focusedName(app) == answer; },
         [this](App&) { press(SDL_CONTROLLER_BUTTON_A); }, {}},
        {"the achievement has come in", [](App& app) { return visible(app, std::string(kTiers[1].opened.announcement)); },
         [](App&) {}, {}},
    };
  }

  // Once a frame; false when the test is over (done, or given up).
  bool step(App& app) {
    ++frame_;
    if (frame_ > kMaxFrames) return false;
    if (joystick_ != nullptr && releaseAt_ == frame_) SDL_JoystickSetVirtualButton(joystick_, held_, 0);
    if (releaseAt_ >= frame_) return true;  // a press in progress
    if (next_ >= steps_.size()) return ++afterwards_ < kFramesAfterwards;
    Step& s = steps_[next_];
    if (!s.ready(app)) return true;
    if (waitFrom_ == 0) waitFrom_ = frame_;
    // The voice says a new screen a few frames after it shows: let it.
    if (frame_ - waitFrom_ < kSettleFrames) return true;
    s.act(app);
    if (!s.until || s.until(app)) {
      ++next_;
      waitFrom_ = 0;
    }
    return true;
  }

  bool done() const { return next_ >= steps_.size(); }
  std::string waitingFor() const { return next_ < steps_.size() ? steps_[next_].what : "nothing"; }

  ~Player() {
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
  }

 private:
  struct Step {
    std::string what;
    std::function<bool(App&)> ready;
    std::function<void(App&)> act;
    std::function<bool(App&)> until;  // repeat act until this holds (none: once)
  };

  void plugIn() {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(device);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
  }
  void press(SDL_GameControllerButton button) {
    ASSERT_NE(joystick_, nullptr);
    SDL_JoystickSetVirtualButton(joystick_, button, 1);
    held_ = button;
    releaseAt_ = frame_ + kHoldFrames;
  }

  static constexpr int kMaxFrames = 60 * 40;  // 40 s at 60 frames a second: something went wrong
  static constexpr int kSettleFrames = 45;
  static constexpr int kHoldFrames = 4;
  static constexpr int kFramesAfterwards = 60;  // the achievement is said
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int frame_ = 0;
  int waitFrom_ = 0;
  int releaseAt_ = 0;
  int afterwards_ = 0;
  SDL_Joystick* joystick_ = nullptr;
  SDL_GameControllerButton held_ = SDL_CONTROLLER_BUTTON_A;
};

// Everything the server was asked to say, one line each, from the first line holding `from` on.
std::string saidFrom(const std::vector<std::string>& heard, const std::string& from) {
  std::string all;
  bool found = from.empty();
  for (const std::string& line : heard) {
    if (line.rfind("say: ", 0) != 0) continue;
    found = found || line.find(from) != std::string::npos;
    if (found) all += line.substr(5) + "\n";
  }
  return all;
}

TEST(WindowVoice, HeardFromTheMenuToAnAchievementAndPlayedByController) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run by tests/support/under_xvfb.sh under Xvfb";
  TempDir dir;
  const std::string data = dir.path() + "/data";
  PosixFileSystem files;
  files.createDirectories(data);
  files.writeAtomically(data + "/datos.dat", encodeSaveRecord(oneAnswerFromNormal()));
  SsipServer server(dir.path() + "/speechd.sock");
  setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
  // Without a window manager the window may never be told it has the input focus; controller
  // events still count, as they do for a focused window.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");

  AppOptions options;
  options.dataDirectory = data;
  options.speech = AppOptions::Speech::On;
  Player player;
  ProgressRecord record;
  WindowHooks hooks;
  hooks.eachFrame = [&](App& app) {
    const bool goOn = player.step(app);
    if (!goOn) record = app.runtime().state<ProgressRecord>();
    return goOn;
  };
  ASSERT_EQ(runWindow(options, hooks), 0);
  unsetenv("SPEECHD_ADDRESS");
  ASSERT_TRUE(player.done()) << "the controller's play stopped at: " << player.waitingFor();
  EXPECT_EQ(record.EstrellasGanadas, kTiers[1].threshold);
  EXPECT_TRUE(stateIs(record.state(1), "co"));

  const std::vector<std::string> heard = server.heard();
  ASSERT_FALSE(heard.empty()) << "the server heard nothing";
  EXPECT_EQ(heard.front(), "SET SELF LANGUAGE ES");
  const std::string menu = saidFrom(heard, "");
  for (const char* item : {"Estrellas\n", "Jugar\n", "Lector de voz: sí\n"})
    EXPECT_NE(menu.find(item), std::string::npos) << item << " in\n" << menu;

  const Question& q = gameQuestions()[0];
  const std::string question = saidFrom(heard, q.pregunta);
  ASSERT_FALSE(question.empty()) << "the question was never said:\n" << menu;
  for (int k = 0; k < 4; ++k) {
    const std::string answer = std::string(1, "ABCD"[k]) + ": " + q.opciones[static_cast<std::size_t>(k)] + "\n";
    EXPECT_NE(question.find(answer), std::string::npos) << answer << " in\n" << question;
  }
  const std::string result = saidFrom(heard, "¡Correcto!");
  EXPECT_NE(result.find("Respuesta correcta: " + q.opciones[static_cast<std::size_t>(q.correcta)]), std::string::npos)
      << "the result names the right answer:\n" << question;
  EXPECT_NE(result.find("¡Logro conseguido! " + std::string(tierTitle(1)) + " desbloqueado"), std::string::npos)
      << "the achievement is said:\n" << question;
}

}  // namespace
}  // namespace estrellas::testing
