#pragma once
#include "engine/canvas_shape.h"

namespace estrellas {

// How big the game is on the page. Its layouts are drawn at a fixed size in CSS pixels (the
// design scale, which follows the page's root font size), so page zoom and a larger default
// font make every text and control larger; the canvas grows in both directions around the
// content to fill the page. A page too small for the design scale shows the screens smaller,
// filling it as a phone's screen is filled; a page too narrow for the wide arrangement at that
// scale gets the upright one instead, as tall as it needs, and scrolls vertically (never
// horizontally).
struct PageFit {
  CanvasShape shape;
  // The canvas element's size in device pixels: the page's width, and its height or more.
  int pixelWidth = 1;
  int pixelHeight = 1;

  // `width` x `height`: the device pixels the page offers (its width without a scroll bar, its
  // height below the warning strip); `unitPixels`: device pixels per canvas unit at the design
  // scale.
  static PageFit forPage(int width, int height, float unitPixels);
};

// CSS pixels per canvas unit at the design scale with the browser's default 16 px font: the
// upright column's 1080 units fill a phone 390 CSS pixels wide.
inline constexpr float kDesignCssPixelsPerUnit = 390.0f / 1080.0f;

// Device pixels per canvas unit at the design scale for this page.
float designUnitPixels(float devicePixelRatio, float rootFontCssPixels);

}  // namespace estrellas
