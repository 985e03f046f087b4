#include "results/celebracion.h"

#include <algorithm>
#include <cmath>

#include "engine/display_settings.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/runtime.h"

namespace estrellas {

namespace {

// Overshoots a little and settles at 1.
float easeOutBack(float t) {
  constexpr float c1 = 1.70158f;
  constexpr float c3 = c1 + 1;
  const float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}

}  // namespace

void Celebracion::hold(bool waiting) {
  object().opacity = waiting ? 0.0f : 1.0f;
  if (Image* shade = object().get<Image>()) shade->catchesTouches = !waiting;
  if (card && card->activeSelf() == waiting) card->setActive(!waiting);
  if (waiting)
    for (const Ref<Object>& sparkle : sparkles)
      if (sparkle && sparkle->activeSelf()) sparkle->setActive(false);
}

// Whether this one, at `mine` in the queue, goes before `other`, at `theirs`: it came first, or
// with it and is earlier in the queue. One that has not run yet since it came is not in view.
bool Celebracion::goesBefore(const Celebracion& other, std::size_t mine, std::size_t theirs) const {
  const std::uint64_t frame = engine().frameCount();
  if (lastFrame_ + 1 < frame) return false;
  return arrivedAt_ < other.arrivedAt_ || (arrivedAt_ == other.arrivedAt_ && mine < theirs);
}

void Celebracion::onFrame() {
  const std::uint64_t frame = engine().frameCount();
  const double now = engine().nowSeconds();
  // Not drawn on the frame before: it has just come into view, and waits for its turn.
  if (lastFrame_ == 0 || frame != lastFrame_ + 1) {
    waitingTurn_ = true;
    revealed_ = false;
    arrivedAt_ = frame;
  }
  lastFrame_ = frame;
  if (!armed) {
    hold(false);
    return;
  }

  std::size_t mine = queue.size();
  for (std::size_t i = 0; i < queue.size(); ++i)
    if (queue[i].get() == this) mine = i;
  bool othersFirst = false;
  for (std::size_t i = 0; i < queue.size() && !othersFirst; ++i) {
    const Celebracion* other = queue[i].get();
    othersFirst = other != nullptr && other != this && other->armed && other->object().activeInHierarchy() &&
                  other->goesBefore(*this, i, mine);
  }
  if (othersFirst) {
    waitingTurn_ = true;
    revealed_ = false;
    hold(true);
    return;
  }
  if (waitingTurn_) {
    waitingTurn_ = false;
    turnAt_ = now;
  }
  if (!revealed_ && now - turnAt_ < kPauseSeconds) {
    hold(true);
    return;
  }
  if (!revealed_) {
    revealed_ = true;
    turnAt_ = now - kPauseSeconds;
    hold(false);
    if (sounds) engine().send(*sounds, "IniciarSonidoPremio");
  }

  const bool still = runtime().state<DisplaySettings>().reducedMotion;
  const auto elapsed = static_cast<float>(now - turnAt_ - kPauseSeconds);
  if (card) {
    const float t = std::clamp(elapsed / static_cast<float>(kPopSeconds), 0.0f, 1.0f);
    const float s = still ? 1.0f : 0.8f + 0.2f * easeOutBack(t);
    card->scale = {s, s};
  }
  const float b = std::clamp(elapsed / static_cast<float>(kBurstSeconds), 0.0f, 1.0f);
  for (const Ref<Object>& sparkle : sparkles) {
    if (!sparkle) continue;
    sparkle->setActive(!still && b < 1);
    const float grow = 0.3f + 0.9f * std::sqrt(b);
    sparkle->scale = {grow, grow};
    sparkle->opacity = 1 - b * b;
  }
}

}  // namespace estrellas
