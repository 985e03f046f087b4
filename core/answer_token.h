#pragma once
#include <optional>
#include <string_view>

namespace estrellas {

enum class Outcome { Correct, Wrong };

// One recorded answer: the question (1 to kQuestionCount, model/tiers.h) and whether it was answered right.
struct Answer {
  int question = 0;
  Outcome outcome = Outcome::Correct;
};

// Recognises the answer tokens, two per question: the question number in decimal (1 to
// kQuestionCount, no sign, no leading zero, no spaces) followed directly by "co" or "in". Any other text is no answer.
std::optional<Answer> parseAnswerToken(std::string_view token);

}  // namespace estrellas
