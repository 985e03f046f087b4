#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/text.h"

namespace estrellas {

// Gives every label of CamposDeTexto the font Fuente when it starts.
class CambiarFuenteScript final : public Behaviour<CambiarFuenteScript> {
 public:
  static constexpr std::string_view kKind = "CambiarFuenteScript";

  std::string Fuente;
  std::vector<Ref<Text>> CamposDeTexto;

 protected:
  void onStart() override;
};

}  // namespace estrellas
