#pragma once
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/text.h"

namespace estrellas {

// On the "stars missing" panel: the tier control asks for it with the tier (1 to 4) before the
// gate runs, and the text then says how many stars the player has and how many that tier
// still needs.
class AvisoFaltanEstrellas final : public Behaviour<AvisoFaltanEstrellas> {
 public:
  static constexpr std::string_view kKind = "AvisoFaltanEstrellas";
  static void describe(OperationsOf<AvisoFaltanEstrellas>& ops);

  Ref<Text> text;

  void PrepararAviso(const Argument& tier);
};

}  // namespace estrellas
