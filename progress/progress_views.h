#pragma once
#include <array>
#include <string>
#include <string_view>

#include "model/progress_record.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/image.h"
#include "engine/text.h"

namespace estrellas {

// What the progress record says, shown where the player decides: they only read the record.

// On the difficulty selector: per tier the right answers out of 25 (a bar, and a count with the
// wrong ones apart), once all 25 are right a completed mark, and the right answers of the whole
// game out of its questions; and each gated tier's open or locked badge by
// the same rule the game sets them with when the scene starts (stars won against the tier's
// threshold), so stars won since then show as soon as the selector does.
class ProgresoDelSelector final : public Behaviour<ProgresoDelSelector, LiveView> {
 public:
  static constexpr std::string_view kKind = "ProgresoDelSelector";

  struct Row {
    Ref<Text> count;
    Ref<Object> fill;  // laid out in fractions of its track
    Ref<Object> completed;
    Ref<Object> open, locked;  // gated tiers only
  };
  std::array<Row, kTierCount> rows;
  Ref<Text> overall;

 private:
  void show() override;
};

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

// On the minigame: how many stars the game gives back (the stars lost).
class EstrellasQueVuelven final : public Behaviour<EstrellasQueVuelven, LiveView> {
 public:
  static constexpr std::string_view kKind = "EstrellasQueVuelven";

  Ref<Text> instructions;  // before the grub bursts
  Ref<Text> done;          // after

 private:
  void show() override;
};

}  // namespace estrellas
