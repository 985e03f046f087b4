// Difficulty gates, tier badges, the game-completed panel, manual save, links and the shortcut.
#include <gtest/gtest.h>
#include <string_view>

#include "tests/core/quiz_scene.h"

namespace estrellas::testing {
namespace {

class Gating : public QuizFixture {};

// The badge the last tier's selector card shows once it is open.
std::string lastTierOpenBadge() { return std::string(kTiers.back().openBadge); }

TEST_F(Gating, TierOpensOnlyFromItsThresholdOn) {
  struct Row {
    std::string operation;
    std::string menu;
    std::int32_t stars;
    bool opens;
  };
  // Every gate one star short of its threshold and exactly at it.
  std::vector<Row> rows;
  for (std::size_t t = 1; t < kTiers.size(); ++t)
    for (bool opens : {false, true})
      rows.push_back({std::string(kTiers[t].gate), std::string(kTiers[t].panel), kTiers[t].threshold - (opens ? 0 : 1),
                      opens});
  load();
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.operation) + " with " + std::to_string(row.stars));
    reload();
    record().EstrellasGanadas = row.stars;
    // The opened-tier flags play no part in the gate.
    record().achievements.fill(!row.opens);
    EXPECT_TRUE(run(row.operation).empty());
    EXPECT_EQ(active(row.menu), row.opens);
    EXPECT_EQ(active("SelectorDeDificultad"), row.opens);
    EXPECT_EQ(active("PanelFaltanEstrellas"), !row.opens);
    EXPECT_TRUE(active("MenuPrincipal"));  // nothing is closed
    for (std::size_t t = 1; t < kTiers.size(); ++t)
      if (kTiers[t].panel != row.menu) {
        EXPECT_FALSE(active(std::string(kTiers[t].panel))) << kTiers[t].panel;
      }
  }
  EXPECT_FALSE(saveFileExists());
}

TEST_F(Gating, BadgeCheckShowsOneBadgePerTierFromTheStarsWon) {
  struct Row {
    std::int32_t stars;
    int openTiers;
    bool completedPanel;
  };
  // One star short of each threshold and exactly at it, short of and at the whole game, none,
  // and a hand-edited negative count.
  std::vector<Row> rows = {{0, 0, false}, {-5, 0, false}, {kStarsToCompleteGame - 1, kTierCount - 1, false},
                           {kStarsToCompleteGame, kTierCount - 1, true}};
  for (int t = 1; t < kTierCount; ++t) {
    rows.push_back({kTiers[static_cast<std::size_t>(t)].threshold - 1, t - 1, false});
    rows.push_back({kTiers[static_cast<std::size_t>(t)].threshold, t, false});
  }
  load();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stars);
    record().EstrellasGanadas = row.stars;
    reload();
    for (int t = 1; t < kTierCount; ++t) {
      const Tier& tier = kTiers[static_cast<std::size_t>(t)];
      EXPECT_EQ(active(std::string(tier.openBadge)), t <= row.openTiers) << tier.openBadge;
      EXPECT_EQ(active(std::string(tier.lockedBadge)), t > row.openTiers) << tier.lockedBadge;
    }
    EXPECT_EQ(active("PanelJuegoCompletado"), row.completedPanel);
    if (!row.completedPanel) {
      // Below the stars that complete the game the check leaves the panel alone, even when something else has shown it.
      object("PanelJuegoCompletado").setActive(true);
      EXPECT_TRUE(run("VerificarDificultadDesbloqueada").empty());
      EXPECT_TRUE(active("PanelJuegoCompletado"));
    }
  }
}

TEST_F(Gating, CompletedPanelShowsOnceThenHidesAndStaysHidden) {
  load();
  record().EstrellasGanadas = kStarsToCompleteGame;
  reload();
  EXPECT_TRUE(active("PanelJuegoCompletado"));
  run("VerificarDificultadDesbloqueada");
  EXPECT_FALSE(active("PanelJuegoCompletado"));
  run("VerificarDificultadDesbloqueada");
  EXPECT_FALSE(active("PanelJuegoCompletado"));
  // A new scene load shows it again.
  reload();
  EXPECT_TRUE(active("PanelJuegoCompletado"));
}

TEST_F(Gating, DestroyedCompletedPanelIsLeftAloneByLaterChecks) {
  load();
  record().EstrellasGanadas = kStarsToCompleteGame;
  reload();
  EXPECT_TRUE(run("DestruirPantallaJuegoCompletado").empty());
  EXPECT_EQ(world.engine->find("PanelJuegoCompletado"), nullptr);
  EXPECT_TRUE(run("VerificarDificultadDesbloqueada").empty());
  EXPECT_TRUE(run("VerificarDificultadDesbloqueada").empty());
  EXPECT_TRUE(active(lastTierOpenBadge()));
  reload();
  EXPECT_TRUE(active("PanelJuegoCompletado"));
}

