#pragma once
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace estrellas {

// Removes Sonido TiempoParaDestruir seconds after this component starts. On a sound template
// whose Sonido is the template itself, every spawned copy removes itself.
class DestruirSoundScript final : public Behaviour<DestruirSoundScript> {
 public:
  static constexpr std::string_view kKind = "DestruirSoundScript";

  Ref<Object> Sonido;
  float TiempoParaDestruir = 0;

  void remapReferences(const SpawnRemap& remap) override { remap(Sonido); }

 protected:
  void onStart() override;
};

}  // namespace estrellas
