#pragma once
#include "frontends/web/draw_encoding.h"
#include "engine/canvas_shape.h"
#include "engine/draw_list.h"

namespace estrellas {

// One DejaVu face as the page's canvas sets it: widths measured there, line metrics from the
// font's tables.
class CanvasTextFace final : public TextMeasurer {
 public:
  explicit CanvasTextFace(int font) : font_(font) {}
  int width(int pixelSize, const std::string& text) override;
  int lineSkip(int pixelSize) override;
  int lineHeight(int pixelSize) override { return lineSkip(pixelSize); }

 private:
  int font_;
};

class CanvasFontMetrics final : public FontMetrics {
 public:
  TextMeasurer& face(int font) override { return font == 1 ? bold_ : regular_; }

 private:
  CanvasTextFace regular_{0};
  CanvasTextFace bold_{1};
};

// Draws draw lists into the page's <canvas> with Canvas 2D; the painting itself is in the
// page's script (shell/page/canvas.js). A frame identical to the one on screen is not painted again
// unless the canvas changed size.
class CanvasRenderer final : public DrawBackend {
 public:
  CanvasRenderer() : encoder_(fonts_) {}
  void draw(const DrawList& list) override;
  // The frame on the page fades out over the next ones (a change of screen).
  void fadeFromShown();
  bool fading() const;  // a fade started by fadeFromShown still runs
  // Sizes the page's canvas element for the page as it is now (page_fit.h) and gives the
  // reference canvas drawn on it.
  CanvasShape fitPage();
  // Whether the element is taller than the page's window (the page scrolls vertically).
  bool pageScrolls() const { return pageScrolls_; }
  // Scrolls the page, when it must, so that this rectangle of the canvas is in sight.
  void reveal(const Rect& onCanvas, Vec2 canvas);
  int framesDrawn() const { return drawn_; }
  // Whether the last frame drawn differed from the one before it (something moved).
  bool changedLast() const { return changedLast_; }
  // The pixel size of the smallest line of text on the canvas now.
  float smallestTextDrawn() const { return smallestTextSize(shown_); }

 private:
  CanvasFontMetrics fonts_;
  DrawEncoder encoder_;
  EncodedDrawList next_;
  EncodedDrawList shown_;
  int shownGeneration_ = -1;
  int drawn_ = 0;
  bool changedLast_ = false;
  bool pageScrolls_ = false;
};

}  // namespace estrellas
