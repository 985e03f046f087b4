#pragma once
#include <string>
#include <vector>

namespace estrellas {

// Measures text set in one font at a pixel size (the SDL backend does it with SDL2_ttf).
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual int width(int pixelSize, const std::string& text) = 0;
  virtual int lineSkip(int pixelSize) = 0;    // from one line's top to the next line's top
  virtual int lineHeight(int pixelSize) = 0;  // height of one rendered line
};

// Text broken into lines at one pixel size.
struct TextLayout {
  int pixelSize = 0;
  int lineSkip = 0;
  int height = 0;  // of the whole block of lines
  std::vector<std::string> lines;
  std::vector<int> widths;
};

// Wraps UTF-8 text at spaces (and at "\n") to maxWidth, and a path too wide for a line after
// its slashes. When the wrapped block is wider or
// taller than the box, the size is lowered until it fits, but never below half of pixelSize;
// if even that size does not fit, words too long for a line are broken between characters and
// the block may still be taller than the box (the caller clips it).
TextLayout layoutText(const std::string& text, int maxWidth, int maxHeight, int pixelSize, TextMeasurer& measurer);

}  // namespace estrellas
