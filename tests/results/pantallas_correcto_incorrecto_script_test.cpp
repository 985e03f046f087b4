#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/pantallas_correcto_incorrecto_script.h"
#include "tests/support/sound_template.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

using Sounds = std::vector<std::string>;

TEST(FeedbackScreen, PlaysItsSoundsTheFirstTimeItIsShownInEachSceneLoad) {
  struct Case {
    bool correcto, inCorrecto;
    Sounds expected;
  };
  const Case cases[] = {
      {true, false, {"bien"}},
      {false, true, {"mal"}},
      {true, true, {"bien", "mal"}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.correcto) + "/" + std::to_string(c.inCorrecto));
    TestWorld world;
    world.loadScene("JuegoQuiz", [&](Object& root) {
      Object& templates = root.addChild("Templates");
      templates.setActive(false);
      Object& screen = root.addChild("PantallaBloqueada");
      screen.setActive(false);
      auto& feedback = screen.add<PantallasCorrectoIncorrectoScript>();
      feedback.Correcto = c.correcto;
      feedback.SonidoCorrecto = addSoundTemplate(templates, "SonidoCorrecto", "bien", 1);
      feedback.InCorrecto = c.inCorrecto;
      feedback.SonidoInCorrecto = addSoundTemplate(templates, "SonidoInCorrecto", "mal", 1);
    });
    auto show = [&](bool on) {
      world.engine->runEvent("show", nullptr, [&] { world.object("PantallaBloqueada").setActive(on); });
    };
    world.advance(1);
    EXPECT_TRUE(world.audio.played.empty()) << "nothing while the screen is hidden";
    show(true);
    EXPECT_EQ(world.audio.played, c.expected);
    show(false);
    show(true);
    EXPECT_EQ(world.audio.played, c.expected) << "shown again in the same scene: no sound";

    world.engine->loadScene("JuegoQuiz");
    show(true);
    Sounds twice = c.expected;
    twice.insert(twice.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(world.audio.played, twice) << "a new scene load plays again";
    EXPECT_TRUE(world.engine->takeNotices().empty());
  }
}

}  // namespace
}  // namespace estrellas::testing
