#include "frontends/sdl/frame_change.h"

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

bool same(const DrawCommand& a, const DrawCommand& b) {
  return a.kind == b.kind && same(a.rect, b.rect) && a.color == b.color && a.radius == b.radius &&
         a.fontSize == b.fontSize && a.hAlign == b.hAlign && a.vAlign == b.vAlign && a.text == b.text &&
         a.font == b.font && same(a.points, b.points);
}

}  // namespace

bool sameFrame(const DrawList& a, const DrawList& b) {
  if (!(a.background == b.background) || a.commands.size() != b.commands.size()) return false;
  for (std::size_t i = 0; i < a.commands.size(); ++i) {
    if (!same(a.commands[i], b.commands[i])) return false;
  }
  return true;
}

}  // namespace estrellas
