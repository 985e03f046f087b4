#include "frontends/shared/canvas_mapping.h"

#include <algorithm>
#include <cmath>

namespace estrellas {

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.x, b.x);
  const int y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w);
  const int y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

CanvasMapping CanvasMapping::fit(int outputWidth, int outputHeight, Vec2 canvas) {
  return fit({static_cast<float>(std::max(outputWidth, 1)), static_cast<float>(std::max(outputHeight, 1))}, canvas);
}

CanvasMapping CanvasMapping::fit(Vec2 output, Vec2 canvas) {
  const float w = output.x;
  const float h = output.y;
  CanvasMapping m;
  m.canvas = canvas;
  m.scale = std::min(w / canvas.x, h / canvas.y);
  m.offsetX = (w - canvas.x * m.scale) / 2;
  m.offsetY = (h - canvas.y * m.scale) / 2;
  return m;
}

PixelRect CanvasMapping::toPixels(const Rect& r) const {
  // Clamped so that absurd coordinates (or NaN) from content cannot overflow the conversion.
  const auto edge = [](float v) {
    if (!(v >= -100000.0f)) v = -100000.0f;
    if (v > 100000.0f) v = 100000.0f;
    return static_cast<int>(std::lround(v));
  };
  const int x0 = edge(offsetX + r.x * scale);
  const int y0 = edge(offsetY + r.y * scale);
  const int x1 = edge(offsetX + (r.x + r.w) * scale);
  const int y1 = edge(offsetY + (r.y + r.h) * scale);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace estrellas
