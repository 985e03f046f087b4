#include "frontends/sdl/sdl_draw_backend.h"

#include "frontends/shared/edge_bands.h"
#include "frontends/sdl/frame_change.h"

#include <algorithm>
#include <cmath>


namespace estrellas {

namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 channel(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<Uint8>(v * 255.0f + 0.5f);
}

SDL_Rect sdlRect(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

SdlDrawBackend::SdlDrawBackend(SDL_Renderer* renderer, const std::string& fontDirectory)
    : renderer_(renderer), shapes_(renderer), text_(renderer, fontDirectory) {}

void SdlDrawBackend::draw(const DrawList& list) { drawPart(list, 0, list.commands.size()); }

void SdlDrawBackend::drawPart(const DrawList& list, std::size_t first, std::size_t last) {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  mapping_ = CanvasMapping::fit(w, h, list.canvas);
  canvas_ = mapping_.canvasPixels();
  clip_ = canvas_;
  outputW_ = w;
  outputH_ = h;

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  markHidden(list);
  if (first == 0) {
    // Where the canvas does not reach, its backgrounds and bars are carried on to the edges.
    for (const EdgeBand& band : edgeBands(list, mapping_, w, h)) {
      setColor(band.color);
      fillRect(band.rect);
    }
    // Unless one of the list's own opaque rectangles paints all of it over.
    if (!backgroundCovered_ || last < list.commands.size()) {
      Color background = list.background;
      background.a = 1;
      setColor(background);
      fillRect(canvas_);
    }
  }
  drawCommands(list, first, std::min(last, list.commands.size()));
  SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

bool sameBands(const std::vector<EdgeBand>& a, const std::vector<EdgeBand>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const PixelRect& p = a[i].rect;
    const PixelRect& q = b[i].rect;
    if (p.x != q.x || p.y != q.y || p.w != q.w || p.h != q.h || !(a[i].color == b[i].color)) return false;
  }
  return true;
}

bool touches(const PixelRect& a, const PixelRect& b) { return !intersect(a, b).empty(); }

}  // namespace

void SdlDrawBackend::drawChanges(const DrawList& list, const DrawList& shown) {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const CanvasMapping mapping = CanvasMapping::fit(w, h, list.canvas);
  const bool sameMapping = mapping.scale == mapping_.scale && mapping.offsetX == mapping_.offsetX &&
                           mapping.offsetY == mapping_.offsetY && w == outputW_ && h == outputH_;
  const std::optional<std::vector<PixelRect>> areas =
      sameMapping ? changedAreas(shown, list, mapping) : std::nullopt;
  if (!areas || !sameBands(edgeBands(list, mapping, w, h), edgeBands(shown, mapping, w, h))) {
    draw(list);
    return;
  }
  ++partDraws_;
  if (areas->empty()) return;
  mapping_ = mapping;
  canvas_ = mapping_.canvasPixels();
  markHidden(list);
  Color background = list.background;
  background.a = 1;
  for (const PixelRect& area : *areas) {
    clip_ = intersect(area, canvas_);
    if (clip_.empty()) continue;
    const SDL_Rect areaClip = sdlRect(clip_);
    SDL_RenderSetClipRect(renderer_, &areaClip);
    setColor(background);
    fillRect(clip_);
    drawCommands(list, 0, list.commands.size());
  }
  clip_ = canvas_;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlDrawBackend::drawCommands(const DrawList& list, std::size_t first, std::size_t last) {
  const SDL_Rect clip = sdlRect(clip_);
  SDL_RenderSetClipRect(renderer_, &clip);
  const bool whole = clip_.x == canvas_.x && clip_.y == canvas_.y && clip_.w == canvas_.w && clip_.h == canvas_.h;
  for (std::size_t i = first; i < last; ++i) {
    const DrawCommand& cmd = list.commands[i];
    if (!(cmd.color.a > 0) || hidden_[i] != 0) continue;
    // Drawing only a part of the frame: what cannot reach into it is left out.
    if (!whole && !touches(pixelsReached(cmd, mapping_), clip_)) continue;
    switch (cmd.kind) {
      case DrawCommand::Kind::Rect:
        setColor(cmd.color);
        fillRect(cmd.color.a >= 1 ? opaqueParts_[i] : mapping_.toPixels(cmd.rect));
        break;
      case DrawCommand::Kind::RoundedRect:
        drawRoundedRect(cmd);
        break;
      case DrawCommand::Kind::Circle:
        drawCircle(cmd);
        break;
      case DrawCommand::Kind::Triangles:
        drawTriangles(cmd.points, cmd.color, cmd.moving);
        break;
      case DrawCommand::Kind::Text:
        drawText(cmd);
        break;
    }
  }
}

namespace {

bool inside(const Rect& outer, const Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
         outer.y + outer.h >= inner.y + inner.h;
}

// Where a command draws, or an empty rectangle when that is not known.
Rect extent(const DrawCommand& cmd) {
  if (cmd.kind != DrawCommand::Kind::Triangles) return cmd.rect;
  if (cmd.points.empty()) return {};
  float x0 = cmd.points[0].x, y0 = cmd.points[0].y, x1 = x0, y1 = y0;
  for (const Vec2& p : cmd.points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
         outer.y + outer.h >= inner.y + inner.h;
}

// Along one axis, a span from start of length size loses the end that the cover's span
// [coverStart, coverEnd) takes off: its start, or else its end. Whether it lost any.
bool cutSpan(int& start, int& size, int coverStart, int coverEnd) {
  const int end = start + size;
  if (coverStart <= start && coverEnd > start) {
    size = end - coverEnd;
    start = coverEnd;
    return true;
  }
  if (coverStart < end && coverEnd >= end) {
    size = coverStart - start;
    return true;
  }
  return false;
}

// Whether the cover's span [coverStart, coverEnd) reaches right across the span from start of
// length size.
bool spans(int start, int size, int coverStart, int coverEnd) { return coverStart <= start && coverEnd >= start + size; }

// What is left of r where no cover reaches across it: a cover as wide as r takes off its top or
// bottom, one as tall as r its left or right side.
PixelRect uncovered(PixelRect r, const std::vector<PixelRect>& covers) {
  for (bool cut = true; cut && !r.empty();) {
    cut = false;
    for (const PixelRect& c : covers) {
      if (r.empty()) break;
      if (spans(r.x, r.w, c.x, c.x + c.w))
        cut = cutSpan(r.y, r.h, c.y, c.y + c.h) || cut;
      else if (spans(r.y, r.h, c.y, c.y + c.h))
        cut = cutSpan(r.x, r.w, c.x, c.x + c.w) || cut;
    }
  }
  return r;
}

}  // namespace

void SdlDrawBackend::markHidden(const DrawList& list) {
  // Commands wholly under a later opaque rectangle (a screen over the one below it) would be
  // painted over anyway: they are skipped, and an opaque rectangle partly under such covers is
  // filled only where they leave it (the background of a screen that another one covers but
  // for a strip). Only large rectangles are looked at, so this stays a few comparisons per command.
  constexpr float kLargeArea = kCanvasWidth * kCanvasHeight / 8;
  const auto& commands = list.commands;
  hidden_.assign(commands.size(), 0);
  opaqueParts_.assign(commands.size(), PixelRect{});
  covers_.clear();
  pixelCovers_.clear();
  backgroundCovered_ = false;
  for (std::size_t i = commands.size(); i-- > 0;) {
    const DrawCommand& cmd = commands[i];
    const Rect r = extent(cmd);
    if (r.w > 0 && r.h > 0) {
      for (const Rect& cover : covers_) {
        if (inside(cover, r)) {
          hidden_[i] = 1;
          break;
        }
      }
    }
    if (hidden_[i] != 0 || cmd.kind != DrawCommand::Kind::Rect || !(cmd.color.a >= 1)) continue;
    const PixelRect pixels = mapping_.toPixels(cmd.rect);
    opaqueParts_[i] = uncovered(pixels, pixelCovers_);
    if (contains(pixels, canvas_)) backgroundCovered_ = true;
    if (r.w * r.h >= kLargeArea) {
      covers_.push_back(r);
      pixelCovers_.push_back(pixels);
    }
  }
}

void SdlDrawBackend::setColor(const Color& c) {
  tint_ = c;
  const Uint8 a = channel(c.a);
  SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), a);
}

void SdlDrawBackend::fillRect(const PixelRect& r) {
  if (r.empty()) return;
  const SDL_Rect rect = sdlRect(r);
  SDL_RenderFillRect(renderer_, &rect);
}

void SdlDrawBackend::copyTinted(SDL_Texture* texture, const SDL_Rect* source, const PixelRect& target) {
  if (target.empty()) return;
  SDL_SetTextureColorMod(texture, channel(tint_.r), channel(tint_.g), channel(tint_.b));
  SDL_SetTextureAlphaMod(texture, channel(tint_.a));
  const SDL_Rect dst = sdlRect(target);
  SDL_RenderCopy(renderer_, texture, source, &dst);
}

void SdlDrawBackend::drawRoundedRect(const DrawCommand& cmd) {
  const PixelRect r = mapping_.toPixels(cmd.rect);
  if (r.empty()) return;
  setColor(cmd.color);
  const float wanted = std::max(0.0f, cmd.radius) * mapping_.scale;
  const int radius = std::min({static_cast<int>(std::lround(std::min(wanted, 100000.0f))), r.w / 2, r.h / 2});
  SDL_Texture* corner = radius >= 1 ? shapes_.ellipse(2 * radius, 2 * radius) : nullptr;
  if (corner == nullptr) {
    fillRect(r);
    return;
  }
  // Nine pieces that never overlap, so translucent colours blend once everywhere: the four
  // corners are the quarters of one cached circle, the rest plain rectangles.
  const int k = radius;
  const SDL_Rect quarters[4] = {{0, 0, k, k}, {k, 0, k, k}, {0, k, k, k}, {k, k, k, k}};
  copyTinted(corner, &quarters[0], {r.x, r.y, k, k});
  copyTinted(corner, &quarters[1], {r.x + r.w - k, r.y, k, k});
  copyTinted(corner, &quarters[2], {r.x, r.y + r.h - k, k, k});
  copyTinted(corner, &quarters[3], {r.x + r.w - k, r.y + r.h - k, k, k});
  fillRect({r.x + k, r.y, r.w - 2 * k, k});
  fillRect({r.x, r.y + k, r.w, r.h - 2 * k});
  fillRect({r.x + k, r.y + r.h - k, r.w - 2 * k, k});
}

void SdlDrawBackend::drawCircle(const DrawCommand& cmd) {
  const PixelRect r = mapping_.toPixels(cmd.rect);
  if (r.empty()) return;
  setColor(cmd.color);
  if (SDL_Texture* texture = shapes_.ellipse(r.w, r.h)) {
    copyTinted(texture, nullptr, r);
    return;
  }
  // Too large to cache: a fan of triangles (without anti-aliasing, which is invisible at that size).
  std::vector<Vec2> fan;
  const Vec2 c = cmd.rect.centre();
  const int steps = 128;
  for (int i = 0; i < steps; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / steps;
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / steps;
    fan.push_back(c);
    fan.push_back({c.x + cmd.rect.w / 2 * std::cos(a0), c.y + cmd.rect.h / 2 * std::sin(a0)});
    fan.push_back({c.x + cmd.rect.w / 2 * std::cos(a1), c.y + cmd.rect.h / 2 * std::sin(a1)});
  }
  drawTriangles(fan, cmd.color);
}

void SdlDrawBackend::drawTriangles(const std::vector<Vec2>& points, const Color& color, bool moving) {
  const std::size_t n = points.size() - points.size() % 3;
  if (n == 0) return;
  setColor(color);
  pixelPoints_.resize(n);
  for (std::size_t i = 0; i < n; ++i) pixelPoints_[i] = mapping_.toPixels(points[i]);
  if (moving) {
    // On whole pixels: the same shape anywhere is the same cached mask.
    const float dx = std::round(pixelPoints_[0].x) - pixelPoints_[0].x;
    const float dy = std::round(pixelPoints_[0].y) - pixelPoints_[0].y;
    for (std::size_t i = 0; i < n; ++i) pixelPoints_[i] = {pixelPoints_[i].x + dx, pixelPoints_[i].y + dy};
  }
  // Anti-aliased, from a cached mask of the whole shape (overlapping triangles blend once).
  PixelRect where;
  if (SDL_Texture* mask = shapes_.triangles(pixelPoints_, where)) {
    copyTinted(mask, nullptr, where);
    return;
  }
  // Too large to cache: filled as they are.
  const SDL_Color c{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
  vertices_.resize(n);
  for (std::size_t i = 0; i < n; ++i) vertices_[i] = SDL_Vertex{SDL_FPoint{pixelPoints_[i].x, pixelPoints_[i].y}, c, SDL_FPoint{0, 0}};
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(n), nullptr, 0);
}

void SdlDrawBackend::drawText(const DrawCommand& cmd) {
  const PixelRect box = mapping_.toPixels(cmd.rect);
  const PixelRect clip = intersect(box, canvas_);
  if (clip.empty() || cmd.text.empty()) return;
  const float size = std::min(cmd.fontSize * mapping_.scale, 4000.0f);
  if (!(size >= 1)) return;
  // Nothing of the text may land outside its box, whatever the layout does.
  const SDL_Rect textClip = sdlRect(intersect(clip, clip_));
  SDL_RenderSetClipRect(renderer_, &textClip);
  text_.draw(cmd, box, static_cast<int>(std::lround(size)));
  const SDL_Rect frameClip = sdlRect(clip_);
  SDL_RenderSetClipRect(renderer_, &frameClip);
}

}  // namespace estrellas
