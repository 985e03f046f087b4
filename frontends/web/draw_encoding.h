#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "frontends/shared/canvas_mapping.h"
#include "frontends/shared/text_layout.h"
#include "engine/draw_list.h"

namespace estrellas {

// Measures text for the web canvas: widths from the page's canvas (the DejaVu fonts loaded
// there), line metrics computed from the font's own tables the way the desktop's font library
// rounds them, so both frontends break and place lines alike.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual TextMeasurer& face(int font) = 0;  // 0 regular, 1 bold
  static int ascent(int pixelSize);          // from a line's top to its baseline
};

// A draw list flattened, in canvas pixels, for the page's canvas code (shell/page/canvas.js): one run
// of numbers per command and the texts, each ended by a zero byte, in one block.
//
// Starts with the background colour r, g, b (0..255). Every command then starts with its kind
// and its colour r, g, b (0..255), a (0..1):
//   0 rect          x, y, w, h
//   1 rounded rect  x, y, w, h, radius
//   2 ellipse       x, y, w, h (inscribed)
//   3 triangles     point count n, then n pairs x, y
//   4 text line     clip x, y, w, h, pen x, baseline y, font (0 regular, 1 bold), pixel size,
//                   byte offset of the line's text
struct EncodedDrawList {
  std::vector<float> numbers;
  std::string texts;
  int commands = 0;

  bool operator==(const EncodedDrawList&) const = default;
};

// The least pixel size of the lines of text in an encoded list (0 when it has none): what page
// zoom makes larger.
float smallestTextSize(const EncodedDrawList& list);

// Turns a draw list into what the page draws on a canvas of the given size in pixels, with the
// same rules as the desktop backend: edges on whole pixels, text at whole pixel sizes wrapped
// and shrunk to its box (and clipped to it), nothing with zero alpha.
class DrawEncoder {
 public:
  explicit DrawEncoder(FontMetrics& fonts) : fonts_(fonts) {}
  void encode(const DrawList& list, int width, int height, EncodedDrawList& out);

 private:
  void text(const DrawCommand& cmd, const CanvasMapping& mapping, const PixelRect& canvas, EncodedDrawList& out);
  const TextLayout& layout(int font, const std::string& text, const PixelRect& box, int pixelSize);

  FontMetrics& fonts_;
  std::unordered_map<std::string, TextLayout> layouts_;
  std::string key_;
};

}  // namespace estrellas
