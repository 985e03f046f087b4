#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "achievements/logros_script.h"
#include "core/game_manager.h"
#include "minigame/mini_juego_script.h"
#include "persistence/cargar_y_guardar.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/singleton.h"
#include "sound/destruir_sound_script.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

// Questions answered wrongly before each test; their marks exist in the scene.
constexpr int kWrongQuestions[] = {5, 12};

// The quiz core with just the elements its start step and the recovery need, the main canvas,
// the minigame canvas with a grub button, and a self-removing tap-sound template.
void buildScene(Object& root) {
  Object& core = root.addChild("GameManager");
  auto& gm = core.add<GameManager>();
  core.add<CargarYGuardar>();

  Object& canvas = root.addChild("Canvas");
  gm.EstrellasPerdidasText = canvas.addChild("EstrellasPerdidasText").add<Text>("0");
  gm.EstrellasGanadasText = canvas.addChild("EstrellasGanadasText").add<Text>("0");
  for (int n : kWrongQuestions) {
    const auto i = static_cast<std::size_t>(n - 1);
    Object& mark = canvas.addChild("Pregunta" + std::to_string(n) + "PalomaIncorrecto");
    mark.setActive(false);
    gm.PreguntaPalomaIncorrecto[i] = mark;
    Object& locked = canvas.addChild("PantallaBloqueadaIncorrecto" + std::to_string(n));
    locked.setActive(false);
    gm.PantallaBloqueadaIncorrecto[i] = locked;
  }
  Object& logros = canvas.addChild("PanelLogros");
  logros.setActive(false);
  logros.add<LogrosScript>();
  gm.PanelLogros = logros;
  for (std::size_t t = 1; t < kTiers.size(); ++t) {
    gm.Desbloqueado[t] = canvas.addChild("badge");
    gm.Bloqueado[t] = canvas.addChild("badge");
  }

  Object& noStars = root.addChild("PanelNoHayEstrellasParaRecuperar");
  noStars.setActive(false);
  gm.PanelNoHayEstrellasParaRecuperar = noStars;

  Object& templates = root.addChild("Templates");
  templates.setActive(false);
  Object& tapSound = templates.addChild("SonidoToque");
  tapSound.add<AudioSource>("tap", true);
  auto& remover = tapSound.add<DestruirSoundScript>();
  remover.Sonido = tapSound;
  remover.TiempoParaDestruir = 0.5f;

  Object& mini = root.addChild("CanvasMiniJuego");
  mini.setActive(false);
  mini.add<Animator>();
  mini.add<AudioSource>("explosion");
  auto& game = mini.add<MiniJuegoScript>();
  gm.CanvasMiniJuego = mini;
  game.Canvas = canvas;
  game.CanvasMiniJuego = mini;
  game.SonidoToque = tapSound;
  game.TextVecesTocado = mini.addChild("TextVecesTocado", Layout::row(0, 100)).add<Text>("?");
  Object& grub = mini.addChild("Grub", Layout::centred(300, 300));
  grub.add<Image>(Color::rgb(0x88CC44), Shape::Circle);
  grub.add<Button>().on(Binding::call(mini, "TocarGrub"));
}

struct MinigameWorld {
  MinigameWorld() { world.loadScene("JuegoQuiz", buildScene); }

  // Runs an operation as a control bound to it would.
  void run(const std::string& objectName, const std::string& operation) {
    Object& target = world.object(objectName);
    world.engine->runEvent(operation, &target, [&] { world.engine->call(target, operation); });
  }
  void answerWrongly() {
    for (int n : kWrongQuestions) {
      Object& core = world.object("GameManager");
      world.engine->runEvent("Respuesta", &core,
                             [&] { world.engine->call(core, "Respuesta", std::to_string(n) + "in"); });
    }
  }
  void tapGrub(int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(world.tapObject("Grub"));
  }

  ProgressRecord& record() { return world.runtime->state<ProgressRecord>(); }
  MiniJuegoScript& game() { return world.object("CanvasMiniJuego").require<MiniJuegoScript>(); }
  Animator& animator() { return world.object("CanvasMiniJuego").require<Animator>(); }
  const std::string& label() { return game().TextVecesTocado->text; }
  bool active(const std::string& name) { return world.object(name).activeSelf(); }

