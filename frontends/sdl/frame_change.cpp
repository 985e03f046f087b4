#include "frontends/sdl/frame_change.h"

#include <algorithm>
#include <cmath>

namespace estrellas {

namespace {

bool same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool same(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  }
  return true;
}

// Anti-aliased edges and shapes placed on whole pixels reach this far past their rectangle.
constexpr int kEdgePixels = 2;
// More places than this are merged into the one rectangle around them all.
constexpr std::size_t kMostAreas = 24;
// Places covering more of the canvas than this are not worth drawing apart.
constexpr double kMostShare = 0.6;

}  // namespace

PixelRect pixelsReached(const DrawCommand& cmd, const CanvasMapping& mapping) {
  if (cmd.kind != DrawCommand::Kind::Triangles) {
    const PixelRect r = mapping.toPixels(cmd.rect);
    return {r.x - kEdgePixels, r.y - kEdgePixels, r.w + 2 * kEdgePixels, r.h + 2 * kEdgePixels};
  }
  if (cmd.points.empty()) return {};
  Vec2 low = mapping.toPixels(cmd.points[0]), high = low;
  for (const Vec2& p : cmd.points) {
    const Vec2 q = mapping.toPixels(p);
    low = {std::min(low.x, q.x), std::min(low.y, q.y)};
    high = {std::max(high.x, q.x), std::max(high.y, q.y)};
  }
  const int x0 = static_cast<int>(std::floor(low.x)) - kEdgePixels;
  const int y0 = static_cast<int>(std::floor(low.y)) - kEdgePixels;
  return {x0, y0, static_cast<int>(std::ceil(high.x)) + kEdgePixels - x0,
          static_cast<int>(std::ceil(high.y)) + kEdgePixels - y0};
}

namespace {

bool touch(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

PixelRect around(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// Places that touch become the rectangle around them, until none touch.
void merge(std::vector<PixelRect>& areas) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < areas.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        if (!touch(areas[i], areas[j])) continue;
        areas[i] = around(areas[i], areas[j]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
}

}  // namespace

bool sameCommand(const DrawCommand& a, const DrawCommand& b) {
  return a.kind == b.kind && same(a.rect, b.rect) && a.color == b.color && a.radius == b.radius &&
         a.fontSize == b.fontSize && a.hAlign == b.hAlign && a.vAlign == b.vAlign && a.text == b.text &&
         a.font == b.font && a.moving == b.moving && same(a.points, b.points);
}

bool sameFrame(const DrawList& a, const DrawList& b) {
  if (!(a.background == b.background) || a.commands.size() != b.commands.size()) return false;
  for (std::size_t i = 0; i < a.commands.size(); ++i) {
    if (!sameCommand(a.commands[i], b.commands[i])) return false;
  }
  return true;
}

std::optional<std::vector<PixelRect>> changedAreas(const DrawList& shown, const DrawList& next,
                                                   const CanvasMapping& mapping) {
  if (!(shown.background == next.background) || !same(Rect{0, 0, shown.canvas.x, shown.canvas.y},
                                                       Rect{0, 0, next.canvas.x, next.canvas.y}))
    return std::nullopt;
  const auto& a = shown.commands;
  const auto& b = next.commands;
  // The commands both frames begin and end with are left out; in between, the same number of
  // commands are compared one to one, and otherwise all of them count as changed.
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && sameCommand(a[head], b[head])) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && sameCommand(a[a.size() - 1 - tail], b[b.size() - 1 - tail]))
    ++tail;
  const PixelRect canvas = mapping.canvasPixels();
  std::vector<PixelRect> areas;
  const auto add = [&](const DrawCommand& cmd) {
    const PixelRect r = intersect(pixelsReached(cmd, mapping), canvas);
    if (!r.empty()) areas.push_back(r);
  };
  if (a.size() == b.size()) {
    for (std::size_t i = head; i < a.size() - tail; ++i) {
      if (sameCommand(a[i], b[i])) continue;
      add(a[i]);
      add(b[i]);
    }
  } else {
    for (std::size_t i = head; i < a.size() - tail; ++i) add(a[i]);
    for (std::size_t i = head; i < b.size() - tail; ++i) add(b[i]);
  }
  merge(areas);
  if (areas.size() > kMostAreas) {
    PixelRect all = areas[0];
    for (const PixelRect& r : areas) all = around(all, r);
    areas = {all};
  }
  double covered = 0;
  for (const PixelRect& r : areas) covered += static_cast<double>(r.w) * r.h;
  if (covered > kMostShare * static_cast<double>(canvas.w) * canvas.h) return std::nullopt;
  return areas;
}

}  // namespace estrellas