TEST_F(Gating, CompletedPanelTheSceneNeverNamedIsReported) {
  load({.withCompletedPanel = false});
  record().EstrellasGanadas = kStarsToCompleteGame;
  const std::vector<std::string> errors = run("VerificarDificultadDesbloqueada");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("PanelJuegoCompletado"), std::string::npos) << errors[0];
  EXPECT_TRUE(active(lastTierOpenBadge()));  // the badges were already set
}

TEST_F(Gating, GuardadoManualWritesTheWholeRecord) {
  load();
  record().EstrellasGanadas = 77;
  record().state(9) = "in";
  record().state(10) = std::nullopt;
  record().achievements[3] = true;
  EXPECT_TRUE(run("GuardadoManual").empty());
  EXPECT_EQ(savedRecord(), record());
}

TEST_F(Gating, LinksOpenThePrivacyPageAndTheStorePageUnchanged) {
  struct Row {
    std::string address;
    const char* operation;
    std::vector<std::string> opened;
  };
  const Row rows[] = {
      {kPrivacyAddress, "AbrirUrl", {kPrivacyAddress}},
      {"", "AbrirUrl", {}},
      {kStoreAddress, "AbrirUrlPlayStore", {kStoreAddress}},
      {"", "AbrirUrlPlayStore", {}},
      {"http://tienda.invalid/estrellas", "AbrirUrlPlayStore", {}},
      {"https://tienda.invalid/a b", "AbrirUrlPlayStore", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.address);
    world.web.opened.clear();
    world.log.lines.clear();
    QuizSceneOptions options;
    (std::string_view(row.operation) == "AbrirUrl" ? options.urlPrivacidad : options.urlPlayStore) = row.address;
    load(options);
    EXPECT_TRUE(run(row.operation).empty());
    EXPECT_EQ(world.web.opened, row.opened);
    // A refused address is logged with the text that was asked for.
    if (row.opened.empty()) {
      EXPECT_TRUE(world.log.contains("refused to open web address '" + row.address + "'"));
    }
  }
}

TEST_F(Gating, TwentiethTouchOfTheShortcutCompletesTheGameAndReloadsWithoutSaving) {
  load();
  run("Respuesta", "3co");
  const std::vector<std::uint8_t> bytes = saveFileBytes();
  for (int round = 0; round < 2; ++round) {
    const auto loads = world.engine->sceneLoads();
    for (int touch = 1; touch <= 19; ++touch) run("DesbloquearTodasLasEstrellas");
    EXPECT_EQ(record().EstrellasGanadas, 1);
    EXPECT_EQ(world.engine->sceneLoads(), loads);
    run("DesbloquearTodasLasEstrellas");
    EXPECT_EQ(record().EstrellasGanadas, kStarsToCompleteGame);
    EXPECT_EQ(world.engine->sceneLoads(), loads + 1);
    record().EstrellasGanadas = 1;
  }
  record().EstrellasGanadas = kStarsToCompleteGame;
  EXPECT_EQ(record().state(3), QuestionState("co"));
  EXPECT_EQ(record().EstrellasPerdidas, 0);
  EXPECT_EQ(saveFileBytes(), bytes);
  // After the reload the badges and the completed panel follow the stars, and the stars-won
  // label follows too because one question is answered correctly.
  reload();
  EXPECT_TRUE(active(lastTierOpenBadge()));
  EXPECT_TRUE(active("PanelJuegoCompletado"));
  EXPECT_EQ(text("EstrellasGanadasText"), std::to_string(kStarsToCompleteGame));
}

TEST_F(Gating, ShortcutWithNoCorrectAnswerCompletesTheGameButLeavesTheStarsWonLabel) {
  load();
  for (int touch = 1; touch <= 20; ++touch) ASSERT_TRUE(world.tapObject("BotonDesbloquear")) << touch;
  world.frames(1);
  // The board writes the stars-won label only for a question in "co", so it keeps the scene's text.
  EXPECT_EQ(record().EstrellasGanadas, kStarsToCompleteGame);
  EXPECT_EQ(text("EstrellasGanadasText"), kSceneLabelText);
  EXPECT_TRUE(active("PanelJuegoCompletado"));
  EXPECT_TRUE(active(lastTierOpenBadge()));
  EXPECT_FALSE(saveFileExists());
  // The next right answer counts on from there and is saved with it.
  EXPECT_TRUE(run("Respuesta", "7co").empty());
  EXPECT_EQ(text("EstrellasGanadasText"), std::to_string(kStarsToCompleteGame + 1));
  EXPECT_EQ(savedRecord().EstrellasGanadas, kStarsToCompleteGame + 1);
}

TEST_F(Gating, ShortcutCounterStartsAgainAfterAReload) {
  load();
  for (int touch = 1; touch <= 10; ++touch) run("DesbloquearTodasLasEstrellas");
  reload();
  for (int touch = 1; touch <= 19; ++touch) run("DesbloquearTodasLasEstrellas");
  EXPECT_EQ(record().EstrellasGanadas, 0);
  run("DesbloquearTodasLasEstrellas");
  EXPECT_EQ(record().EstrellasGanadas, kStarsToCompleteGame);
}

}  // namespace
}  // namespace estrellas::testing
