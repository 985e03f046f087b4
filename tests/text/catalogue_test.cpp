#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "text/catalogue.h"

namespace estrellas::testing {
namespace {

TEST(Catalogue, EveryPatternIsWellFormedAndWhole) {
  ASSERT_FALSE(catalogue().empty());
  std::set<std::string_view> names;
  for (const CatalogueEntry& entry : catalogue()) {
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_TRUE(names.insert(entry.name).second) << "two texts share the name";
    EXPECT_EQ(patternProblems(entry.pattern), std::vector<std::string>{});
    ASSERT_FALSE(entry.pattern.empty());
    // A piece meant to be glued to another starts or ends with a space.
    EXPECT_NE(entry.pattern.front(), ' ');
    EXPECT_NE(entry.pattern.back(), ' ');
  }
}

TEST(Catalogue, SlotsAreFilledAndPluralFormsFollowTheNumber) {
  struct Case {
    int lost;
    const char* expected;
  };
  for (const Case& c : {Case{0, "Recuperas 0 estrellas"}, Case{1, "Recuperas 1 estrella:"}, Case{2, "Recuperas 2 estrellas"},
                        Case{-1, "Recuperas -1 estrella:"}}) {
    const std::string shown = say(TextId::MinigameDone, {{"lost", c.lost}});
    EXPECT_EQ(shown.rfind(c.expected, 0), 0u) << shown;
    EXPECT_EQ(shown.find('{'), std::string::npos) << shown;
  }
  EXPECT_EQ(say(TextId::TierOpenedText, {{"stars", 20}, {"tier", "Normal"}}),
            "Has llegado a 20 estrellas: ya puedes jugar en Normal.");
  EXPECT_EQ(say(TextId::TierRange, {{"first", 26}, {"last", 50}, {"unused", "x"}}), "Preguntas 26 a 50");
}

TEST(Catalogue, AMissingSlotOrATextPickingAFormIsAProgrammingError) {
  EXPECT_THROW(say(TextId::TierRange, {{"first", 26}}), std::logic_error);
  EXPECT_THROW(say(TextId::MinigameDone, {{"lost", "dos"}}), std::logic_error);
}

TEST(Catalogue, PatternProblemsAndSlotNames) {
  struct Case {
    const char* pattern;
    bool fine;
  };
  for (const Case& c : {Case{"Hola", true}, Case{"{n} {n|estrella|estrellas}", true}, Case{"{a} y {b}", true},
                        Case{"{", false}, Case{"}", false}, Case{"{}", false}, Case{"{n|estrella}", false},
                        Case{"{n|a|b|c}", false}, Case{"{a {b}", false}}) {
    EXPECT_EQ(patternProblems(c.pattern).empty(), c.fine) << c.pattern;
  }
  EXPECT_EQ(listOf({}), "");
  EXPECT_EQ(listOf({"a"}), "a");
  EXPECT_EQ(listOf({"a", "b"}), "a y b");
  EXPECT_EQ(listOf({"a", "b", "c", "d"}), "a, b, c y d");
  EXPECT_EQ(slotsOf("{n} {n|una|unas} de {tier}"), (std::vector<std::string>{"n", "tier"}));
}

}  // namespace
}  // namespace estrellas::testing
