#include <gtest/gtest.h>

#include "sound/destruir_sound_script.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

TEST(Removal, TheNamedObjectGoesAtItsDelayAfterTheRemoverStarts) {
  struct Case {
    const char* what;
    double shownAt;  // when the carrier is first active
    float delay;
    double removedAt;
  };
  const Case cases[] = {
      {"no delay", 0, 0, 0},
      {"delayed", 0.5, 0.75f, 1.25},
      {"delayed, shown later", 1.5, 0.75f, 2.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld world;
    world.loadScene("s", [&](Object& root) {
      Object& target = root.addChild("Target");
      Object& carrier = root.addChild("Carrier");
      carrier.setActive(c.shownAt == 0);
      auto& remover = carrier.add<DestruirSoundScript>();
      remover.Sonido = target;
      remover.TiempoParaDestruir = c.delay;
    });
    if (c.shownAt > 0) {
      world.advance(c.shownAt);
      world.engine->runEvent("show", nullptr, [&] { world.object("Carrier").setActive(true); });
    }
    if (c.removedAt > c.shownAt) {
      world.advance(c.removedAt - c.shownAt - 0.000001);
      EXPECT_NE(world.engine->find("Target"), nullptr) << "not before its time";
      world.advance(0.000001);
    }
    EXPECT_EQ(world.engine->find("Target"), nullptr);
    EXPECT_TRUE(world.engine->takeNotices().empty());
  }
}

}  // namespace
}  // namespace estrellas::testing
