#pragma once
// Plain geometry and colour types shared by layout, drawing and input.

namespace estrellas {

// The reference canvas every layout is expressed in; frontends scale it to the window. These
// are its least size upright (9:16); it grows with the window's shape (canvas_shape.h), and a
// window wider than tall gets the wide canvas, at least 1920 x 1080, with the wide arrangement.
inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;
inline constexpr float kWideCanvasWidth = 1920.0f;
inline constexpr float kWideCanvasHeight = 1080.0f;

struct Vec2 {
  float x = 0;
  float y = 0;
  bool operator==(const Vec2&) const = default;
};

// Axis-aligned rectangle, y grows downwards.
struct Rect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;

  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Vec2 centre() const { return {x + w / 2, y + h / 2}; }
};

// Colour components from 0 to 1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  static constexpr Color rgb(unsigned hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
  }
  bool operator==(const Color&) const = default;
};

// Where an object sits inside its parent: anchors are fractions of the parent's size,
// offsets are reference-canvas units added to the anchored corners.
struct Layout {
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{1, 1};
  Vec2 offsetMin{0, 0};
  Vec2 offsetMax{0, 0};

  // Fills the parent, optionally inset by a margin on every side.
  static Layout fill(float margin = 0) { return {{0, 0}, {1, 1}, {margin, margin}, {-margin, -margin}}; }
  // A fixed-size box whose top-left corner is at (x, y) from the parent's top-left corner.
  static Layout box(float x, float y, float w, float h) { return {{0, 0}, {0, 0}, {x, y}, {x + w, y + h}}; }
  // A fixed-size box centred on a point given as fractions of the parent (0.5, 0.5 is the middle).
  static Layout centred(float w, float h, float fx = 0.5f, float fy = 0.5f) {
    return {{fx, fy}, {fx, fy}, {-w / 2, -h / 2}, {w / 2, h / 2}};
  }
  // Full width of the parent, fixed height, top edge at y from the parent's top.
  static Layout row(float y, float h, float margin = 0) { return {{0, 0}, {1, 0}, {margin, y}, {-margin, y + h}}; }

  Rect resolve(const Rect& parent) const {
    const float x0 = parent.x + parent.w * anchorMin.x + offsetMin.x;
    const float y0 = parent.y + parent.h * anchorMin.y + offsetMin.y;
    const float x1 = parent.x + parent.w * anchorMax.x + offsetMax.x;
    const float y1 = parent.y + parent.h * anchorMax.y + offsetMax.y;
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

}  // namespace estrellas
