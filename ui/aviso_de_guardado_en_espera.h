#pragma once
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/text.h"
#include "persistence/cargar_y_guardar.h"

namespace estrellas {

// The standing notice while saves wait (SaveFileState::waiting: the save file cannot be read for
// now, or the data directory is no longer at its path): shown with the sentence for its reason
// for as long as it lasts, on every screen, and hidden once saving goes on.
class AvisoDeGuardadoEnEspera final : public Behaviour<AvisoDeGuardadoEnEspera, LiveView> {
 public:
  static constexpr std::string_view kKind = "AvisoDeGuardadoEnEspera";

  Ref<Object> notice;
  Ref<Text> text;

 protected:
  void show() override;

 private:

  bool followed_ = false;
  SaveFileState::Waiting shown_ = SaveFileState::Waiting::No;
};

}  // namespace estrellas
