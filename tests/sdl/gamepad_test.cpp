// A question played with a game controller alone: SDL's virtual joystick, plugged in while the
// game runs, seen through SDL's game controller API as the window sees a real one.
#include "frontends/sdl/gamepad.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "frontends/sdl/desktop_audio.h"

#include "content/questions.h"
#include "engine/button.h"
#include "model/progress_record.h"
#include "screens/game_scene.h"
#include "screens/scene_names.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

class GamepadPlay : public ::testing::Test {
 protected:
  GamepadPlay() {
    world.posix.createDirectories(world.dataDirectory);
    registerGameScenes(world.scenes);
    world.engine->loadScene(std::string(kGameSceneName));
    world.frames(2);
  }
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    pads = std::make_unique<Gamepads>();
  }
  void TearDown() override {
    if (joystick != nullptr) SDL_JoystickClose(joystick);
    pads.reset();
    SDL_Quit();
  }
  void plugIn() {
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    pump();
  }
  // What SDL has to tell, handled as the window handles it.
  void pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      runGamepadAction(*world.engine, pads->handle(e));
      world.frames(1);
    }
  }
  void press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick, button, 1);
    pump();
    SDL_JoystickSetVirtualButton(joystick, button, 0);
    pump();
  }
  void stick(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
    pump();
  }
  std::string focused() {
    const Button* b = world.engine->focus().current();
    return b == nullptr ? "" : b->object().name();
  }
  bool visible(const std::string& name) {
    const Object* o = world.engine->find(name);
    return o != nullptr && o->activeInHierarchy();
  }

  TestWorld world;
  std::unique_ptr<Gamepads> pads;
  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadPlay, AQuestionFromTheMenuAndBackToIt) {
  plugIn();
  ASSERT_EQ(pads->openCount(), 1);
  EXPECT_FALSE(world.engine->focus().ringShown());
  press(SDL_CONTROLLER_BUTTON_A);  // Jugar, the menu's first control
  EXPECT_TRUE(world.engine->focus().ringShown()) << "the first input shows the ring";
  EXPECT_EQ(focused(), "BotonPrincipiante");
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(focused(), "Pregunta1");
  // The stick moves once past half way, and once more only after coming back.
  stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  stick(SDL_CONTROLLER_AXIS_LEFTX, 32000);
  EXPECT_EQ(focused(), "Pregunta2");
  stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  stick(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_EQ(focused(), "Pregunta1");
  stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(visible(detalladaName(1)));
  EXPECT_EQ(focused(), respuestaName(1, 1));
  const int right = gameQuestions()[0].correcta;
  for (int k = 0; k < right; ++k) press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused(), respuestaName(1, right + 1));
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(world.runtime->state<ProgressRecord>().EstrellasGanadas, 1);
  EXPECT_TRUE(visible(bloqueadaCorrectoName(1)));
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(visible(detalladaName(1)));
  EXPECT_EQ(focused(), "Pregunta1");
  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(visible(std::string(kBotonJugar)));
}

TEST_F(GamepadPlay, UnpluggedAndPluggedInAgain) {
  plugIn();
  ASSERT_EQ(pads->openCount(), 1);
  SDL_JoystickClose(joystick);
  joystick = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  pump();
  EXPECT_EQ(pads->openCount(), 0);
  plugIn();
  EXPECT_EQ(pads->openCount(), 1);
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(visible(std::string(kSelector)));
}

// Where a phone would vibrate, a controller that can rumble does: with the wrong answer's sound,
// not with the others, and not while the sound is off (nothing plays then).
TEST_F(GamepadPlay, RumblesWithTheWrongAnswersSoundUnlessMuted) {
  struct Motor {
    int rumbles = 0;
    static int SDLCALL rumble(void* self, Uint16 low, Uint16 high) {
      if (low != 0 || high != 0) ++static_cast<Motor*>(self)->rumbles;
      return 0;
    }
  } motor;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "virtual controller with a motor";
  desc.userdata = &motor;
  desc.Rumble = &Motor::rumble;
  device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  joystick = SDL_JoystickOpen(device);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  pump();
  ASSERT_EQ(pads->openCount(), 1);

  setenv("SDL_AUDIODRIVER", "dummy", 0);
  DesktopAudio audio(world.log);
  audio.onPlay = [this](std::string_view id) { rumbleFor(*pads, id); };
  audio.play("correcto");
  audio.play("boton");
  EXPECT_EQ(motor.rumbles, 0);
  audio.play("incorrecto");
  EXPECT_EQ(motor.rumbles, 1);
  audio.setMuted(true);
  audio.play("incorrecto");
  EXPECT_EQ(motor.rumbles, 1);
}

}  // namespace
}  // namespace estrellas::testing
