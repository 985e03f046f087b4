#include "engine/image.h"

#include <algorithm>
#include <cmath>

namespace estrellas {

namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a point given as fractions of rect to canvas coordinates.
Vec2 at(const Rect& r, float fx, float fy) { return {r.x + r.w * fx, r.y + r.h * fy}; }

void triangle(DrawCommand& cmd, Vec2 a, Vec2 b, Vec2 c) {
  cmd.points.push_back(a);
  cmd.points.push_back(b);
  cmd.points.push_back(c);
}

// A segment from a to b drawn as a quad of the given thickness.
void segment(DrawCommand& cmd, Vec2 a, Vec2 b, float thickness) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) return;
  const float nx = -dy / len * thickness / 2;
  const float ny = dx / len * thickness / 2;
  const Vec2 p0{a.x + nx, a.y + ny}, p1{b.x + nx, b.y + ny}, p2{b.x - nx, b.y - ny}, p3{a.x - nx, a.y - ny};
  triangle(cmd, p0, p1, p2);
  triangle(cmd, p0, p2, p3);
}

void polyline(DrawCommand& cmd, const std::vector<Vec2>& pts, float thickness) {
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) segment(cmd, pts[i], pts[i + 1], thickness);
  // Round the joints with small discs so thick bends have no notches.
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
    const int steps = 10;
    for (int s = 0; s < steps; ++s) {
      const float a0 = 2 * kPi * static_cast<float>(s) / steps, a1 = 2 * kPi * static_cast<float>(s + 1) / steps;
      const float r = thickness / 2;
      triangle(cmd, pts[i], {pts[i].x + r * std::cos(a0), pts[i].y + r * std::sin(a0)},
               {pts[i].x + r * std::cos(a1), pts[i].y + r * std::sin(a1)});
    }
  }
}

void quad(DrawCommand& cmd, Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  triangle(cmd, a, b, c);
  triangle(cmd, a, c, d);
}

void push(DrawList& list, DrawCommand::Kind kind, const Rect& rect, Color color, float radius = 0) {
  DrawCommand cmd;
  cmd.kind = kind;
  cmd.rect = rect;
  cmd.color = color;
  cmd.radius = radius;
  list.commands.push_back(std::move(cmd));
}

// Keeps the part of a convex polygon on one side of a vertical (alongX) or horizontal line.
void clipEdge(std::vector<Vec2>& poly, bool alongX, float bound, bool keepGreater) {
  const auto coord = [&](Vec2 p) { return alongX ? p.x : p.y; };
  const auto inside = [&](Vec2 p) { return keepGreater ? coord(p) >= bound : coord(p) <= bound; };
  std::vector<Vec2> out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) {
      const float t = (bound - coord(a)) / (coord(b) - coord(a));
      out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  poly = std::move(out);
}

// The part of a convex polygon inside rect (Sutherland-Hodgman), as a fan of triangles.
void clippedPolygon(DrawCommand& cmd, std::vector<Vec2> poly, const Rect& r) {
  clipEdge(poly, true, r.x, true);
  clipEdge(poly, true, r.x + r.w, false);
  clipEdge(poly, false, r.y, true);
  clipEdge(poly, false, r.y + r.h, false);
  for (std::size_t i = 1; i + 1 < poly.size(); ++i) triangle(cmd, poly[0], poly[i], poly[i + 1]);
}

// The ten corners of a five-pointed star in the square sq, the top point first.
std::vector<Vec2> starPoints(const Rect& sq) {
  const Vec2 c = sq.centre();
  std::vector<Vec2> pts;
  for (int k = 0; k < 10; ++k) {
    const float a = -kPi / 2 + static_cast<float>(k) * kPi / 5;
    const float rad = (k % 2 == 0 ? 0.5f : 0.2f) * sq.w;
    pts.push_back({c.x + rad * std::cos(a), c.y + rad * std::sin(a)});
  }
  return pts;
}

}  // namespace

