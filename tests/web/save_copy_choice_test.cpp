#include "frontends/web/save_copy_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace estrellas::testing {
namespace {

constexpr SaveCopy kNone{};
constexpr SaveCopy good(double t) { return SaveCopy{true, true, t}; }
constexpr SaveCopy damaged(double t) { return SaveCopy{true, false, t}; }

struct ChoiceCase {
  std::string name;
  SaveCopy first;
  SaveCopy second;
  bool second_wins;
  bool keepLoserAside;
  bool tell;
};

class SaveCopyChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SaveCopyChoiceTest, DecodingBeatsTimeAndTheLaterGoodCopyWins) {
  const ChoiceCase& c = GetParam();
  const SaveCopyChoice choice = chooseSaveCopy(c.first, c.second);
  EXPECT_EQ(choice.second, c.second_wins);
  EXPECT_EQ(choice.keepLoserAside, c.keepLoserAside);
  EXPECT_EQ(choice.tell, c.tell);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, SaveCopyChoiceTest,
    ::testing::Values(
        ChoiceCase{"NoSecondCopy", good(5), kNone, false, false, false},
        ChoiceCase{"NoSecondCopyBesideADamagedOne", damaged(5), kNone, false, false, false},
        ChoiceCase{"OnlyTheSecond", kNone, good(5), true, false, false},
        ChoiceCase{"OnlyASecondDamagedOne", kNone, damaged(5), true, false, false},
        ChoiceCase{"SecondNewer", good(5), good(6), true, false, false},
        ChoiceCase{"SecondOlder", good(6), good(5), false, false, false},
        ChoiceCase{"TieKeepsTheFirst", good(5), good(5), false, false, false},
        ChoiceCase{"FirstDamagedSameTime", damaged(5), good(5), true, true, true},
        ChoiceCase{"FirstDamagedAndNewer", damaged(9), good(5), true, true, true},
        ChoiceCase{"SecondDamagedAndNewer", good(5), damaged(9), false, true, true},
        ChoiceCase{"BothDamagedTheLaterInPlace", damaged(5), damaged(9), true, true, false},
        ChoiceCase{"BothDamagedFirstLater", damaged(9), damaged(5), false, true, false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& p) { return p.param.name; });

}  // namespace
}  // namespace estrellas::testing
