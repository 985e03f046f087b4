#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace estrellas {

// On an announcement (an achievement, the game completed): it only watches it, what shows and
// hides it is the game logic. Shown one at a time, in the order they came (those that came
// together in the order of `queue`): while one that goes first is in view it waits, its card
// hidden and its shade letting touches through; when its turn
// comes it waits kPauseSeconds more, so that the result under it is seen first, then brings its
// card in with the reward sound, once, and a pop with a burst of stars (the card only appears
// when motion is reduced).
class Celebracion final : public Behaviour<Celebracion> {
 public:
  static constexpr std::string_view kKind = "Celebracion";
  bool wantsFrames() const override { return true; }

  static constexpr double kPauseSeconds = 0.6;
  static constexpr double kPopSeconds = 0.3;
  static constexpr double kBurstSeconds = 0.7;

  Ref<Object> sounds;  // the object with the SoundsManager
  Ref<Object> card;
  std::vector<Ref<Object>> sparkles;
  // Every announcement's Celebracion, this one included, in the order they go in when they come
  // together.
  std::vector<Ref<Celebracion>> queue;
  // Off: shown as it is, at once and without sound or burst (the completion panel at start-up);
  // whoever shows it mid-game turns it on.
  bool armed = true;

  // Arms it and holds it until its turn (before it is shown mid-game).
  void arm() {
    armed = true;
    hold(true);
  }
  // Whether its card is in view (its turn has come and the pause is over).
  bool revealed() const { return revealed_; }

 protected:
  // Held from the start, so that no frame shows it before its turn.
  void onCreate() override {
    if (armed) hold(true);
  }
  void onFrame() override;

 private:
  void hold(bool waiting);

  bool goesBefore(const Celebracion& other, std::size_t mine, std::size_t theirs) const;

  std::uint64_t lastFrame_ = 0;
  std::uint64_t arrivedAt_ = 0;  // the frame it came into view
  double turnAt_ = 0;  // engine seconds when its turn came
  bool waitingTurn_ = true;
  bool revealed_ = false;
};

}  // namespace estrellas
