// Scene start-up: frame pacing, singleton slot, board restore and remembered-panel restore.
#include <gtest/gtest.h>

#include "engine/singleton.h"
#include "tests/core/quiz_scene.h"

namespace estrellas::testing {
namespace {

class StartUp : public QuizFixture {};

TEST_F(StartUp, SetsPacingAndEntersTheNewInstanceInTheSlot) {
  load();
  EXPECT_EQ(world.runtime->services().pacing.vSyncCount, 0);
  EXPECT_EQ(world.runtime->services().pacing.targetFrameRate, 120);
  EXPECT_EQ(singletonSlot<GameManager>(*world.runtime).get(), &gm());
  const Ref<GameManager> first(gm());
  reload();
  EXPECT_EQ(first.get(), nullptr);  // the old instance went with the old scene
  EXPECT_EQ(singletonSlot<GameManager>(*world.runtime).get(), &gm());
}

struct BoardRow {
  const char* name;
  std::vector<std::pair<int, QuestionState>> states;
  std::int32_t won, lost;
  std::string wonLabel, lostLabel;
  std::vector<int> correct, wrong;  // questions whose marks and locked screens end active
};

TEST_F(StartUp, BoardRestoreShowsExactlyTheAnsweredQuestions) {
  const std::string scene = kSceneLabelText;
  const BoardRow rows[] = {
      {"nothing answered", {}, 0, 0, scene, scene, {}, {}},
      {"only wrong answers", {{3, "in"}, {80, "in"}}, 0, 5, scene, "5", {}, {3, 80}},
      {"correct with a zero counter", {{12, "co"}}, 0, 0, "0", scene, {12}, {}},
      {"near misses count as unanswered",
       {{1, "CO"}, {2, " co"}, {3, "in "}, {4, "In"}, {5, ""}, {6, std::nullopt}, {7, "cox"}},
       3, 3, scene, scene, {}, {}},
      {"stars without correct states", {}, kStarsToCompleteGame, 0, scene, scene, {}, {}},
      {"both outcomes", {{1, "co"}, {2, "in"}, {kQuestionCount, "co"}}, 9, 4, "9", "4", {1, kQuestionCount}, {2}},
  };
  for (const BoardRow& row : rows) {
    SCOPED_TRACE(row.name);
    world.restart();
    ProgressRecord saved = emptyProgress();
    saved.EstrellasGanadas = row.won;
    saved.EstrellasPerdidas = row.lost;
    for (const auto& [n, state] : row.states) saved.states[static_cast<std::size_t>(n - 1)] = state;
    writeSaveFile(saved);
    const std::vector<std::uint8_t> bytes = saveFileBytes();
    load();
    EXPECT_EQ(text("EstrellasGanadasText"), row.wonLabel);
    EXPECT_EQ(text("EstrellasPerdidasText"), row.lostLabel);
    for (int n : row.correct) EXPECT_TRUE(active(correctMark(n)) && active(lockedCorrect(n))) << n;
    for (int n : row.wrong) EXPECT_TRUE(active(wrongMark(n)) && active(lockedWrong(n))) << n;
    EXPECT_EQ(activeQuestionElements(), 2 * static_cast<int>(row.correct.size() + row.wrong.size()));
    // Start-up changes nothing in the record and saves nothing.
    EXPECT_EQ(record(), saved);
    EXPECT_EQ(saveFileBytes(), bytes);
  }
}

TEST_F(StartUp, AFreshInstallShowsAnEmptyBoardAndWritesNothing) {
  load();
  EXPECT_EQ(activeQuestionElements(), 0);
  EXPECT_EQ(text("EstrellasGanadasText"), kSceneLabelText);
  EXPECT_EQ(text("EstrellasPerdidasText"), kSceneLabelText);
  EXPECT_EQ(record().EstrellasGanadas, 0);
  EXPECT_EQ(record().EstrellasPerdidas, 0);
  EXPECT_FALSE(saveFileExists());
}

struct PanelRow {
  std::vector<std::size_t> remembered;  // positions in panel order
  std::size_t expectedActive;           // the only panel active afterwards
};

TEST_F(StartUp, RememberedPanelRestoreLeavesTheLastRememberedPanelOpen) {
  const PanelRow rows[] = {
      {{}, 0},        // no flag: the scene content's layout (main menu open)
      {{1, 3}, 3},    // selector and Normal: Normal
      {{0, 6}, 6},    // main menu and Fanatico: Fanatico
      {{2}, 2},       // Principiante
      {{1, 4, 5}, 5}, // selector, Dificil, MuyDificil: MuyDificil
  };
  load();
  for (const PanelRow& row : rows) {
    for (std::size_t p : row.remembered) rememberedPanels()[p] = true;
    reload();
    for (std::size_t p = 0; p < kMenuPanelNames.size(); ++p)
      EXPECT_EQ(active(kMenuPanelNames[p]), p == row.expectedActive) << kMenuPanelNames[p];
    EXPECT_EQ(rememberedPanels(), (std::array<bool, kPanelCount>{}));
  }
}

TEST_F(StartUp, VerificarCanvasActivoRemembersOpenPanelsAndReloads) {
  load();
  object("SelectorDeDificultad").setActive(true);
  object("DificultadDificil").setActive(true);
  const auto loads = world.engine->sceneLoads();
  EXPECT_TRUE(run("VerificarCanvasActivo").empty());
  EXPECT_EQ(world.engine->sceneLoads(), loads + 1);
  for (std::size_t p = 0; p < kMenuPanelNames.size(); ++p)
    EXPECT_EQ(active(kMenuPanelNames[p]), kMenuPanelNames[p] == std::string("DificultadDificil")) << kMenuPanelNames[p];
  EXPECT_FALSE(saveFileExists());
}

// Content that opens two panels at once shows whether a restore without a remembered panel
// touched any of them: applying any row would leave only one open.
TEST_F(StartUp, WithoutARememberedPanelThePanelsStayAsTheSceneContentOpensThem) {
  QuizSceneOptions options;
  options.panelsOpenAtLoad = {true, true, false, true, false, false, false};
  load(options);
  // A reload through VerificarCanvasActivo while every panel is hidden by its parent remembers none.
  object("Canvas").setActive(false);
  const auto loads = world.engine->sceneLoads();
  EXPECT_TRUE(run("VerificarCanvasActivo").empty());
  EXPECT_EQ(world.engine->sceneLoads(), loads + 1);
  for (std::size_t p = 0; p < kMenuPanelNames.size(); ++p)
    EXPECT_EQ(active(kMenuPanelNames[p]), options.panelsOpenAtLoad[p]) << kMenuPanelNames[p];
  EXPECT_EQ(rememberedPanels(), (std::array<bool, kPanelCount>{}));
  EXPECT_FALSE(saveFileExists());
}

TEST_F(StartUp, VerificarCanvasActivoIgnoresPanelsHiddenByAParent) {
  load();
  object("DificultadNormal").setActive(true);
  object("Canvas").setActive(false);
  const auto loads = world.engine->sceneLoads();
  run("VerificarCanvasActivo");
  EXPECT_EQ(world.engine->sceneLoads(), loads + 1);
  EXPECT_TRUE(active("MenuPrincipal"));
  EXPECT_FALSE(active("DificultadNormal"));
}

TEST_F(StartUp, PanelWithoutTheAchievementsComponentStopsTheRestOfStartUp) {
  ProgressRecord saved = emptyProgress();
  saved.EstrellasGanadas = 1;
  saved.states[0] = "co";
  writeSaveFile(saved);
  QuizSceneOptions options;
  options.panelLogrosHasScript = false;
  load(options);
  EXPECT_TRUE(world.log.contains("GameManager.start on 'GameManager' failed: 'PanelLogros' has no LogrosScript"));
  EXPECT_FALSE(active(correctMark(1)));
  EXPECT_EQ(record(), saved);
}

TEST_F(StartUp, MissingPersistenceComponentIsReportedByTheFirstSave) {
  QuizSceneOptions options;
  options.withPersistence = false;
  load(options);
  EXPECT_TRUE(world.engine->takeNotices().empty());
  const auto errors = run("Respuesta", "4co");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no CargarYGuardar"), std::string::npos) << errors[0];
  EXPECT_TRUE(active(correctMark(4)));
}

}  // namespace
}  // namespace estrellas::testing
