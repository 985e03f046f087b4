#include "frontends/sdl/gamepad.h"

#include "engine/engine.h"
#include "sound/sound_clip.h"

namespace estrellas {

namespace {

// Screens deep enough for any way down into the game (menu, selector, grid, question, panel).
constexpr int kMaxBackSteps = 8;

std::optional<Key> buttonKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Press;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::Back;
    default:
      return std::nullopt;
  }
}

}  // namespace

Gamepads::~Gamepads() {
  for (auto& entry : open_) SDL_GameControllerClose(entry.second);
}

void Gamepads::open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || open_.count(id) != 0) return;
  if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) open_[id] = controller;
}

void Gamepads::rumble(Uint32 milliseconds) {
  // A controller without a motor refuses; that is nothing to report.
  for (const auto& [id, controller] : open_) SDL_GameControllerRumble(controller, 0x4000, 0xA000, milliseconds);
}

void rumbleFor(Gamepads& pads, std::string_view soundId) {
  if (const int ms = vibrationMilliseconds(soundId); ms > 0) pads.rumble(static_cast<Uint32>(ms));
}

void Gamepads::openPresent() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

GamepadAction Gamepads::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      open(e.cdevice.which);
      return {};
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto it = open_.find(e.cdevice.which);
      if (it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
      }
      for (auto s = stick_.begin(); s != stick_.end();) s = s->first.first == e.cdevice.which ? stick_.erase(s) : ++s;
      return {};
    }
    case SDL_CONTROLLERBUTTONDOWN:
      if (open_.count(e.cbutton.which) == 0) return {};
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) return {std::nullopt, true};
      return {buttonKey(e.cbutton.button), false};
    case SDL_CONTROLLERAXISMOTION: {
      if (open_.count(e.caxis.which) == 0) return {};
      const bool across = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
      if (!across && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return {};
      const int side = e.caxis.value >= kStickThreshold ? 1 : e.caxis.value <= -kStickThreshold ? -1 : 0;
      int& was = stick_[{e.caxis.which, e.caxis.axis}];
      const int before = was;
      was = side;
      if (side == 0 || side == before) return {};
      if (across) return {side > 0 ? Key::Right : Key::Left, false};
      return {side > 0 ? Key::Down : Key::Up, false};
    }
    default:
      return {};
  }
}

bool runGamepadAction(Engine& engine, const GamepadAction& action) {
  if (action.key) return engine.key(*action.key);
  if (!action.toMenu) return false;
  bool did = false;
  for (int i = 0; i < kMaxBackSteps && engine.key(Key::Back); ++i) did = true;
  return did;
}

}  // namespace estrellas
