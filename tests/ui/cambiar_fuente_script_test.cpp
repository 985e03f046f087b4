#include <gtest/gtest.h>

#include <string>

#include "engine/text.h"
#include "ui/cambiar_fuente_script.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

TEST(CambiarFuente, GivesEveryLabelTheFontAndStopsAtAMissingOne) {
  struct Case {
    const char* what;
    int labels;
    int missingAt;  // -1: none
    int changed;
  };
  const Case cases[] = {
      {"three labels", 3, -1, 3},
      {"empty list", 0, -1, 0},
      {"second label missing", 3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld world;
    world.loadScene("s", [&](Object& root) {
      Object& holder = root.addChild("Holder");
      holder.setActive(false);
      auto& script = holder.add<CambiarFuenteScript>();
      script.Fuente = "DejaVuSerif";
      for (int i = 0; i < c.labels; ++i) {
        Text& label = root.addChild("Label" + std::to_string(i)).add<Text>("texto");
        script.CamposDeTexto.push_back(i == c.missingAt ? Ref<Text>() : Ref<Text>(label));
      }
    });
    world.engine->runEvent("show", nullptr, [&] { world.object("Holder").setActive(true); });
    int changed = 0;
    for (int i = 0; i < c.labels; ++i)
      changed += world.object("Label" + std::to_string(i)).require<Text>().font == "DejaVuSerif" ? 1 : 0;
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(world.engine->takeNotices().size(), c.missingAt >= 0 ? 1u : 0u);
  }
}

}  // namespace
}  // namespace estrellas::testing
