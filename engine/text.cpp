#include "engine/text.h"

#include <algorithm>

#include "engine/display_settings.h"
#include "engine/runtime.h"

namespace estrellas {

namespace {
// How far a rolling number travels, as a share of its rectangle's height.
constexpr float kRollTravel = 0.6f;
}  // namespace

void Text::draw(DrawContext& ctx) const {
  const auto put = [&](const std::string& value, float dy, float alpha) {
    if (value.empty() || alpha <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.rect = ctx.rect;
    cmd.rect.y += dy;
    cmd.color = color;
    cmd.color.a *= ctx.opacity * alpha;
    cmd.text = value;
    cmd.fontSize = runtime().state<DisplaySettings>().largeText ? fontSize * kLargeTextScale : fontSize;
    cmd.font = font;
    cmd.hAlign = hAlign;
    cmd.vAlign = vAlign;
    ctx.list.commands.push_back(std::move(cmd));
  };
  if (roll >= 1 || previousText.empty()) {
    put(text, 0, 1);
    return;
  }
  // Half way the old value has gone: never two numbers fully drawn over each other.
  const float travel = ctx.rect.h * kRollTravel;
  put(previousText, -travel * roll, std::max(0.0f, 1 - 2 * roll));
  put(text, travel * (1 - roll), std::min(1.0f, roll * 2));
}

}  // namespace estrellas
