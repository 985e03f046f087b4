#include "results/celebracion.h"

#include <algorithm>
#include <cmath>

#include "engine/display_settings.h"
#include "engine/engine.h"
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

void Celebracion::onFrame() {
  const std::uint64_t frame = engine().frameCount();
  // Not drawn on the frame before: it has just come into view.
  if (lastFrame_ == 0 || frame != lastFrame_ + 1) {
    shownAt_ = engine().nowSeconds();
    if (sounds) engine().send(*sounds, "IniciarSonidoPremio");
  }
  lastFrame_ = frame;

  const bool still = runtime().state<DisplaySettings>().reducedMotion;
  const auto elapsed = static_cast<float>(engine().nowSeconds() - shownAt_);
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
