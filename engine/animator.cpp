#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/display_settings.h"
#include "engine/engine.h"
#include "engine/runtime.h"
#include "engine/text.h"

namespace estrellas {

namespace {
constexpr float kPi = 3.14159265358979f;

float mix(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

float eased(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = -2 * t + 2;
      return 1 - u * u * u / 2;
    }
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f;
      constexpr float c3 = c1 + 1;
      const float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

void Animator::setTrigger(const std::string& name) {
  Parameter& p = parameters_[name];
  ++p.fired;
  p.since = engine().nowSeconds();
}

void Animator::setBool(const std::string& name, bool value) {
  Parameter& p = parameters_[name];
  if (value && !p.value) p.since = engine().nowSeconds();
  p.value = value;
}

bool Animator::getBool(const std::string& name) const {
  auto it = parameters_.find(name);
  return it != parameters_.end() && it->second.value;
}

int Animator::triggerCount(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? 0 : it->second.fired;
}

bool Animator::playing() const {
  if (runtime().state<DisplaySettings>().reducedMotion) return false;
  const double now = engine().nowSeconds();
  for (const AnimationClip& clip : clips) {
    if (clip.whileTrue) continue;
    auto it = parameters_.find(clip.parameter);
    if (it == parameters_.end()) continue;
    const double elapsed = now - it->second.since;
    if (elapsed >= 0 && elapsed < clip.delay + clip.duration) return true;
  }
  return false;
}

void Animator::onFrame() {
  Object* moved = target ? target.get() : &object();
  // A new target: the one moved before is left at rest.
  if (lastMoved_ != moved) {
    if (Object* previous = lastMovedRef_.get(); previous != nullptr && previous == lastMoved_) {
      previous->scale = {1, 1};
      previous->offset = {0, 0};
      previous->opacity = 1;
    }
    lastMoved_ = moved;
    lastMovedRef_ = Ref<Object>(*moved);
  }
  const double now = engine().nowSeconds();
  // Reduced motion: a clip played once is not played; one held while a boolean is set jumps
  // to its end (the grub that bursts is gone at once).
  const bool still = runtime().state<DisplaySettings>().reducedMotion;
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
  float opacity = 1;
  float roll = 1;
  bool rolls = false;
  bool running = false;
  bool pathed = false;
  float pathT = 0;
  float lift = 0;
  for (const AnimationClip& clip : clips) {
    rolls = rolls || clip.rollsText;
    auto it = parameters_.find(clip.parameter);
    if (it == parameters_.end()) continue;
    const Parameter& p = it->second;
    if (clip.whileTrue && !p.value) continue;
    double elapsed = now - p.since;
    if (!clip.whileTrue) elapsed -= clip.delay;
    if (elapsed < -clip.delay - 1e-9 || (!clip.whileTrue && elapsed >= clip.duration)) continue;
    if (still && !clip.whileTrue) continue;
    if (!clip.whileTrue) running = true;
    float t = clip.duration > 0 && !still ? static_cast<float>(std::clamp(elapsed / clip.duration, 0.0, 1.0)) : 1.0f;
    if (clip.pingPong) t = t < 0.5f ? t * 2 : (1 - t) * 2;
    const float e = eased(clip.ease, t);
    scale.x *= mix(clip.scaleFrom.x, clip.scaleTo.x, e);
    scale.y *= mix(clip.scaleFrom.y, clip.scaleTo.y, e);
    opacity *= mix(clip.opacityFrom, clip.opacityTo, e);
    if (clip.shakes > 0) {
      const float swing = std::sin(t * static_cast<float>(clip.shakes) * 2 * kPi) * (1 - t);
      offset.x += clip.offsetTo.x * swing;
      offset.y += clip.offsetTo.y * swing;
    } else {
      offset.x += mix(clip.offsetFrom.x, clip.offsetTo.x, e);
      offset.y += mix(clip.offsetFrom.y, clip.offsetTo.y, e);
    }
    if (clip.followsPath) {
      pathed = true;
      pathT = e;
      lift = clip.arc * std::sin(t * kPi);
    }
    if (clip.rollsText) roll = std::min(roll, e);
  }
  if (pathed && pathFrom) {
    const Rect own = engine().rectOf(*moved);
    const Vec2 a = engine().rectOf(*pathFrom).centre();
    const Vec2 b = pathTo ? engine().rectOf(*pathTo).centre() : a;
    // Lifted, but never above the higher of the two ends (a star flying to the top bar stays on the canvas).
    const float y = std::max(mix(a.y, b.y, pathT) - lift, std::min(a.y, b.y));
    offset.x += mix(a.x, b.x, pathT) - own.centre().x;
    offset.y += y - own.centre().y;
  }
  if (hiddenWhenIdle && !running) opacity = 0;
  moved->scale = scale;
  moved->offset = offset;
  moved->opacity = opacity;
  if (rolls)
    if (Text* text = moved->get<Text>()) text->roll = roll;
}

}  // namespace estrellas
