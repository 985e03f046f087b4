#include <gtest/gtest.h>

#include <functional>

#include "frontends/sdl/frame_change.h"
#include "frontends/sdl/toast_overlay.h"

namespace estrellas {
namespace {

TEST(SameFrame, AnyChangeOfAnyCommandCounts) {
  DrawList base;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.rect = {1, 2, 3, 4};
  c.text = "hola";
  c.points = {{1, 1}, {2, 2}, {3, 3}};
  base.commands = {c, c};
  const std::function<void(DrawList&)> changes[] = {
      [](DrawList& l) { l.background.r = 0.5f; },
      [](DrawList& l) { l.commands.pop_back(); },
      [](DrawList& l) { l.commands[1].kind = DrawCommand::Kind::Rect; },
      [](DrawList& l) { l.commands[1].rect.h = 5; },
      [](DrawList& l) { l.commands[1].color.a = 0.5f; },
      [](DrawList& l) { l.commands[1].radius = 2; },
      [](DrawList& l) { l.commands[1].points[2].y = 4; },
      [](DrawList& l) { l.commands[1].text = "adiós"; },
      [](DrawList& l) { l.commands[1].fontSize = 40; },
      [](DrawList& l) { l.commands[1].font = "DejaVuSans-Bold"; },
      [](DrawList& l) { l.commands[1].hAlign = HAlign::Left; },
      [](DrawList& l) { l.commands[1].vAlign = VAlign::Top; },
      [](DrawList& l) { l.commands[1].moving = true; },
  };
  EXPECT_TRUE(sameFrame(base, base));
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    DrawList changed = base;
    changes[i](changed);
    EXPECT_FALSE(sameFrame(base, changed)) << "change " << i;
  }
}

TEST(ToastOverlay, ShowsTheLatestFewForAFewSeconds) {
  ToastOverlay toasts;
  for (int i = 0; i < 4; ++i) toasts.show("aviso " + std::to_string(i), i * 1000);
  DrawList list;
  toasts.appendTo(list, 10'000);
  ASSERT_EQ(list.commands.size(), 2 * ToastOverlay::kMaxShown);  // a box and its text each
  EXPECT_EQ(list.commands.back().text, "aviso 1");                // the oldest shown is topmost
  EXPECT_EQ(list.commands[1].text, "aviso 3");                    // the newest sits at the bottom
  EXPECT_GT(list.commands[0].rect.y, list.commands.back().rect.y);
  DrawList later;
  toasts.appendTo(later, ToastOverlay::kShowFor + 3000);
  EXPECT_TRUE(later.commands.empty());
  EXPECT_TRUE(toasts.empty());
}

}  // namespace
}  // namespace estrellas
