#include <gtest/gtest.h>

#include <string>

#include "engine/text.h"
#include "ui/cambiar_fuente_script.h"
#include "sound/destruir_sound_script.h"
#include "progress/panel_preguntas_script.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

void run(TestWorld& world, const std::string& objectName, const std::string& operation) {
  Object& target = world.object(objectName);
  world.engine->runEvent(operation, &target, [&] { world.engine->call(target, operation); });
}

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
