// Lost-star recovery, progress reset and opening the minigame.
#include <gtest/gtest.h>

#include "tests/core/quiz_scene.h"

namespace estrellas::testing {
namespace {

class Recovery : public QuizFixture {};

TEST_F(Recovery, ClearsOnlyWrongAnswersAndZeroesStarsLost) {
  load();
  run("Respuesta", "1in");  // the first and the last question: an off-by-one at either end shows here
  run("Respuesta", std::to_string(kQuestionCount) + "in");
  run("Respuesta", "3in");
  run("Respuesta", "4co");
  run("Respuesta", "8co");
  run("Respuesta", "8in");
  run("Respuesta", "9in");
  run("Respuesta", "9in");  // answered wrongly twice: stars lost exceed the wrong states
  record().state(6) = "IN";
  record().state(7) = std::nullopt;
  record().state(10) = " in";
  record().state(11) = "in ";
  const std::int32_t won = record().EstrellasGanadas;

  EXPECT_TRUE(run("ActivaBoolRestablecer").empty());

  struct Row {
    int question;
    QuestionState state;
    bool correctShown, wrongShown;
  };
  const Row rows[] = {
      {1, "", false, false},           {kQuestionCount, "", false, false},
      {3, "", false, false}, {4, "co", true, false}, {5, "", false, false},  {6, "IN", false, false},
      {7, std::nullopt, false, false}, {8, "", true, false}, {9, "", false, false},
      {10, " in", false, false},       {11, "in ", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.question);
    EXPECT_EQ(record().state(row.question), row.state);
    EXPECT_EQ(active(correctMark(row.question)), row.correctShown);
    EXPECT_EQ(active(lockedCorrect(row.question)), row.correctShown);
    EXPECT_EQ(active(wrongMark(row.question)), row.wrongShown);
    EXPECT_EQ(active(lockedWrong(row.question)), row.wrongShown);
  }
  EXPECT_EQ(record().EstrellasPerdidas, 0);
  EXPECT_EQ(text("EstrellasPerdidasText"), "0");
  EXPECT_EQ(record().EstrellasGanadas, won);
  EXPECT_EQ(savedRecord(), record());
}

TEST_F(Recovery, WithNothingToClearStillZeroesShowsAndSaves) {
  load();
  record().EstrellasPerdidas = 5;
  run("ActivaBoolRestablecer");
  EXPECT_EQ(record().EstrellasPerdidas, 0);
  EXPECT_EQ(text("EstrellasPerdidasText"), "0");
  EXPECT_EQ(activeQuestionElements(), 0);
  EXPECT_EQ(savedRecord(), emptyProgress());
}

TEST_F(Recovery, RestablecerAloneChangesNoCounterAndSavesNothing) {
  load();
  record().state(2) = "in";
  record().EstrellasPerdidas = 1;
  run("RestablecerEstrellasPerdidas");
  EXPECT_EQ(record().state(2), QuestionState(""));
  EXPECT_EQ(record().EstrellasPerdidas, 1);
  EXPECT_FALSE(saveFileExists());
}

TEST_F(Recovery, BorrarPartidaErasesSavesAndReloadsAnEmptyBoard) {
  load();
  for (const char* token : {"1co", "2in", "30co"}) run("Respuesta", token);
  record().state(50) = std::nullopt;
  record().state(51) = "rareza";
  record().achievements.fill(true);
  rememberedPanels()[4] = true;
  const auto loads = world.engine->sceneLoads();

  EXPECT_TRUE(run("BorrarPartida").empty());

  EXPECT_EQ(world.engine->sceneLoads(), loads + 1);
  EXPECT_EQ(savedRecord(), emptyProgress());
  EXPECT_EQ(record(), emptyProgress());
  EXPECT_EQ(activeQuestionElements(), 0);
  EXPECT_EQ(text("EstrellasGanadasText"), kSceneLabelText);
  EXPECT_EQ(text("EstrellasPerdidasText"), kSceneLabelText);
  for (std::size_t t = 1; t < kTiers.size(); ++t)
    EXPECT_TRUE(!active(std::string(kTiers[t].openBadge)) && active(std::string(kTiers[t].lockedBadge)))
        << kTiers[t].lockedBadge;
  EXPECT_EQ(logros().Conseguido, (std::array<bool, kAchievementCount>{}));
  // The remembered panel was left untouched by the reset and then used by the start-up.
  EXPECT_TRUE(active("DificultadDificil"));
}

TEST_F(Recovery, BorrarPartidaOnAnEmptyRecordStillSavesAndReloads) {
  load();
  const auto loads = world.engine->sceneLoads();
  run("BorrarPartida");
  EXPECT_EQ(world.engine->sceneLoads(), loads + 1);
  EXPECT_EQ(savedRecord(), emptyProgress());
}

TEST_F(Recovery, MinigameOpensOnlyWithStarsLost) {
  struct Row {
    std::int32_t lost;
    bool opens;
  };
  const Row rows[] = {{0, false}, {-3, false}, {1, true}, {7, true}};
  load();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lost);
    reload();
    record().EstrellasPerdidas = row.lost;
    EXPECT_TRUE(run("IniciarMinijuego").empty());
    EXPECT_EQ(active("CanvasMiniJuego"), row.opens);
    EXPECT_EQ(object("CanvasMiniJuego").require<MinigameStandIn>().resets, row.opens ? 1 : 0);
    EXPECT_EQ(active("PanelNoHayEstrellasParaRecuperar"), !row.opens);
    EXPECT_TRUE(active("Canvas"));
  }
}

}  // namespace
}  // namespace estrellas::testing
