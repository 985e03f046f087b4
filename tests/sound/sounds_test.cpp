#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/singleton.h"
#include "sound/destruir_sound_script.h"
#include "results/pantallas_correcto_incorrecto_script.h"
#include "sound/sounds_manager.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

using Sounds = std::vector<std::string>;

// A sound template as the scene content makes them: plays when its copy starts and removes the
// copy after a delay.
Object& addSoundTemplate(Object& holder, const std::string& name, const std::string& sound, float delay) {
  Object& tpl = holder.addChild(name);
  tpl.add<AudioSource>(sound, true);
  auto& remover = tpl.add<DestruirSoundScript>();
  remover.Sonido = tpl;
  remover.TiempoParaDestruir = delay;
  return tpl;
}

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

struct SoundManager : ::testing::Test {
  SoundManager() {
    world.loadScene("JuegoQuiz", [](Object& root) {
      Object& templates = root.addChild("Templates");
      templates.setActive(false);
      auto& manager = root.addChild("Sounds").add<SoundsManager>();
      manager.SonidoBoton = addSoundTemplate(templates, "SonidoBoton", "boton", 0.3f);
      manager.SonidoPremio = addSoundTemplate(templates, "SonidoPremio", "premio", 0.75f);
    });
  }
  void run(const std::string& operation) {
    Object& target = world.object("Sounds");
    world.engine->runEvent(operation, &target, [&] { world.engine->call(target, operation); });
  }
  TestWorld world;
};

TEST_F(SoundManager, EveryRequestSpawnsAFreshCopyThatRemovesItself) {
  const std::size_t before = world.engine->objectCount();
  run("IniciarSonidoBoton");
  run("IniciarSonidoBoton");
  run("IniciarSonidoPremio");
  EXPECT_EQ(world.audio.played, (Sounds{"boton", "boton", "premio"}));
  EXPECT_EQ(world.engine->objectCount(), before + 3);

  world.advance(0.299);
  EXPECT_EQ(world.engine->objectCount(), before + 3);
  world.advance(0.001);
  EXPECT_EQ(world.engine->objectCount(), before + 1) << "the button sounds go after 0.3 s";
  world.advance(0.45);
  EXPECT_EQ(world.engine->objectCount(), before);
  EXPECT_NE(world.engine->find("SonidoBoton"), nullptr) << "the template stays";
}

TEST_F(SoundManager, TheSlotHoldsTheInstanceOfTheCurrentScene) {
  world.engine->loadScene("JuegoQuiz");
  SoundsManager* current = singletonSlot<SoundsManager>(*world.runtime).get();
  EXPECT_EQ(current, world.object("Sounds").get<SoundsManager>());
}

TEST_F(SoundManager, AnUnsetTemplateIsReported) {
  world.object("Sounds").require<SoundsManager>().SonidoBoton = {};
  run("IniciarSonidoBoton");
  const auto notices = world.engine->takeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("IniciarSonidoBoton"), std::string::npos) << notices[0];
  EXPECT_TRUE(world.audio.played.empty());
}

}  // namespace
}  // namespace estrellas::testing
