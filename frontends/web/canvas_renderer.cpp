#include "frontends/web/canvas_renderer.h"

#include <emscripten.h>

#include <cmath>
#include <utility>

#include "frontends/web/page_fit.h"
#include "frontends/web/page_font_metrics.h"

// Changes whenever the canvas is resized (or the page asks for a repaint).
EM_JS(int, estrellas_canvas_generation, (), { return Module.estrellasCanvas.generation; });

EM_JS(void, estrellas_canvas_size, (int* out), {
  HEAP32[out >> 2] = Module.estrellasCanvas.element.width;
  HEAP32[(out >> 2) + 1] = Module.estrellasCanvas.element.height;
});

// What the page offers the canvas (shell/page/canvas.js): its width and height in device pixels,
// the device pixel ratio and the root font size in CSS pixels.
EM_JS(void, estrellas_canvas_page, (float* out), {
  var p = Module.estrellasCanvas.page;
  HEAPF32[out >> 2] = p.width;
  HEAPF32[(out >> 2) + 1] = p.height;
  HEAPF32[(out >> 2) + 2] = p.dpr;
  HEAPF32[(out >> 2) + 3] = p.font;
});

EM_JS(void, estrellas_canvas_place, (int width, int height), { Module.estrellasCanvas.place(width, height); });

EM_JS(void, estrellas_canvas_reveal, (float x, float y, float w, float h, float canvasW, float canvasH), {
  Module.estrellasCanvas.reveal(x, y, w, h, canvasW, canvasH);
});

EM_JS(void, estrellas_canvas_fade, (), { Module.estrellasCanvas.fade(); });
EM_JS(int, estrellas_canvas_fading, (), { return Module.estrellasCanvas.fading() ? 1 : 0; });

EM_JS(double, estrellas_canvas_measure, (int font, int pixelSize, const char* text), {
  return Module.estrellasCanvas.measure(font, pixelSize, UTF8ToString(text));
});

EM_JS(void, estrellas_canvas_settle, (), { Module.estrellasCanvas.settle(); });

EM_JS(void, estrellas_canvas_paint, (const float* numbers, int count, const char* texts), {
  Module.estrellasCanvas.paint(numbers >> 2, count, texts);
});

namespace estrellas {

int CanvasTextFace::width(int pixelSize, const std::string& text) {
  if (text.empty()) return 0;
  return static_cast<int>(std::lround(estrellas_canvas_measure(font_, pixelSize, text.c_str())));
}

// As the desktop's font library rounds it: the font's line height scaled, rounded up.
int CanvasTextFace::lineSkip(int pixelSize) { return (kLineUnits * pixelSize + kUnitsPerEm - 1) / kUnitsPerEm; }

void CanvasRenderer::fadeFromShown() { estrellas_canvas_fade(); }

bool CanvasRenderer::fading() const { return estrellas_canvas_fading() != 0; }

CanvasShape CanvasRenderer::fitPage() {
  float page[4] = {1, 1, 1, 16};
  estrellas_canvas_page(page);
  const auto pixels = [](float v) { return v >= 1 && v < 1e6f ? static_cast<int>(v) : 1; };
  const PageFit fit = PageFit::forPage(pixels(page[0]), pixels(page[1]), designUnitPixels(page[2], page[3]));
  estrellas_canvas_place(fit.pixelWidth, fit.pixelHeight);
  pageScrolls_ = fit.pixelHeight > pixels(page[1]);
  return fit.shape;
}

void CanvasRenderer::reveal(const Rect& r, Vec2 canvas) { estrellas_canvas_reveal(r.x, r.y, r.w, r.h, canvas.x, canvas.y); }

void CanvasRenderer::draw(const DrawList& list) {
  int size[2] = {1, 1};
  estrellas_canvas_size(size);
  encoder_.encode(list, size[0], size[1], next_);
  const int generation = estrellas_canvas_generation();
  changedLast_ = !(next_ == shown_);
  if (generation == shownGeneration_ && !changedLast_) {
    estrellas_canvas_settle();
    return;
  }
  std::swap(next_, shown_);
  shownGeneration_ = generation;
  estrellas_canvas_paint(shown_.numbers.data(), shown_.commands, shown_.texts.c_str());
  ++drawn_;
}

}  // namespace estrellas
