// The moment after an answer: the row moves, a star flies from it to its counter, and all of it
// is over within 0.7 s; nothing waits for it, and with reduced motion nothing moves.
#include <gtest/gtest.h>

#include <vector>

#include "screens/game_scene.h"
#include "content/questions.h"
#include "screens/scene_names.h"
#include "engine/animator.h"
#include "engine/display_settings.h"
#include "engine/engine.h"
#include "engine/runtime.h"
#include "engine/text.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

struct Case {
  bool right;
  bool reducedMotion;
};

class AnswerMoment : public ::testing::TestWithParam<Case> {
 protected:
  AnswerMoment() {
    world.posix.createDirectories(world.dataDirectory);
    registerGameScenes(world.scenes);
    world.engine->loadScene(std::string(kGameSceneName));
    world.runtime->state<DisplaySettings>().reducedMotion = GetParam().reducedMotion;
    world.frames(1);
    for (const char* control : {"BotonJugar", "BotonPrincipiante", "Pregunta1"}) {
      EXPECT_TRUE(world.tapObject(control)) << control;
      world.frames(1);
    }
  }

  std::vector<Animator*> momentAnimators() {
    std::vector<Animator*> all;
    std::function<void(Object&)> walk = [&](Object& o) {
      if (Animator* a = o.get<Animator>(); a != nullptr && o.name().rfind("Momento", 0) == 0) all.push_back(a);
      for (const auto& c : o.children()) walk(*c);
    };
    walk(world.object("MomentoDeRespuesta"));
    return all;
  }
  bool anyPlaying() {
    for (Animator* a : momentAnimators())
      if (a->playing()) return true;
    return false;
  }

  TestWorld world;
};

TEST_P(AnswerMoment, PlaysWithinItsTimeWithoutHoldingAnythingUp) {
  const Case c = GetParam();
  const Question& q = gameQuestions()[0];
  const int option = c.right ? q.correcta + 1 : (q.correcta + 1) % 4 + 1;
  ASSERT_TRUE(world.tapObject(respuestaName(1, option)));
  const std::string shown = c.right ? bloqueadaCorrectoName(1) : bloqueadaIncorrectoName(1);
  Object& row = *world.object(shown).find(shown + "Opcion" + std::to_string(option) + (c.right ? "" : "Elegida"));
  Object& star = world.object(c.right ? "MomentoEstrellaGanada" : "MomentoEstrellaPerdida");
  Object& counter = world.object(c.right ? "EstrellasGanadasText" : "EstrellasPerdidasText");
  Object& counterIcon = world.object(c.right ? "IconoGanadas" : "IconoPerdidas");

  // The result and its controls are there at once.
  EXPECT_TRUE(world.object(shown).activeInHierarchy());
  const Rect next = world.engine->rectOf(world.object(shown + "BotonSiguiente"));
  EXPECT_EQ(world.engine->hitTest(next.centre()), &world.object(shown + "BotonSiguiente"));
  EXPECT_EQ(counter.require<Text>().text, "1") << "the count itself is right at once";

  world.advance(0.15);
  const bool rowMoved = row.offset != (Vec2{0, 0}) || row.scale != (Vec2{1, 1});
  world.advance(0.15);  // the middle of the flight
  const Rect from = world.engine->rectOf(row);
  const Rect to = world.engine->rectOf(counterIcon);
  const Rect own = world.engine->rectOf(star);
  const Vec2 at{own.centre().x + star.offset.x, own.centre().y + star.offset.y};
  if (c.reducedMotion) {
    EXPECT_EQ(star.opacity, 0) << "no star flies";
    EXPECT_FALSE(rowMoved);
    EXPECT_EQ(counter.require<Text>().roll, 1);
    EXPECT_FALSE(anyPlaying());
    return;
  }
  EXPECT_EQ(star.opacity, 1);
  EXPECT_LT(at.y, from.centre().y) << "on its way up from the row";
  EXPECT_GT(at.y, to.centre().y - 300);
  EXPECT_TRUE(rowMoved) << "the row pops or shakes";
  EXPECT_LT(counter.require<Text>().roll, 1) << "the counter rolls on once the star lands";
  EXPECT_TRUE(anyPlaying());

  world.advance(0.1);
  EXPECT_TRUE(anyPlaying()) << "at least 0.4 s";
  world.advance(0.31);
  EXPECT_FALSE(anyPlaying()) << "at most 0.7 s";
  EXPECT_EQ(star.opacity, 0);
  EXPECT_EQ(row.offset, (Vec2{0, 0}));
  EXPECT_EQ(row.scale, (Vec2{1, 1}));
  EXPECT_EQ(counter.require<Text>().roll, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerMoment,
                         ::testing::Values(Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           return std::string(p.param.right ? "Right" : "Wrong") +
                                  (p.param.reducedMotion ? "ReducedMotion" : "");
                         });

}  // namespace
}  // namespace estrellas::testing
