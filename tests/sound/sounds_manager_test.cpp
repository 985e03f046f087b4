#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/singleton.h"
#include "sound/sounds_manager.h"
#include "tests/support/sound_template.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

using Sounds = std::vector<std::string>;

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
