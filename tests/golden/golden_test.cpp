#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "frontends/headless/headless_driver.h"
#include "model/progress_record.h"
#include "model/tiers.h"
#include "frontends/sdl/screenshot.h"
#include "persistence/nrbf_writer.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

// Fraction of pixels allowed to differ (beyond a small per-channel threshold) from the golden.
constexpr double kTolerance = 0.002;

std::string readWhole(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Questions 1 to last answered right, and the achievements those answers earn recorded.
ProgressRecord answeredRightUpTo(int last) {
  ProgressRecord record = emptyProgress();
  for (int n = 1; n <= last; ++n) record.state(n) = "co";
  record.EstrellasGanadas = last;
  for (int t = 0; t < kTierCount; ++t) {
    const Tier& tier = kTiers[static_cast<std::size_t>(t)];
    if ((t + 1) * kQuestionsPerTier <= last) record.achievements[completedTierAchievement(t)] = true;
    if (t > 0 && tier.opensWith(last)) record.achievements[openedTierAchievement(t)] = true;
  }
  return record;
}

class Golden : public ::testing::TestWithParam<const char*> {};

TEST_P(Golden, ScreenMatches) {
  const std::string name = GetParam();
  const std::string dir = ESTRELLAS_GOLDEN_DIR;
  const std::string steps = readWhole(dir + "/" + name + ".script");
  ASSERT_FALSE(steps.empty()) << "no steps for " << name;

  TempDir temp;
  const std::string shot = temp.path() + "/" + name + ".png";
  const std::string script = temp.path() + "/" + name + ".script";
  // A script may ask for another window size with a line "# size: WIDTHxHEIGHT".
  std::string size;
  if (const auto at = steps.find("# size: "); at != std::string::npos)
    size = " " + steps.substr(at + 8, steps.find('\n', at) - at - 8);
  std::ofstream(script) << steps << "\nscreenshot " << shot << size << "\nquit\n";

  AppOptions options;
  options.headless = true;
  options.dataDirectory = temp.path() + "/data";
  // "# save file: damaged" or "# save file: trailing bytes" puts such a save file in place first;
  // "# save file: right up to N" one with questions 1 to N answered right and the achievements
  // that earns recorded (so a script can play the moment after them).
  if (const auto at = steps.find("# save file: "); at != std::string::npos) {
    const std::string kind = steps.substr(at + 13, steps.find('\n', at) - at - 13);
    std::vector<std::uint8_t> bytes = {'n', 'o', 'p', 'e'};
    const std::string rightUpTo = "right up to ";
    if (kind == "trailing bytes") {
      bytes = encodeSaveRecord(emptyProgress());
      bytes.insert(bytes.end(), {1, 2, 3});
    } else if (kind.rfind(rightUpTo, 0) == 0) {
      bytes = encodeSaveRecord(answeredRightUpTo(std::stoi(kind.substr(rightUpTo.size()))));
    } else {
      ASSERT_EQ(kind, "damaged");
    }
    PosixFileSystem files;
    files.createDirectories(options.dataDirectory);
    files.writeAtomically(options.dataDirectory + "/datos.dat", bytes);
  }
  options.script = script;
  ASSERT_EQ(runHeadless(options), 0);

  const std::string golden = dir + "/" + name + ".png";
  const char* update = std::getenv("ESTRELLAS_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ifstream src(shot, std::ios::binary);
    std::ofstream(golden, std::ios::binary) << src.rdbuf();
    GTEST_SKIP() << "wrote " << golden;
  }
  const Result<std::string> compared = comparePng(golden, shot, kTolerance);
  EXPECT_TRUE(compared.ok()) << name << ": " << compared.problem().message;
}

INSTANTIATE_TEST_SUITE_P(Screens, Golden,
                         ::testing::Values("main_menu", "notice_damaged_save", "notice_odd_file", "tier_grid", "question", "question_locked", "minigame", "achievements",
                                           "large_main_menu", "large_question", "large_main_menu_phone",
                                           "large_question_phone", "large_tier_grid", "wrong_answer",
                                           "pressed_control", "hint_wait", "selector_progress", "locked_panel",
                                           "main_menu_540x1200", "main_menu_720x1280", "main_menu_960x540",
                                           "question_540x1200", "question_720x1280", "question_960x540",
                                           "result_540x1200", "result_720x1280", "result_960x540",
                                           "large_main_menu_844x390", "selector_progress_844x390",
                                           "minigame_844x390", "large_announcement_844x390", "achievements_960x540",
                                           "tier_grid_844x390", "wrong_answer_844x390", "large_hint_wait_844x390",
                                           "moment_right_390x844", "moment_wrong_390x844", "moment_right_360x640",
                                           "moment_wrong_360x640", "moment_right_844x390", "moment_wrong_844x390",
                                           "recuperar_none_390x844", "recuperar_three_390x844", "recuperar_none_360x640",
                                           "recuperar_three_360x640", "recuperar_none_844x390", "recuperar_three_844x390",
                                           "privacy_390x844", "privacy_360x640", "privacy_844x390",
                                           "tier_complete_390x844", "tier_complete_360x640", "tier_complete_844x390",
                                           "game_complete_390x844", "game_complete_360x640", "game_complete_844x390",
                                           "minigame_burst_844x390", "selector_progress_390x844", "achievements_390x844",
                                           "minigame_390x844"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
}  // namespace estrellas::testing
