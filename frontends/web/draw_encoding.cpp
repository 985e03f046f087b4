#include "frontends/web/draw_encoding.h"

#include <algorithm>
#include <cmath>

#include "frontends/web/page_font_metrics.h"

namespace estrellas {

namespace {

constexpr std::size_t kMaxLayouts = 4096;
constexpr float kMaxPixelSize = 4000.0f;

float channel(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return std::floor(v * 255.0f + 0.5f);
}

float alpha(float v) { return channel(v) / 255.0f; }

void put(EncodedDrawList& out, std::initializer_list<float> values) {
  out.numbers.insert(out.numbers.end(), values);
}

void putRect(EncodedDrawList& out, const PixelRect& r) {
  put(out, {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)});
}

void putHead(EncodedDrawList& out, int kind, const Color& c) {
  put(out, {static_cast<float>(kind), channel(c.r), channel(c.g), channel(c.b), alpha(c.a)});
}

int fontCode(const std::string& font) { return font == "DejaVuSans-Bold" ? 1 : 0; }

}  // namespace

int FontMetrics::ascent(int pixelSize) { return (kAscender * pixelSize + kUnitsPerEm - 1) / kUnitsPerEm; }

void DrawEncoder::encode(const DrawList& list, int width, int height, EncodedDrawList& out) {
  out.numbers.clear();
  out.texts.clear();
  out.commands = 0;
  const CanvasMapping mapping = CanvasMapping::fit(width, height, list.canvas);
  const PixelRect canvas = mapping.canvasPixels();
  put(out, {channel(list.background.r), channel(list.background.g), channel(list.background.b)});
  for (const DrawCommand& cmd : list.commands) {
    if (!(cmd.color.a > 0)) continue;
    switch (cmd.kind) {
      case DrawCommand::Kind::Rect:
      case DrawCommand::Kind::Circle: {
        const PixelRect r = mapping.toPixels(cmd.rect);
        if (r.empty()) break;
        putHead(out, cmd.kind == DrawCommand::Kind::Rect ? 0 : 2, cmd.color);
        putRect(out, r);
        ++out.commands;
        break;
      }
      case DrawCommand::Kind::RoundedRect: {
        const PixelRect r = mapping.toPixels(cmd.rect);
        if (r.empty()) break;
        const float wanted = std::min(std::max(0.0f, cmd.radius) * mapping.scale, 100000.0f);
        const int radius = std::min({static_cast<int>(std::lround(wanted)), r.w / 2, r.h / 2});
        putHead(out, radius >= 1 ? 1 : 0, cmd.color);
        putRect(out, r);
        if (radius >= 1) out.numbers.push_back(static_cast<float>(radius));
        ++out.commands;
        break;
      }
      case DrawCommand::Kind::Triangles: {
        const std::size_t n = cmd.points.size() - cmd.points.size() % 3;
        if (n == 0) break;
        putHead(out, 3, cmd.color);
        out.numbers.push_back(static_cast<float>(n));
        for (std::size_t i = 0; i < n; ++i) {
          const Vec2 p = mapping.toPixels(cmd.points[i]);
          put(out, {p.x, p.y});
        }
        ++out.commands;
        break;
      }
      case DrawCommand::Kind::Text:
        text(cmd, mapping, canvas, out);
        break;
    }
  }
}

const TextLayout& DrawEncoder::layout(int font, const std::string& text, const PixelRect& box, int pixelSize) {
  // The key is rebuilt in one reused buffer: this runs for every label of every frame.
  key_.clear();
  for (const int n : {font, pixelSize, box.w, box.h}) {
    key_ += std::to_string(n);
    key_ += ':';
  }
  key_ += text;
  const auto found = layouts_.find(key_);
  if (found != layouts_.end()) return found->second;
  if (layouts_.size() >= kMaxLayouts) layouts_.clear();
  return layouts_.emplace(key_, layoutText(text, box.w, box.h, pixelSize, fonts_.face(font))).first->second;
}

void DrawEncoder::text(const DrawCommand& cmd, const CanvasMapping& mapping, const PixelRect& canvas,
                       EncodedDrawList& out) {
  const PixelRect box = mapping.toPixels(cmd.rect);
  const PixelRect clip = intersect(box, canvas);
  if (clip.empty() || cmd.text.empty()) return;
  const float size = std::min(cmd.fontSize * mapping.scale, kMaxPixelSize);
  if (!(size >= 1)) return;
  const int font = fontCode(cmd.font);
  const TextLayout& lines = layout(font, cmd.text, box, static_cast<int>(std::lround(size)));

  // Placed as the desktop places its rendered lines: the block aligned in the box, each line
  // aligned by its measured width.
  int y = box.y;
  if (cmd.vAlign == VAlign::Middle) y += (box.h - lines.height) / 2;
  if (cmd.vAlign == VAlign::Bottom) y += box.h - lines.height;
  const int ascent = FontMetrics::ascent(lines.pixelSize);
  for (std::size_t i = 0; i < lines.lines.size(); ++i, y += lines.lineSkip) {
    if (lines.lines[i].empty()) continue;
    if (y >= clip.y + clip.h || y + lines.lineSkip <= clip.y) continue;  // wholly clipped away
    int x = box.x;
    if (cmd.hAlign == HAlign::Centre) x += (box.w - lines.widths[i]) / 2;
    if (cmd.hAlign == HAlign::Right) x += box.w - lines.widths[i];
    putHead(out, 4, cmd.color);
    putRect(out, clip);
    put(out, {static_cast<float>(x), static_cast<float>(y + ascent), static_cast<float>(font),
              static_cast<float>(lines.pixelSize), static_cast<float>(out.texts.size())});
    // A zero byte inside the text would end it early on the page; drop any.
    for (const char ch : lines.lines[i])
      if (ch != '\0') out.texts.push_back(ch);
    out.texts.push_back('\0');
    ++out.commands;
  }
}

float smallestTextSize(const EncodedDrawList& list) {
  const std::vector<float>& f = list.numbers;
  float smallest = 0;
  std::size_t at = 3;  // after the background colour
  for (int n = 0; n < list.commands && at + 5 <= f.size(); ++n) {
    const float kind = f[at];
    const std::size_t body = at + 5;  // after the kind and the colour
    if (kind == 4 && body + 9 <= f.size()) {
      if (smallest == 0 || f[body + 7] < smallest) smallest = f[body + 7];
      at = body + 9;
    } else if (kind == 0 || kind == 2) {
      at = body + 4;
    } else if (kind == 1) {
      at = body + 5;
    } else if (kind == 3 && body < f.size()) {
      at = body + 1 + 2 * static_cast<std::size_t>(f[body]);
    } else {
      break;
    }
  }
  return smallest;
}

}  // namespace estrellas
