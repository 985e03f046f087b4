#pragma once
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace estrellas {

// On a correct-answer or wrong-answer screen: the first time the screen is shown in a scene load
// it plays the feedback sound(s) by spawning their templates.
class PantallasCorrectoIncorrectoScript final : public Behaviour<PantallasCorrectoIncorrectoScript> {
 public:
  static constexpr std::string_view kKind = "PantallasCorrectoIncorrectoScript";

  bool Correcto = false;
  Ref<Object> SonidoCorrecto;
  bool InCorrecto = false;
  Ref<Object> SonidoInCorrecto;

 protected:
  void onStart() override;
};

}  // namespace estrellas
