#pragma once
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace estrellas {

// One hint panel: asking for the hint waits one second, then has the answer revealer
// (DarRespuestaPorVerAnuncio) reveal the answer on the first open hint panel.
class PistaSolucionScript final : public Behaviour<PistaSolucionScript> {
 public:
  static constexpr std::string_view kKind = "PistaSolucionScript";
  static void describe(OperationsOf<PistaSolucionScript>& ops);

  // Wait between asking for the hint and the reveal, in seconds.
  static constexpr double kRevealDelay = 1.0;
  // Tint alpha that Color100 gives the panel's image.
  static constexpr float kAlpha100 = 100.0f / 255.0f;

  // --- scene content ---
  Ref<Object> PanelPistaSolucion;  // the object whose Image is tinted
  Ref<Object> BotonCerrar;

  void MuestraAnuncio();
  void DetenerCoroutines();
  void Color255();
  void Color100();
};

}  // namespace estrellas
