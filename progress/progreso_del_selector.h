#pragma once
#include <array>
#include <string_view>

#include "model/progress_record.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/text.h"

namespace estrellas {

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

}  // namespace estrellas
