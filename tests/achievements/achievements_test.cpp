// The achievements panel: per-frame detection, recording through the quiz core, badges.
#include <gtest/gtest.h>

#include <cerrno>

#include "tests/core/quiz_scene.h"

namespace estrellas::testing {
namespace {

class Achievements : public QuizFixture {
 protected:
  void SetUp() override {
    QuizSceneOptions options;
    options.panelLogrosActive = true;
    load(options);
  }
  void setTier(int tier, const QuestionState& state) {
    for (int n = tier * kQuestionsPerTier + 1; n <= (tier + 1) * kQuestionsPerTier; ++n) record().state(n) = state;
  }
  std::vector<std::size_t> announced() {
    std::vector<std::size_t> shown;
    for (std::size_t a = 0; a < kAnnouncementNames.size(); ++a)
      if (active(kAnnouncementNames[a])) shown.push_back(a);
    return shown;
  }
};

TEST_F(Achievements, CompletedTierIsAnnouncedRecordedAndSaved) {
  for (int tier = 0; tier < kTierCount; ++tier) {
    SCOPED_TRACE(tier);
    record().achievements.fill(false);
    reload();
    for (const char* name : kAnnouncementNames) object(name).setActive(false);
    setTier(tier, "co");
    world.frames(1);
    EXPECT_EQ(announced(), std::vector<std::size_t>{static_cast<std::size_t>(tier)});
    std::array<bool, kAchievementCount> expected{};
    expected[static_cast<std::size_t>(tier)] = true;
    EXPECT_EQ(record().achievements, expected);
    EXPECT_EQ(savedRecord().achievements, expected);
    setTier(tier, "");
  }
}

TEST_F(Achievements, OneStateShortOfAllCorrectEarnsNothing) {
  const QuestionState breakers[] = {"", "in", std::nullopt, "CO", "co "};
  for (const QuestionState& breaker : breakers) {
    for (int position : {1, 13, 25}) {
      setTier(0, "co");
      record().state(position) = breaker;
      world.frames(1);
      EXPECT_TRUE(announced().empty()) << position;
      EXPECT_FALSE(saveFileExists()) << position;
    }
  }
  // Once the missing question is answered correctly the tier counts.
  record().state(25) = "co";
  world.frames(1);
  EXPECT_EQ(announced(), std::vector<std::size_t>{0});
  EXPECT_TRUE(savedRecord().achievements[0]);
}

TEST_F(Achievements, AWrongAnswerWonBackAndAnsweredRightCompletesTheTier) {
  for (int n = 1; n <= 24; ++n) run("Respuesta", std::to_string(n) + "co");
  run("Respuesta", std::string("25in"));
  world.frames(1);
  EXPECT_TRUE(announced().empty());
  EXPECT_TRUE(run("ActivaBoolRestablecer").empty());  // what closing a finished minigame does
  world.frames(1);
  EXPECT_TRUE(announced().empty());
  EXPECT_TRUE(run("Respuesta", std::string("25co")).empty());
  world.frames(1);
  EXPECT_EQ(announced(), std::vector<std::size_t>{0});
  EXPECT_TRUE(savedRecord().achievements[0]);
}

TEST_F(Achievements, ThresholdsCountOnlyWhenStarsWonAreExactlyThere) {
  struct Row {
    std::int32_t stars;
    int achievement;  // -1: none
  };
  const Row rows[] = {{19, -1}, {20, 5}, {21, -1}, {39, -1}, {40, 6}, {41, -1}, {60, 7}, {61, -1},
                      {99, -1}, {100, 8}, {101, -1}, {125, -1}, {0, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stars);
    world.posix.remove(savePath());
    record().achievements.fill(false);
    reload();
    for (const char* name : kAnnouncementNames) object(name).setActive(false);
    record().EstrellasGanadas = row.stars;
    world.frames(1);
    if (row.achievement < 0) {
      EXPECT_TRUE(announced().empty());
      EXPECT_FALSE(saveFileExists());
    } else {
      const auto a = static_cast<std::size_t>(row.achievement);
      EXPECT_EQ(announced(), std::vector<std::size_t>{a});
      EXPECT_TRUE(record().achievements[a]);
      EXPECT_TRUE(savedRecord().achievements[a]);
    }
  }
}

TEST_F(Achievements, SeveralAchievementsCanBeAnnouncedInOneFrame) {
  setTier(1, "co");
  setTier(4, "co");
  record().EstrellasGanadas = 40;
  world.frames(1);
  EXPECT_EQ(announced(), (std::vector<std::size_t>{1, 4, 6}));
  EXPECT_EQ(savedRecord().achievements, (std::array<bool, kAchievementCount>{false, true, false, false, true, false,
                                                                             true, false, false}));
}

TEST_F(Achievements, EarnedAchievementIsAnnouncedAndSavedEveryFrameUntilTheFlagsRefresh) {
  setTier(2, "co");
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    object("LogroCompletoModoDificil").setActive(false);
    world.posix.remove(savePath());
    world.frames(1);
    EXPECT_TRUE(active("LogroCompletoModoDificil"));
    EXPECT_TRUE(savedRecord().achievements[2]);
  }
  EXPECT_TRUE(runOn(object("PanelLogros"), "ComprobarLosLogrosEnLAUI").empty());
  EXPECT_TRUE(logros().CompletoModoDificil);
  EXPECT_TRUE(active("Logro3"));
  EXPECT_FALSE(active("BloqueadoLogro3"));
  object("LogroCompletoModoDificil").setActive(false);
  world.posix.remove(savePath());
  world.frames(3);
  EXPECT_FALSE(active("LogroCompletoModoDificil"));
  EXPECT_FALSE(saveFileExists());
}

// Played through the quiz core, frame by frame: the tier and the first threshold are earned by
// answers, erased by a reset, and earned again by the same answers.
TEST_F(Achievements, EarnedByAnswersAndEarnedAgainAfterAReset) {
  const auto playTierOne = [&] {
    for (int n = 1; n <= kQuestionsPerTier; ++n) {
      EXPECT_TRUE(run("Respuesta", std::to_string(n) + "co").empty()) << n;
      world.frames(1);
    }
  };
  std::array<bool, kAchievementCount> earned{};
  earned[0] = true;  // Principiante completed
  earned[5] = true;  // 20 stars: Normal opened

  playTierOne();
  EXPECT_EQ(announced(), (std::vector<std::size_t>{0, 5}));
  EXPECT_EQ(savedRecord().achievements, earned);

  EXPECT_TRUE(run("BorrarPartida").empty());
  EXPECT_EQ(savedRecord().achievements, (std::array<bool, kAchievementCount>{}));
  world.frames(1);
  EXPECT_TRUE(announced().empty());

  playTierOne();
  EXPECT_EQ(announced(), (std::vector<std::size_t>{0, 5}));
  EXPECT_EQ(savedRecord().achievements, earned);
}

TEST_F(Achievements, RecordedAchievementsAreNotAnnouncedAfterAReload) {
  setTier(0, "co");
  record().EstrellasGanadas = 60;
  world.frames(1);
  EXPECT_EQ(announced(), (std::vector<std::size_t>{0, 7}));
  reload();
  const std::vector<std::uint8_t> bytes = saveFileBytes();
  world.frames(2);
  EXPECT_TRUE(announced().empty());
  EXPECT_EQ(saveFileBytes(), bytes);
}

TEST_F(Achievements, NoAnnouncementWhileThePanelIsInactive) {
  object("PanelLogros").setActive(false);
  record().EstrellasGanadas = 20;
  world.frames(2);
  record().EstrellasGanadas = 21;
  object("PanelLogros").setActive(true);
  world.frames(2);
  EXPECT_TRUE(announced().empty());
  EXPECT_FALSE(saveFileExists());
}

TEST_F(Achievements, LogrosDesbloqueadosSetsOnlyAnExactKeyAndAlwaysSaves) {
  struct Row {
    Argument key;
    int achievement;  // -1: no flag changes
  };
  const Row rows[] = {
      {std::string("FacilCompleto"), 0},          {std::string("FanaticoCompleto"), 4},
      {std::string("NormalDesbloqueada"), 5},     {std::string("FanaticoDesbloqueada"), 8},
      {std::string("facilcompleto"), -1},         {std::string("FacilCompleto "), -1},
      {std::string("PrincipianteCompleto"), -1},  {std::string(""), -1},
      {std::nullopt, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key ? *row.key : "<no value>");
    record().achievements.fill(false);
    world.posix.remove(savePath());
    EXPECT_TRUE(run("LogrosDesbloqueados", row.key).empty());
    std::array<bool, kAchievementCount> expected{};
    if (row.achievement >= 0) expected[static_cast<std::size_t>(row.achievement)] = true;
    EXPECT_EQ(record().achievements, expected);
    EXPECT_EQ(savedRecord().achievements, expected);
  }
  // A flag already set stays set and the record is still written.
  run("LogrosDesbloqueados", std::string("FacilCompleto"));
  world.posix.remove(savePath());
  run("LogrosDesbloqueados", std::string("FacilCompleto"));
  EXPECT_TRUE(record().achievements[0]);
  EXPECT_TRUE(savedRecord().achievements[0]);
}

TEST_F(Achievements, StartUpOverwritesTheSceneFlagsAndCheckingWithNothingRecordedChangesNothing) {
  // The scene content set every panel flag; start-up copied the nine false record flags.
  EXPECT_EQ(logros().panelFlags(), (std::array<bool, kAchievementCount>{}));
  EXPECT_TRUE(runOn(object("PanelLogros"), "ComprobarLosLogrosEnLAUI").empty());
  for (std::size_t a = 1; a <= kAchievementCount; ++a) {
    EXPECT_FALSE(active("Logro" + std::to_string(a)));
    EXPECT_TRUE(active("BloqueadoLogro" + std::to_string(a)));
  }
  // A badge shown earlier is not hidden again by a later check.
  record().achievements[8] = true;
  runOn(object("PanelLogros"), "ComprobarLosLogrosEnLAUI");
  EXPECT_TRUE(active("Logro9"));
  record().achievements[8] = false;
  runOn(object("PanelLogros"), "ComprobarLosLogrosEnLAUI");
  EXPECT_TRUE(active("Logro9"));
  EXPECT_FALSE(active("BloqueadoLogro9"));
}

TEST_F(Achievements, FailedSaveEndsTheFrameCheckAndIsReported) {
  setTier(0, "co");
  record().EstrellasGanadas = 20;
  world.files.failAt(FaultyFileSystem::Step::Open, ENOSPC, true);
  world.frames(1);
  const auto notices = world.engine->takeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("LogrosScript.frame on 'PanelLogros' failed: cannot save the progress"), std::string::npos)
      << notices[0];
  // The first achievement was recorded in memory before its save failed; the check stopped there.
  EXPECT_TRUE(record().achievements[0]);
  EXPECT_FALSE(record().achievements[5]);
  EXPECT_FALSE(active("LogroDesbloqueoDificultadNormal"));
  world.files.clear();
  world.frames(1);
  EXPECT_TRUE(savedRecord().achievements[5]);
}

}  // namespace
}  // namespace estrellas::testing
