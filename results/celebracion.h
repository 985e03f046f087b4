#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace estrellas {

// On an achievement announcement: each time it comes into view it plays the reward sound and
// pops its card in with a burst of stars (the card only appears when motion is reduced). It
// only watches the announcement; what shows and hides it is the achievements logic.
class Celebracion final : public Behaviour<Celebracion> {
 public:
  static constexpr std::string_view kKind = "Celebracion";
  bool wantsFrames() const override { return true; }

  static constexpr double kPopSeconds = 0.3;
  static constexpr double kBurstSeconds = 0.7;

  Ref<Object> sounds;  // the object with the SoundsManager
  Ref<Object> card;
  std::vector<Ref<Object>> sparkles;

 protected:
  void onFrame() override;

 private:
  std::uint64_t lastFrame_ = 0;
  double shownAt_ = 0;
};

}  // namespace estrellas
