// The screen said aloud as the window's voice says it: what a player hears from the main menu to
// a question, its answers, its result and an achievement, and the next key cutting it short.
#include "frontends/shared/screen_voice.h"

#include <gtest/gtest.h>

#include "content/questions.h"
#include "model/progress_record.h"
#include "model/tiers.h"
#include "screens/game_scene.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

class Recording final : public SpeechSink {
 public:
  void say(const std::string& text) override { heard.push_back(text); }
  void stop() override { heard.push_back("[stop]"); }
  // What was said since the last call, joined.
  std::string take() {
    std::string all;
    for (const std::string& h : heard) all += h + "\n";
    heard.clear();
    return all;
  }
  std::vector<std::string> heard;
};

class Voiced : public ::testing::Test {
 protected:
  Voiced() {
    world.posix.createDirectories(world.dataDirectory);
    registerGameScenes(world.scenes);
    world.engine->loadScene(std::string(kGameSceneName));
    listen();
  }
  // A few frames, the voice looking after each.
  void listen() {
    for (int i = 0; i < ScreenVoice::kFramesBetweenLooks + 1; ++i) {
      world.frames(1);
      voice.update(*world.engine, sink);
    }
  }
  void key(Key k) {
    voice.interrupt(sink);
    ASSERT_TRUE(world.engine->key(k));
    listen();
  }
  TestWorld world;
  ScreenVoice voice;
  Recording sink;
};

TEST_F(Voiced, FromTheMenuToAResultAndAnAchievement) {
  const std::string menu = sink.take();
  EXPECT_NE(menu.find("Estrellas\n"), std::string::npos) << menu;
  EXPECT_NE(menu.find("Jugar\n"), std::string::npos) << menu;
  EXPECT_NE(menu.find("0 estrellas ganadas, 0 perdidas"), std::string::npos) << menu;

  key(Key::Press);  // Jugar
  key(Key::Press);  // Principiante
  key(Key::Press);  // Pregunta 1
  const Question& q = gameQuestions()[0];
  const std::string question = sink.take();
  EXPECT_EQ(question.rfind("[stop]\n", 0), 0u) << "the key cut short what was said";
  EXPECT_NE(question.find(q.pregunta), std::string::npos) << question;
  for (int k = 0; k < 4; ++k) {
    const std::string answer = std::string(1, "ABCD"[k]) + ": " + q.opciones[static_cast<std::size_t>(k)];
    EXPECT_NE(question.find(answer + "\n"), std::string::npos) << answer << " in " << question;
  }
  // The focused answer is said last.
  EXPECT_NE(question.rfind(std::string("A: ") + q.opciones[0] + "\n"), std::string::npos);

  key(Key::Down);
  EXPECT_EQ(sink.take(), std::string("[stop]\n[stop]\nB: ") + q.opciones[1] + "\n") << "only the focus moved";

  key(static_cast<Key>(static_cast<int>(Key::Choice1) + q.correcta));
  const std::string result = sink.take();
  EXPECT_NE(result.find("¡Correcto!"), std::string::npos) << result;
  EXPECT_NE(result.find("Respuesta correcta: " + q.opciones[static_cast<std::size_t>(q.correcta)]), std::string::npos)
      << result;

  world.runtime->state<ProgressRecord>().EstrellasGanadas = kTiers[1].threshold;
  world.frames(90);  // the announcement comes in after a short pause, once the result has been seen
  listen();
  const std::string achievement = sink.take();
  EXPECT_NE(achievement.find("¡Logro conseguido! Normal desbloqueado"), std::string::npos) << achievement;
}

}  // namespace
}  // namespace estrellas::testing
