#include "frontends/sdl/shape_cache.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
  std::vector<Uint32> pixels(w * h);
  const float rx = static_cast<float>(width) / 2;
  const float ry = static_cast<float>(height) / 2;
  for (std::size_t y = 0; y < h; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      const float c = coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, rx, ry, rx, ry);
      const auto alpha = static_cast<Uint32>(c * 255.0f + 0.5f);
      pixels[y * w + x] = (alpha << 24) | 0x00FFFFFFu;
    }
  }
  TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height));
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), width * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return cache_.insert(key, SizedTexture{std::move(texture), width, height}, w * h * 4).texture.get();
}

}  // namespace estrellas
