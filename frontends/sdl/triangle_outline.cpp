#include "frontends/sdl/triangle_outline.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace estrellas {

namespace {

bool before(Vec2 p, Vec2 q) { return std::tie(p.x, p.y) < std::tie(q.x, q.y); }
bool same(Vec2 p, Vec2 q) { return p.x == q.x && p.y == q.y; }

struct Side {
  Vec2 low, high;  // the end points, in a fixed order so that a shared edge looks the same twice
  Vec2 a, b, opposite;
};

bool sameEdge(const Side& s, const Side& t) { return same(s.low, t.low) && same(s.high, t.high); }

}  // namespace

std::vector<OutlineEdge> outlineEdges(const std::vector<Vec2>& points) {
  std::vector<Side> sides;
  const std::size_t n = points.size() - points.size() % 3;
  sides.reserve(n);
  for (std::size_t t = 0; t < n; t += 3) {
    const Vec2 p[3] = {points[t], points[t + 1], points[t + 2]};
    const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (!(std::fabs(area) > 0)) continue;
    for (int k = 0; k < 3; ++k) {
      const Vec2 a = p[k];
      const Vec2 b = p[(k + 1) % 3];
      if (same(a, b)) continue;
      sides.push_back({before(a, b) ? a : b, before(a, b) ? b : a, a, b, p[(k + 2) % 3]});
    }
  }
  std::sort(sides.begin(), sides.end(), [](const Side& s, const Side& t) {
    return std::tie(s.low.x, s.low.y, s.high.x, s.high.y) < std::tie(t.low.x, t.low.y, t.high.x, t.high.y);
  });

  std::vector<OutlineEdge> outline;
  for (std::size_t i = 0; i < sides.size();) {
    std::size_t j = i + 1;
    while (j < sides.size() && sameEdge(sides[i], sides[j])) ++j;
    if (j - i == 1) {
      const Side& s = sides[i];
      const float dx = s.b.x - s.a.x;
      const float dy = s.b.y - s.a.y;
      const float length = std::sqrt(dx * dx + dy * dy);
      Vec2 normal{dy / length, -dx / length};
      if (normal.x * (s.opposite.x - s.a.x) + normal.y * (s.opposite.y - s.a.y) > 0) normal = {-normal.x, -normal.y};
      outline.push_back({s.a, s.b, normal});
    }
    i = j;
  }
  return outline;
}

}  // namespace estrellas
