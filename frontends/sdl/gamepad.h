#pragma once
#include <SDL.h>

#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/focus.h"

namespace estrellas {

// What a game controller asks of the game: a focus key, or going back to the main menu.
struct GamepadAction {
  std::optional<Key> key;
  bool toMenu = false;
};

// The window's game controllers, through SDL's game controller API: the D-pad and the left stick
// move the focus, A presses, B goes back and Start goes back to the main menu. Controllers
// plugged in before the game started and while it runs are opened; unplugged ones are closed.
// The first input from one shows the focus ring, as a key does.
class Gamepads {
 public:
  Gamepads() = default;
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;
  ~Gamepads();

  // Opens the controllers already plugged in (SDL also announces them as added).
  void openPresent();
  // An SDL event: a controller added or removed is opened or closed; a button or a stick
  // pushed past half way is what it asks for.
  GamepadAction handle(const SDL_Event& e);
  int openCount() const { return static_cast<int>(open_.size()); }
  // Makes every open controller that can rumble do so for that long (a wrong answer's buzz).
  void rumble(Uint32 milliseconds);

  // A stick pushed past half way moves the focus once; it moves again once it has come back.
  static constexpr Sint16 kStickThreshold = 16384;

 private:
  void open(int deviceIndex);
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  std::map<std::pair<SDL_JoystickID, int>, int> stick_;  // each axis's side: -1, 0 or 1
};

// A controller's rumble for a sound that comes with a phone's vibration (sound/sound_clip.h),
// for the window to call with every sound that plays: the wrong answer's buzz, never muted.
void rumbleFor(Gamepads& pads, std::string_view soundId);

// Runs a game controller's action on the engine: a key, or back controls until none is left
// (the main menu has none).
bool runGamepadAction(Engine& engine, const GamepadAction& action);

}  // namespace estrellas
