#pragma once
#include "engine/geometry.h"

namespace estrellas {

// The reference canvas's size and which arrangement of the screens it uses. Upright outputs get
// a canvas at least 1080 x 1920 that grows in the long direction to the output's shape; outputs
// at least a third wider than tall get the wide arrangement on a canvas at least 1920 x 1080,
// grown the same way. So the canvas fills the output (no bands) from 16:9 landscape to 9:21
// upright; beyond that it stops growing and the frontend shows the background around it.
struct CanvasShape {
  Vec2 size{kCanvasWidth, kCanvasHeight};
  bool wide = false;

  static CanvasShape forOutput(int outputWidth, int outputHeight);
  Rect rect() const { return {0, 0, size.x, size.y}; }
  bool operator==(const CanvasShape&) const = default;
};

}  // namespace estrellas
