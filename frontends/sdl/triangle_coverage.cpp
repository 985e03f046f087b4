#include "frontends/sdl/triangle_coverage.h"

#include <algorithm>
#include <cmath>

namespace estrellas {

namespace {

constexpr int kSamples = 4;  // per side of a pixel

// A triangle as three edge functions, each positive on its inner side, and its bounding box.
struct Edges {
  float a[3], b[3], c[3];
  float minX, minY, maxX, maxY;

  bool contains(float x, float y) const {
    for (int k = 0; k < 3; ++k)
      if (a[k] * x + b[k] * y + c[k] < 0) return false;
    return true;
  }
};

bool edgesOf(const Vec2* p, Edges& e) {
  const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
  if (!(std::fabs(area) > 0)) return false;  // no area (or not a number)
  const float sign = area > 0 ? 1.0f : -1.0f;
  for (int k = 0; k < 3; ++k) {
    const Vec2 u = p[k];
    const Vec2 v = p[(k + 1) % 3];
    e.a[k] = -(v.y - u.y) * sign;
    e.b[k] = (v.x - u.x) * sign;
    e.c[k] = -(e.a[k] * u.x + e.b[k] * u.y);
  }
  e.minX = std::min({p[0].x, p[1].x, p[2].x});
  e.maxX = std::max({p[0].x, p[1].x, p[2].x});
  e.minY = std::min({p[0].y, p[1].y, p[2].y});
  e.maxY = std::max({p[0].y, p[1].y, p[2].y});
  return true;
}

}  // namespace

std::vector<std::uint8_t> triangleCoverage(const std::vector<Vec2>& points, int width, int height) {
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  const auto h = static_cast<std::size_t>(std::max(height, 0));
  std::vector<std::uint8_t> mask(w * h, 0);
  std::vector<Edges> triangles;
  for (std::size_t t = 0; t + 2 < points.size(); t += 3) {
    Edges e{};
    if (edgesOf(&points[t], e)) triangles.push_back(e);
  }
  if (triangles.empty()) return mask;

  std::vector<const Edges*> near;
  for (std::size_t y = 0; y < h; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      const auto px = static_cast<float>(x);
      const auto py = static_cast<float>(y);
      near.clear();
      for (const Edges& e : triangles)
        if (e.maxX >= px && e.minX <= px + 1 && e.maxY >= py && e.minY <= py + 1) near.push_back(&e);
      if (near.empty()) continue;
      // A triangle holding all four corners holds the whole pixel: most pixels of a shape.
      const auto holdsPixel = [&](const Edges* e) {
        return e->contains(px, py) && e->contains(px + 1, py) && e->contains(px, py + 1) && e->contains(px + 1, py + 1);
      };
      if (std::any_of(near.begin(), near.end(), holdsPixel)) {
        mask[y * w + x] = 255;
        continue;
      }
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float qx = px + (static_cast<float>(sx) + 0.5f) / kSamples;
          const float qy = py + (static_cast<float>(sy) + 0.5f) / kSamples;
          for (const Edges* e : near) {
            if (e->contains(qx, qy)) {
              ++covered;
              break;
            }
          }
        }
      }
      mask[y * w + x] = static_cast<std::uint8_t>((covered * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
    }
  }
  return mask;
}

}  // namespace estrellas
