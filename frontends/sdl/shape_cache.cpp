#include "frontends/sdl/shape_cache.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontends/sdl/triangle_coverage.h"

namespace estrellas {

namespace {

constexpr std::size_t kMaxShapes = 256;
constexpr std::size_t kMaxShapeBytes = 64u * 1024u * 1024u;
constexpr long kMaxShapePixels = 2048L * 2048L;

// Coverage of the pixel whose centre is (px, py) by the ellipse with centre (cx, cy) and radii
// (rx, ry), from an estimate of the signed distance to its edge.
float coverage(float px, float py, float cx, float cy, float rx, float ry) {
  const float dx = px - cx;
  const float dy = py - cy;
  float distance = 0;
  if (rx == ry) {
    distance = std::sqrt(dx * dx + dy * dy) - rx;
  } else {
    const float k0 = std::sqrt((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry));
    const float k1 = std::sqrt((dx * dx) / (rx * rx * rx * rx) + (dy * dy) / (ry * ry * ry * ry));
    if (k1 <= 0) return 1;
    distance = k0 * (k0 - 1) / k1;
  }
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

}  // namespace

ShapeCache::ShapeCache(SDL_Renderer* renderer) : renderer_(renderer), cache_(kMaxShapes, kMaxShapeBytes) {}

SDL_Texture* ShapeCache::ellipse(int width, int height) {
  if (width <= 0 || height <= 0 || static_cast<long>(width) * height > kMaxShapePixels) return nullptr;
  const std::string key = std::to_string(width) + "x" + std::to_string(height);
  if (SizedTexture* cached = cache_.find(key)) return cached->texture.get();

  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  std::vector<std::uint8_t> mask(w * h);
  const float rx = static_cast<float>(width) / 2;
  const float ry = static_cast<float>(height) / 2;
  for (std::size_t y = 0; y < h; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      const float c = coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, rx, ry, rx, ry);
      mask[y * w + x] = static_cast<std::uint8_t>(c * 255.0f + 0.5f);
    }
  }
  return maskTexture(key, mask, width, height);
}

SDL_Texture* ShapeCache::triangles(const std::vector<Vec2>& points, PixelRect& where) {
  const std::size_t n = points.size() - points.size() % 3;
  if (n == 0) return nullptr;
  float minX = points[0].x, minY = points[0].y, maxX = points[0].x, maxY = points[0].y;
  for (std::size_t i = 0; i < n; ++i) {
    minX = std::min(minX, points[i].x);
    minY = std::min(minY, points[i].y);
    maxX = std::max(maxX, points[i].x);
    maxY = std::max(maxY, points[i].y);
  }
  // Far outside any output, or not numbers at all: left to the caller.
  if (!(minX > -1e6f && minY > -1e6f && maxX < 1e6f && maxY < 1e6f)) return nullptr;
  const int x0 = static_cast<int>(std::floor(minX));
  const int y0 = static_cast<int>(std::floor(minY));
  const int width = static_cast<int>(std::ceil(maxX)) - x0;
  const int height = static_cast<int>(std::ceil(maxY)) - y0;
  if (width <= 0 || height <= 0 || static_cast<long>(width) * height > kMaxShapePixels) return nullptr;
  where = {x0, y0, width, height};

  // The same shape at the same place within a pixel (to a sixteenth) is the same mask.
  std::vector<Vec2> local(n);
  std::string key = "triangles " + std::to_string(width) + "x" + std::to_string(height);
  for (std::size_t i = 0; i < n; ++i) {
    const long qx = std::lround((points[i].x - static_cast<float>(x0)) * 16);
    const long qy = std::lround((points[i].y - static_cast<float>(y0)) * 16);
    local[i] = {static_cast<float>(qx) / 16, static_cast<float>(qy) / 16};
    key += ' ' + std::to_string(qx) + ',' + std::to_string(qy);
  }
  if (SizedTexture* cached = cache_.find(key)) return cached->texture.get();
  const std::vector<std::uint8_t> mask = triangleCoverage(local, width, height);
  if (std::all_of(mask.begin(), mask.end(), [](std::uint8_t a) { return a == 0; })) return nullptr;
  return maskTexture(key, mask, width, height);
}

SDL_Texture* ShapeCache::maskTexture(const std::string& key, const std::vector<std::uint8_t>& coverage, int width,
                                     int height) {
  std::vector<Uint32> pixels(coverage.size());
  for (std::size_t i = 0; i < coverage.size(); ++i) pixels[i] = (Uint32{coverage[i]} << 24) | 0x00FFFFFFu;
  TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height));
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), width * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return cache_.insert(key, SizedTexture{std::move(texture), width, height}, pixels.size() * 4).texture.get();
}

}  // namespace estrellas