void appendShape(DrawList& list, Shape shape, const Rect& r, Color color, float radius) {
  const float side = std::min(r.w, r.h);
  // Icons are drawn in the centred square of the rectangle.
  const Rect sq{r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
  DrawCommand tri;
  tri.kind = DrawCommand::Kind::Triangles;
  tri.color = color;
  tri.rect = r;
  switch (shape) {
    case Shape::Rect:
      push(list, DrawCommand::Kind::Rect, r, color);
      return;
    case Shape::RoundedRect:
      push(list, DrawCommand::Kind::RoundedRect, r, color, std::min(radius, side / 2));
      return;
    case Shape::Circle:
      push(list, DrawCommand::Kind::Circle, r, color);
      return;
    case Shape::Tick:
      polyline(tri, {at(sq, 0.14f, 0.55f), at(sq, 0.40f, 0.80f), at(sq, 0.86f, 0.24f)}, side * 0.16f);
      break;
    case Shape::Cross:
      segment(tri, at(sq, 0.2f, 0.2f), at(sq, 0.8f, 0.8f), side * 0.16f);
      segment(tri, at(sq, 0.8f, 0.2f), at(sq, 0.2f, 0.8f), side * 0.16f);
      break;
    case Shape::Star: {
      const std::vector<Vec2> pts = starPoints(sq);
      for (std::size_t i = 0; i < pts.size(); ++i) triangle(tri, sq.centre(), pts[i], pts[(i + 1) % pts.size()]);
      break;
    }
    case Shape::CrossedStar: {
      // Drawn a little smaller than a filled star so that the outline stays inside the same box.
      const float inset = side * 0.06f;
      std::vector<Vec2> pts = starPoints({sq.x + inset, sq.y + inset, side - 2 * inset, side - 2 * inset});
      pts.push_back(pts.front());
      pts.push_back(pts[1]);  // one more segment closes the first joint
      polyline(tri, pts, side * 0.08f);
      segment(tri, at(sq, 0.86f, 0.1f), at(sq, 0.14f, 0.9f), side * 0.1f);
      break;
    }
    case Shape::Hatch: {
      // Stripes rising to the right, as wide as the gaps between them, clipped to the rectangle.
      const float pitch = std::max(side * 0.16f, 6.0f);
      const float half = pitch / 4;
      for (float x = r.x - r.h; x < r.x + r.w; x += pitch) {
        clippedPolygon(tri, {{x - half, r.y + r.h}, {x + half, r.y + r.h}, {x + half + r.h, r.y}, {x - half + r.h, r.y}}, r);
      }
      break;
    }
    case Shape::Lock: {
      push(list, DrawCommand::Kind::RoundedRect, {sq.x + side * 0.18f, sq.y + side * 0.45f, side * 0.64f, side * 0.48f},
           color, side * 0.08f);
      std::vector<Vec2> arc;
      for (int i = 0; i <= 12; ++i) {
        const float a = kPi + kPi * static_cast<float>(i) / 12;
        arc.push_back({sq.x + side * (0.5f + 0.2f * std::cos(a)), sq.y + side * (0.45f + 0.25f * std::sin(a))});
      }
      polyline(tri, arc, side * 0.1f);
      break;
    }
    case Shape::Trophy:
      quad(tri, at(sq, 0.22f, 0.12f), at(sq, 0.78f, 0.12f), at(sq, 0.62f, 0.55f), at(sq, 0.38f, 0.55f));
      quad(tri, at(sq, 0.45f, 0.55f), at(sq, 0.55f, 0.55f), at(sq, 0.55f, 0.75f), at(sq, 0.45f, 0.75f));
      quad(tri, at(sq, 0.28f, 0.75f), at(sq, 0.72f, 0.75f), at(sq, 0.72f, 0.88f), at(sq, 0.28f, 0.88f));
      polyline(tri, {at(sq, 0.22f, 0.18f), at(sq, 0.1f, 0.2f), at(sq, 0.16f, 0.36f), at(sq, 0.3f, 0.4f)}, side * 0.06f);
      polyline(tri, {at(sq, 0.78f, 0.18f), at(sq, 0.9f, 0.2f), at(sq, 0.84f, 0.36f), at(sq, 0.7f, 0.4f)}, side * 0.06f);
      break;
    case Shape::Speaker:
      quad(tri, at(sq, 0.12f, 0.38f), at(sq, 0.3f, 0.38f), at(sq, 0.3f, 0.62f), at(sq, 0.12f, 0.62f));
      quad(tri, at(sq, 0.3f, 0.38f), at(sq, 0.55f, 0.15f), at(sq, 0.55f, 0.85f), at(sq, 0.3f, 0.62f));
      segment(tri, at(sq, 0.68f, 0.35f), at(sq, 0.68f, 0.65f), side * 0.06f);
      segment(tri, at(sq, 0.82f, 0.25f), at(sq, 0.82f, 0.75f), side * 0.06f);
      break;
  }
  list.commands.push_back(std::move(tri));
}

void Image::draw(DrawContext& ctx) const {
  Color c = color;
  c.a *= ctx.opacity;
  if (c.a <= 0) return;
  const std::size_t first = ctx.list.commands.size();
  appendShape(ctx.list, shape, ctx.rect, c, radius);
  if (ctx.moving)
    for (std::size_t i = first; i < ctx.list.commands.size(); ++i) ctx.list.commands[i].moving = true;
}

}  // namespace estrellas