  TestWorld world;
};

struct Minigame : MinigameWorld, ::testing::Test {};

TEST_F(Minigame, WithoutLostStarsShowsThePanelAndLeavesTheGameClosed) {
  run("GameManager", "IniciarMinijuego");
  EXPECT_TRUE(active("PanelNoHayEstrellasParaRecuperar"));
  EXPECT_FALSE(active("CanvasMiniJuego"));
  EXPECT_EQ(label(), "?");
  EXPECT_EQ(game().vecesTocado(), 0);
  EXPECT_TRUE(world.engine->takeNotices().empty());
}

TEST_F(Minigame, WithLostStarsOpensOnFifty) {
  answerWrongly();
  run("GameManager", "IniciarMinijuego");
  EXPECT_TRUE(active("CanvasMiniJuego"));
  EXPECT_TRUE(active("Canvas")) << "opening does not hide the main canvas";
  EXPECT_FALSE(active("PanelNoHayEstrellasParaRecuperar"));
  EXPECT_EQ(label(), "50");
  EXPECT_EQ(game().vecesTocado(), 50);
}

TEST(MinigameTaps, CountDownToTheExplosionAndPastIt) {
  struct Case {
    int taps;
    std::int32_t count;
    int tapSounds;  // = "Toca" triggers
    bool explota;
    int explosions;
  };
  const Case cases[] = {
      {1, 49, 1, false, 0},
      {49, 1, 49, false, 0},
      {50, 0, 49, true, 1},
      {51, -1, 49, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.taps) + " taps");
    MinigameWorld m;
    m.answerWrongly();
    m.run("GameManager", "IniciarMinijuego");
    m.tapGrub(c.taps);
    EXPECT_EQ(m.game().vecesTocado(), c.count);
    EXPECT_EQ(m.label(), std::to_string(c.count >= 1 ? c.count : 1)) << "the label stops at 1";
    EXPECT_EQ(m.world.audio.count("tap"), c.tapSounds);
    EXPECT_EQ(m.animator().triggerCount("Toca"), c.tapSounds);
    EXPECT_EQ(m.animator().getBool("Explota"), c.explota);
    EXPECT_EQ(m.world.audio.count("explosion"), c.explosions);
    EXPECT_EQ(m.record().EstrellasPerdidas, 2) << "tapping alone gives nothing back";
  }
}

TEST(MinigameTaps, BotonVolverAndIniciaMiniJuegoResetTheCountOnly) {
  struct Case {
    const char* operation;
    int taps;
    bool explota;
  };
  for (const Case c : {Case{"BotonVolver", 30, false}, Case{"BotonVolver", 50, true},
                       Case{"IniciaMiniJuego", 30, false}, Case{"IniciaMiniJuego", 52, true}}) {
    SCOPED_TRACE(std::string(c.operation) + " after " + std::to_string(c.taps) + " taps");
    MinigameWorld m;
    m.answerWrongly();
    m.run("GameManager", "IniciarMinijuego");
    m.tapGrub(c.taps);
    m.run("CanvasMiniJuego", c.operation);
    EXPECT_EQ(m.label(), "50");
    EXPECT_EQ(m.game().vecesTocado(), 50);
    EXPECT_EQ(m.record().EstrellasPerdidas, 2);
    EXPECT_EQ(m.animator().getBool("Explota"), c.explota) << "only closing the finished game clears it";
    EXPECT_TRUE(m.active("CanvasMiniJuego"));
    m.world.advance(1);
    EXPECT_TRUE(m.active("CanvasMiniJuego")) << "no canvas switch";
  }
}

