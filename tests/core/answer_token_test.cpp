#include "core/answer_token.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace estrellas {
namespace {

// Every number from 0 to 999 written plainly and with leading zeros, with every suffix that
// differs from a valid one in case or letters: exactly the 250 plain forms of 1..125 with "co"
// or "in" are answers.
TEST(AnswerToken, OnlyThe250TokensAreAnswers) {
  const char* const suffixes[] = {"co", "in", "CO", "Co", "cO", "IN", "In", "oc", "ni", "c", ""};
  const char* const formats[] = {"%d", "%02d", "%03d", "%04d"};
  std::set<std::string> recognised;
  for (int n = 0; n < 1000; ++n) {
    for (const char* format : formats) {
      char digits[16];
      std::snprintf(digits, sizeof digits, format, n);
      for (const char* suffix : suffixes) {
        const std::string token = std::string(digits) + suffix;
        const bool valid = n >= 1 && n <= 125 && std::string(digits) == std::to_string(n) &&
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
  EXPECT_EQ(recognised.size(), 250u);
}

TEST(AnswerToken, SpacesSignsAndOtherTextAreNoAnswer) {
  for (const char* token : {" 37co", "37co ", "37 co", "+37co", "-1co", "3 7co", "37\tco", "co37", "37coco", "37co\n",
                            "\xef\xbc\x93\xef\xbc\x97" "co", "co", "in", "", "125", "0co", "126in"})
    EXPECT_FALSE(parseAnswerToken(token).has_value()) << '"' << token << '"';
}

}  // namespace
}  // namespace estrellas
