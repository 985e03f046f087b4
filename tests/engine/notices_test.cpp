// On-screen notices: a failure that repeats is shown once within the repeat window, logged every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

int loggedErrors(const MemoryLog& log) {
  return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(),
                                        [](const MemoryLog::Line& l) { return l.level == LogLevel::Error; }));
}

TEST(Notices, RepeatedErrorIsShownOnceButLoggedEveryTime) {
  TestWorld world;
  world.loadScene("s", [](Object& root) { root.addChild("obj"); });
  Object& obj = world.object("obj");
  Engine& engine = *world.engine;

  engine.reportError("Guardar", &obj, "disco lleno");
  engine.reportError("Guardar", &obj, "disco lleno");
  EXPECT_EQ(engine.takeNotices(), (std::vector<std::string>{"Guardar on 'obj' failed: disco lleno"}));
  // Taking the notices does not forget them: a frontend takes them every frame.
  world.advance(9.5);
  engine.reportError("Guardar", &obj, "disco lleno");
  // A different text, or the same one from elsewhere, is a new notice.
  engine.reportError("Guardar", &obj, "sin permiso");
  engine.reportError("Respuesta", &obj, "disco lleno");
  EXPECT_EQ(engine.takeNotices(), (std::vector<std::string>{"Guardar on 'obj' failed: sin permiso",
                                                            "Respuesta on 'obj' failed: disco lleno"}));
  EXPECT_EQ(loggedErrors(world.log), 5);

  // Once the window has passed since it was shown, the player is told again.
  world.advance(0.5);
  engine.reportError("Guardar", &obj, "disco lleno");
  EXPECT_EQ(engine.takeNotices().size(), 1u);
  EXPECT_EQ(loggedErrors(world.log), 6);
}

}  // namespace
}  // namespace estrellas::testing

namespace estrellas::testing {
namespace {

// With a wording, the player gets its sentence for the exception and the log the technical
// line; what is told without an error is shown once the same way and counts as no error.
TEST(Notices, TheWordingPicksWhatThePlayerReadsAndTheLogKeepsTheTechnicalLine) {
  TestWorld world;
  world.loadScene("s", [](Object& root) { root.addChild("obj"); });
  Engine& engine = *world.engine;
  engine.setNoticeWording([](const std::exception* e) {
    return e != nullptr && dynamic_cast<const std::range_error*>(e) != nullptr ? "Fuera de rango." : "Algo falló.";
  });
  Object& obj = world.object("obj");
  engine.runEvent("Guardar", &obj, [] { throw std::range_error("index 7 of 'tabla'"); });
  engine.runEvent("Guardar", &obj, [] { throw std::runtime_error("other"); });
  engine.reportError("loadScene", nullptr, "unknown scene 'x'");
  EXPECT_EQ(engine.takeNotices(), (std::vector<std::string>{"Fuera de rango.", "Algo falló."}));
  EXPECT_EQ(loggedErrors(world.log), 3);
  EXPECT_NE(world.log.lines[0].text.find("index 7 of 'tabla'"), std::string::npos);

  engine.tell("Tu partida se ha cargado.");
  engine.tell("Tu partida se ha cargado.");
  EXPECT_EQ(engine.takeNotices(), (std::vector<std::string>{"Tu partida se ha cargado."}));
  EXPECT_EQ(engine.errorCount(), 3u);
}

}  // namespace
}  // namespace estrellas::testing
