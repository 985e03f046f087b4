#pragma once
#include <string_view>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/text.h"

namespace estrellas {

// On the stars bar's Recuperar: how many stars the minigame can win back, and, with none lost,
// the look of a control with nothing to do (it still opens, and says there is nothing to win back).
class BotonRecuperar final : public Behaviour<BotonRecuperar, LiveView> {
 public:
  static constexpr std::string_view kKind = "BotonRecuperar";

  Ref<Text> caption;  // "Recuperar": in the middle with none lost, above the amount otherwise
  Ref<Text> amount;   // the stars it can win back
  Ref<Image> fill;
  Layout captionAlone, captionAbove;
  Color activeFill, activeInk, idleFill, idleInk;

 private:
  void show() override;
};

}  // namespace estrellas
