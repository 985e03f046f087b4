#pragma once
#include "engine/geometry.h"

namespace estrellas {

// Whole output pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

// The pixels both rectangles cover (empty when they do not overlap).
PixelRect intersect(const PixelRect& a, const PixelRect& b);

// How the reference canvas sits on an output of some pixel size: scaled uniformly to the
// largest size that fits and centred (with bars on the two remaining sides only when the output
// is more elongated than any canvas shape).
struct CanvasMapping {
  float scale = 1;
  float offsetX = 0;
  float offsetY = 0;
  Vec2 canvas{kCanvasWidth, kCanvasHeight};

  static CanvasMapping fit(int outputWidth, int outputHeight, Vec2 canvas);
  // The same for an output measured in fractions of a pixel (a page's CSS pixels).
  static CanvasMapping fit(Vec2 output, Vec2 canvas);

  Vec2 toPixels(Vec2 p) const { return {offsetX + p.x * scale, offsetY + p.y * scale}; }
  Vec2 toCanvas(Vec2 pixel) const { return {(pixel.x - offsetX) / scale, (pixel.y - offsetY) / scale}; }
  // The pixels a canvas rectangle covers: each edge rounded to the nearest pixel boundary, so
  // rectangles that touch on the canvas touch on the output, without gaps or overlaps.
  PixelRect toPixels(const Rect& r) const;
  // The pixels of the whole canvas (everything outside is bars).
  PixelRect canvasPixels() const { return toPixels(Rect{0, 0, canvas.x, canvas.y}); }
};

}  // namespace estrellas
