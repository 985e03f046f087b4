#include "frontends/sdl/screenshot.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "frontends/sdl/sdl_draw_backend.h"
#include "engine/file_system.h"
#include "stb_image.h"
#include "stb_image_write.h"

namespace estrellas {

namespace {

constexpr int kMaxSide = 16384;

void appendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  bytes->insert(bytes->end(), begin, begin + size);
}

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::shared_ptr<unsigned char> pixels;
};

Result<DecodedImage> decode(const std::string& path) {
  DecodedImage image;
  int channels = 0;
  image.pixels.reset(stbi_load(path.c_str(), &image.width, &image.height, &channels, 3), stbi_image_free);
  if (!image.pixels) return Problem{"cannot read the image " + path + ": " + stbi_failure_reason()};
  return image;
}

}  // namespace

Result<std::vector<std::uint8_t>> renderToRgb(const DrawList& list, int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    return Problem{"screenshot size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not between 1 and " + std::to_string(kMaxSide)};
  // Keeps SDL from bringing up a GL context for anything software-rendered.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
  if (!surface) return Problem{std::string("cannot make an offscreen surface: ") + SDL_GetError()};
  RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) return Problem{std::string("cannot make the software renderer: ") + SDL_GetError()};
  std::vector<std::uint8_t> rgb;
  {
    SdlDrawBackend backend(renderer.get());
    if (const Result<void> fonts = backend.fonts(); !fonts.ok()) return fonts.problem();
    backend.draw(list);
    rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u, 0);
    if (SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) != 0)
      return Problem{std::string("cannot read the drawn pixels: ") + SDL_GetError()};
  }
  return rgb;
}

Result<RgbImage> loadPngRgb(const std::string& path) {
  const Result<DecodedImage> decoded = decode(path);
  if (!decoded.ok()) return decoded.problem();
  const DecodedImage& image = decoded.value();
  const auto* begin = image.pixels.get();
  return RgbImage{image.width, image.height,
                  std::vector<std::uint8_t>(begin, begin + static_cast<std::size_t>(image.width) *
                                                               static_cast<std::size_t>(image.height) * 3u)};
}

Result<void> saveScreenshot(const DrawList& list, const std::string& pngPath, int width, int height) {
  Result<std::vector<std::uint8_t>> rgb = renderToRgb(list, width, height);
  if (!rgb.ok()) return rgb.problem();
  std::vector<std::uint8_t> png;
  if (stbi_write_png_to_func(appendBytes, &png, width, height, 3, rgb.value().data(), width * 3) == 0)
    return Problem{"cannot encode the screenshot as PNG"};
  try {
    PosixFileSystem files;
    files.writeAtomically(pngPath, png);
  } catch (const FileError& e) {
    return Problem{"cannot write the screenshot " + pngPath + ": " + e.what()};
  }
  return {};
}

Result<ImageDifference> diffPng(const std::string& a, const std::string& b) {
  const Result<DecodedImage> firstRead = decode(a);
  if (!firstRead.ok()) return firstRead.problem();
  const Result<DecodedImage> secondRead = decode(b);
  if (!secondRead.ok()) return secondRead.problem();
  const DecodedImage& first = firstRead.value();
  const DecodedImage& second = secondRead.value();
  if (first.width != second.width || first.height != second.height)
    return Problem{a + " is " + std::to_string(first.width) + "x" + std::to_string(first.height) + " but " + b +
                   " is " + std::to_string(second.width) + "x" + std::to_string(second.height)};
  const std::size_t pixels = static_cast<std::size_t>(first.width) * static_cast<std::size_t>(first.height);
  const unsigned char* p = first.pixels.get();
  const unsigned char* q = second.pixels.get();
  ImageDifference difference;
  difference.width = first.width;
  difference.height = first.height;
  // Pixel for pixel the same (a golden compared with its own renderer's shot, mostly): no
  // difference to measure.
  if (std::memcmp(p, q, pixels * 3) == 0) return difference;
  double total = 0;
  std::size_t differing = 0;
  int largest = 0;
  for (std::size_t i = 0; i < pixels; ++i) {
    int pixelLargest = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int d = std::abs(static_cast<int>(p[i * 3 + c]) - static_cast<int>(q[i * 3 + c]));
      total += d;
      pixelLargest = std::max(pixelLargest, d);
    }
    largest = std::max(largest, pixelLargest);
    if (pixelLargest > kPixelThreshold) ++differing;
  }
  difference.meanAbsoluteDifference = pixels == 0 ? 0 : total / static_cast<double>(pixels * 3);
  difference.largestDifference = largest;
  difference.differingFraction = pixels == 0 ? 0 : static_cast<double>(differing) / static_cast<double>(pixels);
  return difference;
}

Result<std::string> comparePng(const std::string& a, const std::string& b, double tolerance) {
  const Result<ImageDifference> measured = diffPng(a, b);
  if (!measured.ok()) return measured.problem();
  const ImageDifference& d = measured.value();
  const bool same = d.differingFraction <= tolerance;
  char line[256];
  std::snprintf(line, sizeof line, "%dx%d: %.4f%% of pixels differ (tolerance %.4f%%), mean difference %.3f, largest %d",
                d.width, d.height, d.differingFraction * 100, tolerance * 100, d.meanAbsoluteDifference,
                d.largestDifference);
  if (!same) return Problem{std::string("mismatch, ") + line};
  return std::string("match, ") + line;
}

}  // namespace estrellas
