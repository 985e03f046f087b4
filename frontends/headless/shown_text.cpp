#include "frontends/headless/shown_text.h"

#include <algorithm>

namespace estrellas::headless {

namespace {

bool covers(const Rect& outer, const Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
         outer.y + outer.h >= inner.y + inner.h;
}

bool onCanvas(const Rect& r, Vec2 canvas) {
  return r.w > 0 && r.h > 0 && r.x < canvas.x && r.y < canvas.y && r.x + r.w > 0 && r.y + r.h > 0;
}

std::string readable(std::string text) {
  const std::string nbsp = "\xC2\xA0";
  for (std::size_t at = text.find(nbsp); at != std::string::npos; at = text.find(nbsp, at)) text.replace(at, 2, 1, ' ');
  return text;
}

}  // namespace

std::vector<std::string> shownTexts(const DrawList& list) {
  std::vector<std::string> texts;
  const auto& commands = list.commands;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    if (c.kind != DrawCommand::Kind::Text || c.text.empty() || !(c.color.a > 0.05f) || !onCanvas(c.rect, list.canvas)) continue;
    const bool hidden = std::any_of(commands.begin() + static_cast<std::ptrdiff_t>(i) + 1, commands.end(),
                                    [&](const DrawCommand& later) {
                                      return (later.kind == DrawCommand::Kind::Rect ||
                                              later.kind == DrawCommand::Kind::RoundedRect) &&
                                             later.color.a >= 0.95f && covers(later.rect, c.rect);
                                    });
    if (!hidden) texts.push_back(readable(c.text));
  }
  return texts;
}

bool isShown(const DrawList& list, const std::string& text) {
  const std::vector<std::string> texts = shownTexts(list);
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
}

}  // namespace estrellas::headless
