#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace estrellas {

class Engine;

// Marks a screen or a modal panel of the scene: a change of which ones are shown is a change
// of screen (the window fades from one to the next). It does nothing itself.
class Pantalla final : public Behaviour<Pantalla> {
 public:
  static constexpr std::string_view kKind = "Pantalla";
};

// The names of the marked screens shown now, in drawing order: equal texts, same screen.
std::string shownScreens(const Engine& engine);

// Tells a frontend when the screen has changed since it last asked, so that it can fade from
// the old one to the new. The first screen (or the first of a restarted engine) is no change.
// Which screens are shown is looked at only when something was shown or hidden.
class ScreenChangeWatch {
 public:
  bool changed(const Engine& engine);

 private:
  std::string screens_;
  std::uint64_t activationsSeen_ = 0;
  const Engine* engineSeen_ = nullptr;
};

}  // namespace estrellas
