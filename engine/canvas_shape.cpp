#include "engine/canvas_shape.h"

#include <algorithm>

namespace estrellas {

namespace {
// The longest side grows to at most 21/9 of the shortest, then the canvas keeps its shape.
constexpr float kMostElongated = 21.0f / 9.0f;
// From this width-to-height ratio up, the wide arrangement is used.
constexpr float kWideFrom = 4.0f / 3.0f;
}  // namespace

CanvasShape CanvasShape::forOutput(int outputWidth, int outputHeight) {
  const float w = static_cast<float>(std::max(outputWidth, 1));
  const float h = static_cast<float>(std::max(outputHeight, 1));
  const float ratio = w / h;
  if (ratio >= kWideFrom) {
    // Height 1080 once the output is at least 16:9, else width 1920 and a taller canvas.
    if (ratio >= kWideCanvasWidth / kWideCanvasHeight)
      return {{kWideCanvasHeight * std::min(ratio, kMostElongated), kWideCanvasHeight}, true};
    return {{kWideCanvasWidth, kWideCanvasWidth / ratio}, true};
  }
  const float tall = h / w;
  if (tall >= kCanvasHeight / kCanvasWidth) return {{kCanvasWidth, kCanvasWidth * std::min(tall, kMostElongated)}, false};
  return {{kCanvasHeight / tall, kCanvasHeight}, false};
}

}  // namespace estrellas
