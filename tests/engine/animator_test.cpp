#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/animator.h"
#include "engine/display_settings.h"
#include "engine/engine.h"
#include "engine/runtime.h"
#include "engine/text.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

// A scene with an animated box (100 x 100 at 100, 100) and two marks to fly between.
struct AnimatedScene {
  TestWorld world;
  Animator* animator = nullptr;

  explicit AnimatedScene(const std::vector<AnimationClip>& clips, bool reduced = false) {
    world.runtime->state<DisplaySettings>().reducedMotion = reduced;
    world.loadScene("s", [&](Object& root) {
      root.addChild("from", Layout::box(0, 0, 200, 200));
      root.addChild("to", Layout::box(800, 1000, 200, 200));
      Object& box = root.addChild("box", Layout::box(100, 100, 100, 100));
      box.add<Text>("1");
      animator = &box.add<Animator>();
      animator->clips = clips;
    });
    animator->pathFrom = world.object("from");
    animator->pathTo = world.object("to");
    world.frames(1);
  }
  Object& box() { return world.object("box"); }
  void play(const char* trigger) { world.engine->runEvent("test", nullptr, [&] { animator->setTrigger(trigger); }); }
};

AnimationClip clip(float duration) {
  AnimationClip c;
  c.parameter = "go";
  c.duration = duration;
  return c;
}

TEST(Animator, ClipsMoveScaleAndFadeOverTheirTimeThenRest) {
  AnimationClip pop = clip(0.4f);
  pop.scaleFrom = {1, 1};
  pop.scaleTo = {1.2f, 1.2f};
  pop.pingPong = true;
  AnimationClip shake = clip(0.4f);
  shake.offsetTo = {30, 0};
  shake.shakes = 3;
  AnimationClip fade = clip(0.4f);
  fade.opacityFrom = 0;
  fade.opacityTo = 1;
  AnimatedScene scene({pop, shake, fade});

  scene.play("go");
  scene.world.advance(0.2);  // the middle of every clip
  EXPECT_NEAR(scene.box().scale.x, 1.2f, 1e-3f) << "a ping-pong clip is at its end values half way";
  EXPECT_NEAR(scene.box().opacity, 0.5f, 1e-3f);
  scene.world.advance(0.02);
  EXPECT_GT(std::fabs(scene.box().offset.x), 1.0f) << "a shake swings the box aside";
  EXPECT_LT(std::fabs(scene.box().offset.x), 30.0f);
  EXPECT_EQ(scene.world.engine->rectOf(scene.box()).x, 100) << "a clip never moves what catches a press";

  scene.world.advance(0.3);
  EXPECT_EQ(scene.box().scale, (Vec2{1, 1}));
  EXPECT_EQ(scene.box().offset, (Vec2{0, 0})) << "a finished shake is at rest where it was";
  EXPECT_EQ(scene.box().opacity, 1);
  EXPECT_FALSE(scene.animator->playing());
}

TEST(Animator, PathFliesFromOneObjectToAnotherAndHidesWhenIdle) {
  AnimationClip fly = clip(0.5f);
  fly.delay = 0.1f;
  fly.followsPath = true;
  fly.arc = 100;
  AnimatedScene scene({fly});
  scene.animator->hiddenWhenIdle = true;
  scene.world.frames(1);
  EXPECT_EQ(scene.box().opacity, 0) << "hidden until played";

  scene.play("go");
  scene.world.advance(0.05);  // waiting for its delay: at the start, shown
  EXPECT_TRUE(scene.animator->playing());
  EXPECT_EQ(scene.box().opacity, 1);
  const Rect drawnAtStart = [&] {
    const DrawList list = scene.world.engine->draw();
    for (const DrawCommand& c : list.commands)
      if (c.text == "1") return c.rect;
    return Rect{};
  }();
  EXPECT_NEAR(drawnAtStart.centre().x, 100, 1e-3f) << "drawn on the centre of 'from'";
  EXPECT_NEAR(drawnAtStart.centre().y, 100, 1e-3f);

  scene.world.advance(0.05 + 0.25);  // half way along the path, lifted by the arc
  const auto centre = [&] {
    const Rect own = scene.world.engine->rectOf(scene.box());
    return Vec2{own.centre().x + scene.box().offset.x, own.centre().y + scene.box().offset.y};
  };
  EXPECT_NEAR(centre().x, 500, 0.5f);
  EXPECT_NEAR(centre().y, 600 - 100, 0.5f);

  // Flying up to the top with a high arc, it never goes above where it lands.
  std::swap(scene.animator->pathFrom, scene.animator->pathTo);
  scene.animator->clips[0].arc = 2000;
  scene.play("go");
  for (int i = 0; i < 72; ++i) {
    scene.world.frames(1);
    ASSERT_GE(centre().y, 100 - 0.5f);
  }
  scene.world.advance(0.1);
  EXPECT_EQ(scene.box().opacity, 0) << "hidden again once landed";
  EXPECT_FALSE(scene.animator->playing());
}

TEST(Animator, TextRollsFromItsOldValueToTheNew) {
  AnimationClip roll = clip(0.2f);
  roll.delay = 0.3f;
  roll.rollsText = true;
  AnimatedScene scene({roll});
  Text& text = scene.box().require<Text>();
  text.setText("2");
  scene.play("go");
  scene.world.advance(0.1);
  EXPECT_EQ(text.roll, 0) << "the old value is shown until the roll starts";
  const auto shown = [&] {
    std::vector<std::string> texts;
    for (const DrawCommand& c : scene.world.engine->draw().commands)
      if (c.kind == DrawCommand::Kind::Text && c.color.a > 0) texts.push_back(c.text);
    return texts;
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"1"}));
  scene.world.advance(0.45);
  EXPECT_EQ(text.roll, 1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"2"}));
}

TEST(Animator, ReducedMotionPlaysNoClipOnce) {
  AnimationClip shake = clip(0.4f);
  shake.offsetTo = {30, 0};
  shake.shakes = 3;
  shake.rollsText = true;
  AnimatedScene scene({shake}, /*reduced=*/true);
  scene.box().require<Text>().setText("2");
  scene.play("go");
  for (int i = 0; i < 48; ++i) {
    scene.world.frames(1);
    ASSERT_EQ(scene.box().offset, (Vec2{0, 0}));
    ASSERT_EQ(scene.box().require<Text>().roll, 1);
  }
  EXPECT_FALSE(scene.animator->playing());
}

}  // namespace
}  // namespace estrellas::testing
