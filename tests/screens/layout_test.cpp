// The scene laid out on every window shape from 16:9 landscape to 9:21 upright: every control
// and every label inside the canvas, no two controls of one screen on top of each other, and on
// phones every control at least 44 CSS pixels tall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "screens/game_scene.h"
#include "screens/scene_names.h"
#include "engine/button.h"
#include "engine/canvas_shape.h"
#include "engine/text.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

struct WindowShape {
  const char* name;
  int width;
  int height;
  bool phone;  // CSS pixels of a phone: every control at least 44 of them tall
};

void PrintTo(const WindowShape& shape, std::ostream* out) { *out << shape.name; }

const WindowShape kShapes[] = {
    {"phone upright 390x844", 390, 844, true},   {"phone on its side 844x390", 844, 390, true},
    {"desktop 540x960", 540, 960, false},        {"tall phone 540x1200", 540, 1200, false},
    {"9:21 phone 360x840", 360, 840, false},      {"16:9 desktop 960x540", 960, 540, false},
    {"4:3 tablet 1024x768", 1024, 768, false},   {"3:4 tablet 768x1024", 768, 1024, false},
    {"21:9 desktop 2520x1080", 2520, 1080, false},
};

class Layouts : public ::testing::TestWithParam<WindowShape> {
 protected:
  Layouts() {
    world.posix.createDirectories(world.dataDirectory);
    registerGameScenes(world.scenes);
    world.engine->loadScene(std::string(kGameSceneName));
    world.engine->buildAllLater();  // the question views too
    world.engine->setCanvas(CanvasShape::forOutput(GetParam().width, GetParam().height));
  }

  void forEachObject(const std::function<void(Object&)>& fn) {
    std::function<void(Object&)> walk = [&](Object& o) {
      fn(o);
      for (const auto& c : o.children()) walk(*c);
    };
    walk(world.engine->root());
  }

  static bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f && b.y < a.y + a.h - 0.5f;
  }

  TestWorld world;
};

TEST_P(Layouts, EveryControlAndLabelIsOnTheCanvas) {
  const Vec2 canvas = world.engine->canvas().size;
  int checked = 0;
  forEachObject([&](Object& o) {
    if (o.get<Button>() == nullptr && o.get<Text>() == nullptr) return;
    ++checked;
    const Rect r = world.engine->rectOf(o);
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= canvas.x + 0.5f && r.y + r.h <= canvas.y + 0.5f)
        << o.name() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h << " is cut off a canvas of " << canvas.x
        << "x" << canvas.y;
  });
  EXPECT_GT(checked, 1000);
}

TEST_P(Layouts, ControlsOfOneScreenDoNotCoverEachOther) {
  // Controls with the same parent that are shown from the start are shown together; none may
  // take another's place (announcements, shown one at a time, are hidden from the start).
  forEachObject([&](Object& parent) {
    std::vector<Object*> controls;
    for (const auto& c : parent.children())
      if (c->get<Button>() != nullptr && c->activeSelf()) controls.push_back(c.get());
    for (std::size_t i = 0; i < controls.size(); ++i)
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(overlap(world.engine->rectOf(*controls[i]), world.engine->rectOf(*controls[j])))
            << controls[i]->name() << " and " << controls[j]->name() << " in " << parent.name() << " overlap";
  });
}

TEST_P(Layouts, ControlsAreBigEnoughToTouchOnPhones) {
  if (!GetParam().phone) return;  // the desktop shapes are used with a mouse
  const Vec2 canvas = world.engine->canvas().size;
  const float cssPerUnit = std::min(static_cast<float>(GetParam().width) / canvas.x,
                                    static_cast<float>(GetParam().height) / canvas.y);
  forEachObject([&](Object& o) {
    if (o.get<Button>() == nullptr) return;
    const Rect r = world.engine->rectOf(o);
    EXPECT_GE(r.h * cssPerUnit, 44.0f - 0.01f) << o.name() << " is " << r.h * cssPerUnit << " CSS px tall";
  });
}

TEST_P(Layouts, TheMinigameShadesTheWholeRecuperarControl) {
  // The stars bar stays in view over the minigame; its Recuperar control must be out of reach.
  const Rect control = world.engine->rectOf(world.object(std::string(kBotonMinijuego)));
  const Rect shade = world.engine->rectOf(world.object("BarraBloqueada"));
  EXPECT_TRUE(shade.x <= control.x + 0.5f && shade.y <= control.y + 0.5f &&
              shade.x + shade.w >= control.x + control.w - 0.5f && shade.y + shade.h >= control.y + control.h - 0.5f)
      << "shade at " << shade.x << "," << shade.y << " " << shade.w << "x" << shade.h << ", control at " << control.x
      << "," << control.y << " " << control.w << "x" << control.h;
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layouts, ::testing::ValuesIn(kShapes), [](const auto& shape) {
  std::string name = shape.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
}  // namespace estrellas::testing
