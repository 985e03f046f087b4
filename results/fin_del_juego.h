#pragma once
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "results/celebracion.h"

namespace estrellas {

// Celebrates the game completed when it happens: when the stars won reach the game's total
// during play (the last right answer), it shows the game-completed panel at once, with its
// celebration and sound. A game already complete when the scene loads is the quiz core's to
// show, as it is, at start-up.
class FinDelJuego final : public Behaviour<FinDelJuego> {
 public:
  static constexpr std::string_view kKind = "FinDelJuego";
  bool wantsFrames() const override { return true; }

  Ref<Object> panel;        // PanelJuegoCompletado
  Ref<Celebracion> party;   // on it

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  bool watching_ = false;
};

}  // namespace estrellas
