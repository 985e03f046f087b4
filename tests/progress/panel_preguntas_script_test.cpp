#include <gtest/gtest.h>

#include <string>

#include "progress/panel_preguntas_script.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

void run(TestWorld& world, const std::string& objectName, const std::string& operation) {
  Object& target = world.object(objectName);
  world.engine->runEvent(operation, &target, [&] { world.engine->call(target, operation); });
}

TEST(DesactivarPreguntas, ClosesTheViewsInOrderAndStopsAtTheFirstMissingOne) {
  struct Case {
    const char* what;
    bool startActive;
    int missing;  // question number within the panel, 0: none
  };
  const Case cases[] = {
      {"all open", true, 0},
      {"all closed", false, 0},
      {"view 8 missing", true, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld world;
    world.loadScene("s", [&](Object& root) {
      auto& panel = root.addChild("DificultadNormal").add<PanelPreguntasScript>();
      for (int n = 1; n <= 25; ++n) {
        Object& view = root.addChild("Pregunta" + std::to_string(n) + "Detallada");
        view.setActive(c.startActive);
        if (n != c.missing) panel.PreguntaDetallada[static_cast<std::size_t>(n - 1)] = view;
      }
    });
    run(world, "DificultadNormal", "DesactivarPreguntas");
    for (int n = 1; n <= 25; ++n) {
      const bool closedByCall = c.missing == 0 || n < c.missing;
      EXPECT_EQ(world.object("Pregunta" + std::to_string(n) + "Detallada").activeSelf(),
                closedByCall ? false : c.startActive)
          << n;
    }
    const auto notices = world.engine->takeNotices();
    if (c.missing == 0) {
      EXPECT_TRUE(notices.empty());
    } else {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_NE(notices[0].find("DesactivarPreguntas"), std::string::npos) << notices[0];
      EXPECT_NE(notices[0].find("Pregunta8Detallada"), std::string::npos) << notices[0];
    }
  }
}

}  // namespace
}  // namespace estrellas::testing
