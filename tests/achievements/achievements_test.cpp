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
    for (int n = firstQuestionOf(tier); n <= lastQuestionOf(tier); ++n) record().state(n) = state;
  }
  std::vector<std::size_t> announced() {
    std::vector<std::size_t> shown;
    for (std::size_t a = 0; a < kAchievementCount; ++a)
      if (active(announcementName(a))) shown.push_back(a);
    return shown;
  }
  void hideAnnouncements() {
    for (std::size_t a = 0; a < kAchievementCount; ++a) object(announcementName(a)).setActive(false);
  }
  static std::int32_t threshold(int tier) { return kTiers[static_cast<std::size_t>(tier)].threshold; }
};

TEST_F(Achievements, CompletedTierIsAnnouncedRecordedAndSaved) {
  for (int tier = 0; tier < kTierCount; ++tier) {
    SCOPED_TRACE(tier);
    record().achievements.fill(false);
    reload();
    hideAnnouncements();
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
  std::vector<Row> rows = {{kStarsToCompleteGame, -1}, {0, -1}};
  for (int t = 1; t < kTierCount; ++t) {
    rows.push_back({threshold(t) - 1, -1});
    rows.push_back({threshold(t), static_cast<int>(openedTierAchievement(t))});
    rows.push_back({threshold(t) + 1, -1});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stars);
    world.posix.remove(savePath());
    record().achievements.fill(false);
    reload();
    hideAnnouncements();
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
  record().EstrellasGanadas = threshold(2);
  world.frames(1);
  const std::vector<std::size_t> expected = {1, 4, openedTierAchievement(2)};
  EXPECT_EQ(announced(), expected);
  std::array<bool, kAchievementCount> flags{};
  for (std::size_t a : expected) flags[a] = true;
  EXPECT_EQ(savedRecord().achievements, flags);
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
  EXPECT_TRUE(logros().Conseguido[2]);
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
  // The first tier's 25 right answers pass the first threshold on the way.
  static_assert(kTiers[1].threshold <= kQuestionsPerTier);
  const std::vector<std::size_t> both = {completedTierAchievement(0), openedTierAchievement(1)};
  std::array<bool, kAchievementCount> earned{};
  for (std::size_t a : both) earned[a] = true;

  playTierOne();
  EXPECT_EQ(announced(), both);
  EXPECT_EQ(savedRecord().achievements, earned);

  EXPECT_TRUE(run("BorrarPartida").empty());
  EXPECT_EQ(savedRecord().achievements, (std::array<bool, kAchievementCount>{}));
  world.frames(1);
  EXPECT_TRUE(announced().empty());

  playTierOne();
  EXPECT_EQ(announced(), both);
  EXPECT_EQ(savedRecord().achievements, earned);
}

TEST_F(Achievements, RecordedAchievementsAreNotAnnouncedAfterAReload) {
  setTier(0, "co");
  record().EstrellasGanadas = threshold(3);
  world.frames(1);
  EXPECT_EQ(announced(), (std::vector<std::size_t>{0, openedTierAchievement(3)}));
  reload();
  const std::vector<std::uint8_t> bytes = saveFileBytes();
  world.frames(2);
  EXPECT_TRUE(announced().empty());
  EXPECT_EQ(saveFileBytes(), bytes);
}

TEST_F(Achievements, NoAnnouncementWhileThePanelIsInactive) {
  object("PanelLogros").setActive(false);
  record().EstrellasGanadas = threshold(1);
  world.frames(2);
  record().EstrellasGanadas = threshold(1) + 1;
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
  // The first and last of each kind, by the table's keys and places.
  const auto keyed = [](std::size_t a) { return Row{std::string(achievement(a).key), static_cast<int>(a)}; };
  const Row rows[] = {
      keyed(completedTierAchievement(0)),         keyed(completedTierAchievement(kTierCount - 1)),
      keyed(openedTierAchievement(1)),            keyed(openedTierAchievement(kTierCount - 1)),
      {std::string("FacilCompleto"), 0},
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
  // The scene content set every panel flag; start-up copied the false record flags.
  EXPECT_EQ(logros().Conseguido, (std::array<bool, kAchievementCount>{}));
  EXPECT_TRUE(runOn(object("PanelLogros"), "ComprobarLosLogrosEnLAUI").empty());
  for (std::size_t a = 1; a <= kAchievementCount; ++a) {
    EXPECT_FALSE(active("Logro" + std::to_string(a)));
    EXPECT_TRUE(active("BloqueadoLogro" + std::to_string(a)));
  }
  // A badge shown earlier is not hidden again by a later check.
  const std::size_t last = kAchievementCount - 1;
  record().achievements[last] = true;
  runOn(object("PanelLogros"), "ComprobarLosLogrosEnLAUI");
  EXPECT_TRUE(active("Logro" + std::to_string(last + 1)));
  record().achievements[last] = false;
  runOn(object("PanelLogros"), "ComprobarLosLogrosEnLAUI");
  EXPECT_TRUE(active("Logro" + std::to_string(last + 1)));
  EXPECT_FALSE(active("BloqueadoLogro" + std::to_string(last + 1)));
}

TEST_F(Achievements, FailedSaveEndsTheFrameCheckAndIsReported) {
  setTier(0, "co");
  record().EstrellasGanadas = threshold(1);
  world.files.failAt(FaultyFileSystem::Step::Open, ENOSPC, true);
  world.frames(1);
  const auto notices = world.engine->takeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("LogrosScript.frame on 'PanelLogros' failed: cannot save the progress"), std::string::npos)
      << notices[0];
  // The first achievement was recorded in memory before its save failed; the check stopped there.
  EXPECT_TRUE(record().achievements[0]);
  EXPECT_FALSE(record().achievements[openedTierAchievement(1)]);
  EXPECT_FALSE(active("LogroDesbloqueoDificultadNormal"));
  world.files.clear();
  world.frames(1);
  EXPECT_TRUE(savedRecord().achievements[openedTierAchievement(1)]);
}

}  // namespace
}  // namespace estrellas::testing
