#include "frontends/web/page_fit.h"

#include <algorithm>
#include <cmath>

namespace estrellas {

namespace {

// The wide arrangement is kept while the page's width holds it at this share of the design
// scale or more, so that a window a few pixels too narrow is not turned upright.
constexpr float kWideKeptFrom = 0.95f;

}  // namespace

float designUnitPixels(float devicePixelRatio, float rootFontCssPixels) {
  // A page that reports nothing sensible gets the usual 1 and 16 px.
  const float dpr = devicePixelRatio > 0 && devicePixelRatio < 100 ? devicePixelRatio : 1;
  const float font = rootFontCssPixels >= 1 && rootFontCssPixels < 1000 ? rootFontCssPixels : 16;
  return kDesignCssPixelsPerUnit * font / 16 * dpr;
}

PageFit PageFit::forPage(int width, int height, float unitPixels) {
  const int w = std::max(width, 1);
  const int h = std::max(height, 1);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float unit = unitPixels > 0 ? unitPixels : 1;
  const CanvasShape filled = CanvasShape::forOutput(w, h);
  if (filled.wide && fw / kWideCanvasWidth < kWideKeptFrom * unit) {
    // Too narrow for the wide arrangement: upright, at the design scale where the width holds
    // it, as tall as its column.
    const float scale = std::min(unit, fw / kCanvasWidth);
    const float canvasHeight = std::max(kCanvasHeight, fh / scale);
    return {{{fw / scale, canvasHeight}, false}, w, std::max(h, static_cast<int>(std::lround(canvasHeight * scale)))};
  }
  const Vec2 least = filled.wide ? Vec2{kWideCanvasWidth, kWideCanvasHeight} : Vec2{kCanvasWidth, kCanvasHeight};
  const float fits = std::min(fw / least.x, fh / least.y);
  // Room to spare: the canvas grows around the content, which keeps the design scale. Else the
  // screens shrink to fill the page, as on any output (the canvas then has its arrangement's
  // least size one way and the page's shape).
  const float scale = std::min(fits, unit);
  return {{{fw / scale, fh / scale}, filled.wide}, w, h};
}

}  // namespace estrellas
