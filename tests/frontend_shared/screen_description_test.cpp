// The game's screens in words, as the web page's accessible mirror shows them.
#include "frontends/shared/screen_description.h"

#include <gtest/gtest.h>

#include "screens/game_scene.h"
#include "screens/scene_names.h"
#include "model/progress_record.h"
#include "model/tiers.h"
#include "engine/canvas_shape.h"
#include "engine/speech_settings.h"
#include "text/catalogue.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

class Described : public ::testing::Test {
 protected:
  Described() {
    world.posix.createDirectories(world.dataDirectory);
    registerGameScenes(world.scenes);
    world.engine->loadScene(std::string(kGameSceneName));
    world.frames(2);
  }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const ScreenItem& item : describeScreen(*world.engine).items) {
      const char* kind = item.kind == ScreenItem::Kind::Heading ? "h" : item.kind == ScreenItem::Kind::Text ? "t" : "b";
      out.push_back(std::string(kind) + ": " + item.text);
    }
    return out;
  }
  bool has(const std::string& line) {
    const auto all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  void tap(const std::string& name) {
    ASSERT_TRUE(world.tapObject(name)) << name;
    world.frames(1);
  }
  TestWorld world;
};

TEST_F(Described, MainMenuInReadingOrderWithTheStarsFirst) {
  const auto all = lines();
  ASSERT_GE(all.size(), 5u);
  EXPECT_EQ(all[0], "t: 0 estrellas ganadas, 0 perdidas");
  EXPECT_EQ(all[1], "b: Recuperar");
  EXPECT_EQ(all[2], "h: Estrellas");
  EXPECT_TRUE(has("b: Jugar"));
  EXPECT_TRUE(has("b: Texto grande: no"));
  // Nothing of the screens behind the menu.
  EXPECT_FALSE(has("h: Dificultad"));
}

// Wide, the title's column (the name, what the game is, its counts) is read whole before the
// column of controls beside it, as it is seen; the links and Lector de voz, last for the keyboard,
// come last.
TEST_F(Described, WideMainMenuReadsTheTitlesColumnFirst) {
  world.runtime->state<SpeechSettings>().offered = true;
  world.engine->loadScene(std::string(kGameSceneName));
  world.engine->setCanvas(CanvasShape::forOutput(960, 540));
  world.frames(2);
  const std::vector<std::string> expected = {
      "t: 0 estrellas ganadas, 0 perdidas", "b: Recuperar", "h: Estrellas", "t: " + say(TextId::MenuSubtitle),
      "t: " + say(TextId::MenuFooter, {{"questions", kQuestionCount}, {"tiers", kTierCount}, {"achievements", kAchievementCount}}),
      "b: Jugar", "b: Logros", "b: Guardar partida", "b: Partida", "b: Borrar partida", "b: Sonido: sí",
      "b: Texto grande: no", "b: Animaciones: sí", "b: Lector de voz: no", "b: Privacidad"};
  const auto all = lines();
  std::string got;
  for (const auto& l : all) got += l + "\n";
  EXPECT_EQ(all, expected) << got;
}

TEST_F(Described, QuestionGridAndResult) {
  tap("BotonJugar");
  tap("BotonPrincipiante");
  tap("Pregunta2");
  const std::string wrong = "Pregunta2Respuesta2";  // question 2's right answer is the first
  EXPECT_TRUE(has("h: Pregunta 2"));
  EXPECT_TRUE(has("b: A: Ocho"));
  Announcer announcer;
  EXPECT_TRUE(announcer.take(*world.engine).empty());
  tap(wrong);
  const std::vector<std::string> said = announcer.take(*world.engine);
  ASSERT_EQ(said.size(), 1u);
  // The option chosen is said once, right after the outcome; the rest ends with the star lost.
  EXPECT_EQ(said[0].rfind("Incorrecto. Tu respuesta: B: Seis. Respuesta correcta: Ocho.", 0), 0u) << said[0];
  EXPECT_EQ(said[0].substr(said[0].size() - 9), "estrella.") << said[0];
  EXPECT_TRUE(announcer.take(*world.engine).empty()) << "said once";
  // The answers stay in view, no longer controls, with the marks the result puts on them.
  EXPECT_FALSE(has("b: A: Ocho"));
  EXPECT_TRUE(has("t: A: Ocho, la correcta"));
  EXPECT_TRUE(has("t: B: Seis, tu respuesta, incorrecta"));
  EXPECT_TRUE(has("t: C: Diez"));
  EXPECT_FALSE(has("h: Pista")) << "under the result card";
  EXPECT_TRUE(has("t: 0 estrellas ganadas, 1 perdida"));
  ASSERT_TRUE(world.engine->back());
  world.frames(1);
  EXPECT_TRUE(has("b: Pregunta 2, incorrecta, bloqueada"));
  EXPECT_TRUE(has("b: Pregunta 3, sin responder"));
}

TEST_F(Described, RevealedHintIsAnnounced) {
  tap("BotonJugar");
  tap("BotonPrincipiante");
  tap("Pregunta3");
  tap("Pregunta3BotonPista");
  EXPECT_TRUE(has("b: Ver la respuesta"));
  EXPECT_FALSE(has("b: A: Venus")) << "the open hint covers the answers";
  Announcer announcer;
  announcer.take(*world.engine);
  tap("Pista3BotonVer");
  world.advance(1.1);
  EXPECT_EQ(announcer.take(*world.engine), std::vector<std::string>{"La respuesta correcta es: Marte"});
}

TEST_F(Described, AchievementIsAnnounced) {
  Announcer announcer;
  announcer.take(*world.engine);
  world.runtime->state<ProgressRecord>().EstrellasGanadas = kTiers[1].threshold;
  world.frames(2);
  EXPECT_TRUE(announcer.take(*world.engine).empty()) << "not said before its card is in view";
  world.frames(90);  // it comes in after a short pause, once what is under it has been seen
  const std::vector<std::string> said = announcer.take(*world.engine);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("¡Logro conseguido! Normal desbloqueado"), std::string::npos) << said[0];
  EXPECT_TRUE(has("b: Entendido"));
}

TEST(ScreenJson, EscapesTexts) {
  ScreenDescription d;
  d.items.push_back({ScreenItem::Kind::Button, "say \"hi\"\\", 0});
  EXPECT_EQ(screenJson(d), R"({"items":[{"kind":"button","text":"say \"hi\"\\","control":0}],"focused":-1,"focusShown":false})");
}

}  // namespace
}  // namespace estrellas::testing
