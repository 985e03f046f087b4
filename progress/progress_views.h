#pragma once
#include <array>
#include <string>
#include <string_view>

#include "model/progress_record.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/text.h"

namespace estrellas {

// What the progress record says, shown where the player decides: they only read the record.

// On the difficulty selector: per tier the questions answered out of 25 (a bar and a count)
// and, once all 25 are right, a completed mark; and each gated tier's open or locked badge by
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
