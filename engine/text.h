#pragma once
#include <string>

#include "engine/component.h"

namespace estrellas {

// A text label drawn inside its object's rectangle, wrapped and shrunk to fit.
class Text final : public Behaviour<Text> {
 public:
  static constexpr std::string_view kKind = "Text";
  Text() = default;
  explicit Text(std::string value, float size = 48, Color tint = Color::rgb(0xFFFFFF)) : text(std::move(value)), fontSize(size), color(tint) {}

  // A new text keeps the one it replaces for an Animator that rolls from one to the other.
  void setText(std::string value) {
    if (value == text) return;
    previousText = std::move(text);
    text = std::move(value);
  }
  void setFont(std::string value) { font = std::move(value); }
  void draw(DrawContext& ctx) const override;

  std::string text;
  float fontSize = 48;
  Color color = Color::rgb(0xFFFFFF);
  std::string font = "DejaVuSans";
  // Read out by the page's accessible copy of the screen; off for a label that only repeats
  // one drawn below it.
  bool spoken = true;
  // Part of the announcement of the panel it is on; off for one the copy of the screen reads but
  // the announcement leaves out (the statement kept in view above a result).
  bool announced = true;
  HAlign hAlign = HAlign::Centre;
  VAlign vAlign = VAlign::Middle;
  // Rolling from previousText (0) to text (1), set by an Animator; at 1 only text is drawn.
  std::string previousText;
  float roll = 1;
};

}  // namespace estrellas
