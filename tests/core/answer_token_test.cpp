#include "core/answer_token.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "model/tiers.h"

namespace estrellas {
namespace {

// Every number from 0 to 999 written plainly and with leading zeros, with every suffix that
// differs from a valid one in case or letters: exactly the plain forms of 1 to the last question
// with "co" or "in" (two per question) are answers.
TEST(AnswerToken, OnlyTwoPlainTokensPerQuestionAreAnswers) {
  const char* const suffixes[] = {"co", "in", "CO", "Co", "cO", "IN", "In", "oc", "ni", "c", ""};
  const char* const formats[] = {"%d", "%02d", "%03d", "%04d"};
  std::set<std::string> recognised;
  for (int n = 0; n < 1000; ++n) {
    for (const char* format : formats) {
      char digits[16];
      std::snprintf(digits, sizeof digits, format, n);
      for (const char* suffix : suffixes) {
        const std::string token = std::string(digits) + suffix;
        const bool valid = n >= 1 && n <= kQuestionCount && std::string(digits) == std::to_string(n) &&
                           (std::string(suffix) == "co" || std::string(suffix) == "in");
        const auto answer = parseAnswerToken(token);
        ASSERT_EQ(answer.has_value(), valid) << '"' << token << '"';
        if (!answer) continue;
        recognised.insert(token);
        EXPECT_EQ(answer->question, n) << token;
        EXPECT_EQ(answer->outcome, std::string(suffix) == "co" ? Outcome::Correct : Outcome::Wrong) << token;
      }
    }
  }
  EXPECT_EQ(recognised.size(), static_cast<std::size_t>(2 * kQuestionCount));
}

TEST(AnswerToken, SpacesSignsAndOtherTextAreNoAnswer) {
  const std::string last = std::to_string(kQuestionCount), pastTheLast = std::to_string(kQuestionCount + 1);
  for (const std::string& token : {std::string(" 37co"), std::string("37co "), std::string("37 co"), std::string("+37co"),
                                   std::string("-1co"), std::string("3 7co"), std::string("37\tco"), std::string("co37"),
                                   std::string("37coco"), std::string("37co\n"),
                                   std::string("\xef\xbc\x93\xef\xbc\x97" "co"), std::string("co"), std::string("in"),
                                   std::string(), last, std::string("0co"), pastTheLast + "in"})
    EXPECT_FALSE(parseAnswerToken(token).has_value()) << '"' << token << '"';
}

}  // namespace
}  // namespace estrellas
