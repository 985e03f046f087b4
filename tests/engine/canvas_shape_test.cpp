// The canvas follows the window's shape: its size and arrangement for each output, and how
// wide layouts and content frames place objects for drawing and presses alike.
#include <gtest/gtest.h>

#include <tuple>

#include <cmath>
#include <string>
#include <utility>

#include "engine/button.h"
#include "engine/canvas_shape.h"
#include "engine/image.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

struct ShapeCase {
  int width, height;
  float canvasWidth, canvasHeight;
  bool wide;
};

TEST(CanvasShape, FollowsTheOutputWithinItsLimits) {
  const ShapeCase cases[] = {
      {540, 960, 1080, 1920, false},   // 9:16, the least upright canvas
      {540, 1200, 1080, 2400, false},  // a tall phone: taller canvas, same width
      {390, 844, 1080, 2337.23f, false},
      {768, 1024, 1440, 1920, false},  // 3:4: wider canvas, same height
      {1000, 1000, 1920, 1920, false}, // square: still upright
      {1279, 960, 2558, 1920, false},  // just under 4:3
      {1024, 768, 1920, 1440, true},   // 4:3: the wide arrangement on a taller canvas
      {960, 540, 1920, 1080, true},    // 16:9, the least wide canvas
      {844, 390, 2337.23f, 1080, true},
      {2520, 1080, 2520, 1080, true},  // 21:9
      {4000, 1000, 2520, 1080, true},  // more elongated than 21:9: the canvas stops growing
      {100, 1000, 1080, 2520, false},
      {0, 0, 1920, 1920, false},       // a window of no size yet counts as square
  };
  for (const ShapeCase& c : cases) {
    const CanvasShape shape = CanvasShape::forOutput(c.width, c.height);
    const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_NEAR(shape.size.x, c.canvasWidth, 0.05f) << where;
    EXPECT_NEAR(shape.size.y, c.canvasHeight, 0.05f) << where;
    EXPECT_EQ(shape.wide, c.wide) << where;
  }
}

// A screen below a 180-tall bar that fills the canvas, whose content sits in a frame; a control
// in it placed differently in the wide arrangement.
struct FramedWorld : ::testing::Test {
  FramedWorld() {
    world.loadScene("s", [&](Object& root) {
      Object& screen = root.addChild("screen", Layout{{0, 0}, {1, 1}, {0, 180}, {0, 0}});
      screen.add<Image>(Color::rgb(0x0B1530));
      screen.frame = ContentFrame{{1080, 1740}, {1920, 900}, {0.5f, 0.5f}, std::nullopt};
      Object& control = screen.addChild("control", Layout::box(40, 100, 1000, 124));
      control.wideLayout = Layout::box(980, 100, 900, 124);
      control.add<Image>(Color::rgb(0x334455));
      control.add<Button>();
      control.get<Button>()->on(Binding::setActive(control, false));
    });
  }
  Object& control() { return *world.engine->find("control"); }
  TestWorld world;
};

TEST_F(FramedWorld, UprightFrameIsCentredInATallScreen) {
  world.engine->setCanvas(CanvasShape::forOutput(540, 1200));  // 1080 x 2400: 480 to spare
  const Rect r = world.engine->rectOf(control());
  EXPECT_FLOAT_EQ(r.x, 40);
  EXPECT_FLOAT_EQ(r.y, 180 + 240 + 100);
  EXPECT_FLOAT_EQ(r.w, 1000);
}

// A frame that takes the screen's whole height upright: a part kept at the bottom is at the
// canvas's bottom on a tall phone and on the least canvas; wide the frame keeps its size.
TEST_F(FramedWorld, UprightFrameWithAnInsetTakesTheWholeHeight) {
  Object& screen = *world.engine->find("screen");
  screen.frame->tallInset = 0;
  control().layout = {{0, 1}, {0, 1}, {40, -160}, {1040, -36}};
  for (const auto& [w, h, bottom] : {std::tuple{540, 1200, 2400.0f}, std::tuple{540, 960, 1920.0f}}) {
    world.engine->setCanvas(CanvasShape::forOutput(w, h));
    const Rect r = world.engine->rectOf(control());
    EXPECT_FLOAT_EQ(r.y + r.h, bottom - 36) << w << "x" << h;
    EXPECT_FLOAT_EQ(r.x, 40);
  }
  world.engine->setCanvas(CanvasShape::forOutput(844, 390));
  EXPECT_NEAR(world.engine->rectOf(control()).y, 180 + 100, 0.05f);
}

TEST_F(FramedWorld, WideArrangementUsesTheWideLayoutForDrawingAndPresses) {
  world.engine->setCanvas(CanvasShape::forOutput(844, 390));  // 2337 x 1080
  const Rect r = world.engine->rectOf(control());
  const float left = (2337.23f - 1920) / 2;
  EXPECT_NEAR(r.x, left + 980, 0.05f);
  EXPECT_NEAR(r.y, 180 + 100, 0.05f);
  EXPECT_FLOAT_EQ(r.w, 900);

  const DrawList list = world.engine->draw();
  EXPECT_NEAR(list.canvas.x, 2337.23f, 0.05f);
  EXPECT_EQ(list.canvas.y, 1080);
  bool drawnThere = false;
  for (const DrawCommand& c : list.commands)
    drawnThere = drawnThere || (c.color == Color::rgb(0x334455) && std::abs(c.rect.x - r.x) < 0.05f);
  EXPECT_TRUE(drawnThere);

  // Where the upright layout would put it there is only the screen; the press reaches it at
  // its wide place.
  EXPECT_FALSE(world.engine->tap({left + 100, 340}));
  EXPECT_TRUE(world.engine->tap(r.centre()));
  EXPECT_FALSE(control().activeSelf());
}

TEST_F(FramedWorld, ScreenBackgroundFillsTheWholeCanvasOnEveryShape) {
  for (const auto& [w, h] : {std::pair{540, 1200}, std::pair{844, 390}, std::pair{1024, 768}}) {
    world.engine->setCanvas(CanvasShape::forOutput(w, h));
    const Rect r = world.engine->rectOf(*world.engine->find("screen"));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, world.engine->canvas().size.x);
    EXPECT_EQ(r.y + r.h, world.engine->canvas().size.y);
  }
}

}  // namespace
}  // namespace estrellas::testing
