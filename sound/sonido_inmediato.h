#pragma once
#include <string_view>

#include "engine/component.h"

namespace estrellas {

// Plays the button sound at once, without spawning a sound object: for a control whose press
// reloads the scene (a spawned sound would be gone before it starts).
class SonidoInmediato final : public Behaviour<SonidoInmediato> {
 public:
  static constexpr std::string_view kKind = "SonidoInmediato";
  static void describe(OperationsOf<SonidoInmediato>& ops);

  void Sonar();
};

}  // namespace estrellas
