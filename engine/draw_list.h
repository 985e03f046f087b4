#pragma once
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace estrellas {

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

// One thing to draw, in reference-canvas coordinates (y down).
struct DrawCommand {
  enum class Kind {
    Rect,         // rect filled with color
    RoundedRect,  // rect filled with color, corners of radius
    Circle,       // ellipse inscribed in rect
    Triangles,    // points, three per triangle, filled with color
    Text,         // text laid out inside rect
  };

  Kind kind = Kind::Rect;
  Rect rect;
  Color color;
  float radius = 0;          // RoundedRect
  std::vector<Vec2> points;  // Triangles
  // Text: UTF-8, wrapped at word boundaries to rect.w; when the wrapped text is taller than
  // rect.h the backend lowers the size until it fits (never below half of fontSize).
  std::string text;
  float fontSize = 48;
  std::string font = "DejaVuSans";  // "DejaVuSans" or "DejaVuSans-Bold"
  HAlign hAlign = HAlign::Centre;
  VAlign vAlign = VAlign::Middle;
  // Triangles of something an animation moves: a backend may place them on whole pixels, so
  // that a shape moving frame by frame is drawn from one cached mask instead of a new one each frame.
  bool moving = false;
};

// Everything one frame shows, back to front.
struct DrawList {
  Color background = Color::rgb(0x101828);
  Vec2 canvas{kCanvasWidth, kCanvasHeight};  // the reference canvas's size this frame
  std::vector<DrawCommand> commands;
};

// Something that can draw a draw list: the SDL backend (window and screenshots) and the web canvas.
class DrawBackend {
 public:
  virtual ~DrawBackend() = default;
  virtual void draw(const DrawList& list) = 0;
};

}  // namespace estrellas
