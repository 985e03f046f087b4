#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace estrellas {

// One quiz question as the data file holds it: the text, four choices, the index (0-3) of the
// right one and a one-line explanation shown once the question is answered.
struct Question {
  std::string pregunta;
  std::array<std::string, 4> opciones;
  int correcta = 0;
  std::string explicacion;
};

// Longest texts the layout has room for, in UTF-8 code points.
inline constexpr std::size_t kMaxQuestionLength = 110;
inline constexpr std::size_t kMaxOptionLength = 32;
inline constexpr std::size_t kMaxExplanationLength = 140;

// Parses a JSON array of {"pregunta", "opciones" (4 texts), "correcta" (0-3), "explicacion"}.
// When the shape is wrong, the problem names the entry and the field.
Result<std::vector<Question>> parseQuestions(std::string_view json);

// What is wrong with a question list for the game: not exactly kQuestionCount entries (model/tiers.h), empty or repeated
// choices, texts longer than the layout allows, invalid UTF-8. Empty when it is fine.
std::vector<std::string> questionProblems(const std::vector<Question>& questions);

// The questions built into the game, parsed once.
const std::vector<Question>& gameQuestions();

}  // namespace estrellas