TEST_F(Minigame, ClosingTheFinishedGameGivesTheStarsBackThenSwitchesCanvases) {
  answerWrongly();
  run("GameManager", "IniciarMinijuego");
  tapGrub(50);
  world.object("Canvas").setActive(false);  // as the scene content may do while the game runs

  run("CanvasMiniJuego", "CerrarMiniJuegoCompletado");
  EXPECT_TRUE(world.engine->takeNotices().empty());
  EXPECT_EQ(record().EstrellasPerdidas, 0);
  for (int n : kWrongQuestions) {
    EXPECT_EQ(record().state(n), "") << n;
    EXPECT_FALSE(active("Pregunta" + std::to_string(n) + "PalomaIncorrecto"));
  }
  EXPECT_EQ(world.object("EstrellasPerdidasText").require<Text>().text, "0");
  EXPECT_FALSE(animator().getBool("Explota"));
  EXPECT_EQ(animator().triggerCount("ResetJuego"), 1);
  EXPECT_EQ(label(), "50");
  EXPECT_EQ(game().vecesTocado(), 50);

  world.advance(0.019);
  EXPECT_FALSE(active("Canvas"));
  EXPECT_TRUE(active("CanvasMiniJuego"));
  world.advance(0.001);
  EXPECT_TRUE(active("Canvas"));
  EXPECT_FALSE(active("CanvasMiniJuego"));

  // The recovery reached the save file: a new process reads no lost stars.
  world.restart();
  world.loadScene("JuegoQuiz", buildScene);
  EXPECT_EQ(record().EstrellasPerdidas, 0);
  for (int n : kWrongQuestions) EXPECT_EQ(record().state(n), "") << n;
}

// Closing does not look at the count: a game left before the grub bursts recovers as well.
TEST_F(Minigame, ClosingBeforeTheExplosionGivesTheStarsBackAllTheSame) {
  answerWrongly();
  run("GameManager", "IniciarMinijuego");
  tapGrub(3);
  run("CanvasMiniJuego", "CerrarMiniJuegoCompletado");
  EXPECT_TRUE(world.engine->takeNotices().empty());
  EXPECT_EQ(record().EstrellasPerdidas, 0);
  for (int n : kWrongQuestions) EXPECT_EQ(record().state(n), "") << n;
  EXPECT_EQ(label(), "50");
}

TEST_F(Minigame, ReopeningAfterClosingStartsFromFifty) {
  answerWrongly();
  run("GameManager", "IniciarMinijuego");
  tapGrub(50);
  run("CanvasMiniJuego", "CerrarMiniJuegoCompletado");
  world.advance(0.02);
  answerWrongly();
  run("GameManager", "IniciarMinijuego");
  EXPECT_EQ(label(), "50");
  tapGrub(1);
  EXPECT_EQ(label(), "49");
  EXPECT_FALSE(animator().getBool("Explota"));
}

TEST_F(Minigame, AFailedSaveEndsTheClosingBeforeTheGameIsReset) {
  answerWrongly();
  run("GameManager", "IniciarMinijuego");
  tapGrub(50);
  world.files.failAt(FaultyFileSystem::Step::Open, ENOSPC);
  run("CanvasMiniJuego", "CerrarMiniJuegoCompletado");
  const auto notices = world.engine->takeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("CerrarMiniJuegoCompletado"), std::string::npos) << notices[0];
  EXPECT_TRUE(animator().getBool("Explota"));
  EXPECT_EQ(animator().triggerCount("ResetJuego"), 0);
  world.advance(1);
  EXPECT_TRUE(active("CanvasMiniJuego")) << "the player stays on the finished game and can close it again";
}

TEST_F(Minigame, ClosingWithoutAQuizCoreIsReported) {
  world.runtime->state<SingletonSlot<GameManager>>().instance = {};
  world.object("CanvasMiniJuego").setActive(true);
  run("CanvasMiniJuego", "CerrarMiniJuegoCompletado");
  const auto notices = world.engine->takeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("no GameManager"), std::string::npos) << notices[0];
}

TEST_F(Minigame, AThousandTapsLeaveNoObjectsBehind) {
  answerWrongly();
  run("GameManager", "IniciarMinijuego");
  const std::size_t before = world.engine->objectCount();
  // Twenty games of 50 taps, each left with the back control: 980 tap sounds, 20 explosions.
  for (int game = 0; game < 20; ++game) {
    for (int tap = 0; tap < 50; ++tap) {
      ASSERT_TRUE(world.tapObject("Grub"));
      world.frames(1);
    }
    run("CanvasMiniJuego", "BotonVolver");
  }
  EXPECT_EQ(world.audio.count("tap"), 980);
  EXPECT_EQ(world.audio.count("explosion"), 20);
  world.advance(0.5);
  EXPECT_EQ(world.engine->objectCount(), before);
  EXPECT_TRUE(world.engine->takeNotices().empty());
}

}  // namespace
}  // namespace estrellas::testing
