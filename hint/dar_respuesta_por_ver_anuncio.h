#pragma once
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace estrellas {

// Knows every hint panel and reveals the answer on the first one that is open. A hint panel
// carries a PistaSolucionScript and an Image, and at least four children: child 1 is the answer
// (shown on reveal), children 2 and 3 are hidden on reveal.
class DarRespuestaPorVerAnuncio final : public Behaviour<DarRespuestaPorVerAnuncio> {
 public:
  static constexpr std::string_view kKind = "DarRespuestaPorVerAnuncio";
  static void describe(OperationsOf<DarRespuestaPorVerAnuncio>& ops);

  // --- scene content ---
  std::vector<Ref<Object>> PanelPistaSolucion;  // all hint panels; the index is the panel's number
  Ref<Object> BotonRecuperarMonedas;

  void DarRespuestaCorrecta();

 protected:
  void onCreate() override;
};

}  // namespace estrellas
