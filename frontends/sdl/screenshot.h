#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/result.h"

namespace estrellas {

// Draws list with SDL's software renderer on an offscreen surface of width x height pixels,
// through the same SdlDrawBackend as the window; needs no display. The pixels are the result,
// three bytes per pixel, rows top to bottom. The result is the same on every run.
Result<std::vector<std::uint8_t>> renderToRgb(const DrawList& list, int width, int height);

// renderToRgb, then writes the pixels as an RGB PNG file (atomically: a failed write leaves no
// half-written file at pngPath).
Result<void> saveScreenshot(const DrawList& list, const std::string& pngPath, int width, int height);

// A picture as three bytes per pixel, rows top to bottom.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Decodes a PNG file.
Result<RgbImage> loadPngRgb(const std::string& path);

// How two images differ, from their decoded pixels.
struct ImageDifference {
  int width = 0;
  int height = 0;
  double meanAbsoluteDifference = 0;  // over every channel of every pixel, 0 to 255
  int largestDifference = 0;          // of any channel, 0 to 255
  double differingFraction = 0;       // pixels with a channel more than kPixelThreshold apart
};
inline constexpr int kPixelThreshold = 16;

// Decodes two PNG files and measures their difference; a problem when one cannot be read or
// their sizes differ.
Result<ImageDifference> diffPng(const std::string& a, const std::string& b);

// Whether the images have the same size and at most the fraction tolerance of their pixels
// differ by more than kPixelThreshold in some channel (tolerance 0: none may). A match is a
// report of what was found; a mismatch, or a file that cannot be read, is a problem whose
// message says what was found, for a test failure message.
Result<std::string> comparePng(const std::string& a, const std::string& b, double tolerance);

}  // namespace estrellas
