#include "content/questions.h"

#include <set>

#include "content/question_table.h"
#include "model/tiers.h"
#include "persistence/utf8.h"

namespace estrellas {

namespace {

std::string where(std::size_t index) { return "question " + std::to_string(index + 1); }

}  // namespace

std::vector<std::string> questionProblems(const std::vector<Question>& questions) {
  std::vector<std::string> problems;
  if (questions.size() != static_cast<std::size_t>(kQuestionCount))
    problems.push_back("there are " + std::to_string(questions.size()) + " questions, the game needs " +
                       std::to_string(kQuestionCount));
  const auto checkLength = [&](std::size_t index, const char* what, const std::string& text, std::size_t limit) {
    const std::size_t length = utf8Length(text);
    if (length == std::string::npos)
      problems.push_back(where(index) + ": " + what + " is not valid UTF-8");
    else if (length == 0)
      problems.push_back(where(index) + ": " + what + " is empty");
    else if (length > limit)
      problems.push_back(where(index) + ": " + what + " has " + std::to_string(length) + " characters, at most " +
                         std::to_string(limit) + " fit");
  };
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const Question& q = questions[i];
    checkLength(i, "the question", q.pregunta, kMaxQuestionLength);
    checkLength(i, "the explanation", q.explicacion, kMaxExplanationLength);
    std::set<std::string> distinct;
    for (const std::string& option : q.opciones) {
      checkLength(i, "a choice", option, kMaxOptionLength);
      distinct.insert(option);
    }
    if (distinct.size() != q.opciones.size()) problems.push_back(where(i) + ": two choices are the same");
    if (q.correcta < 0 || q.correcta > 3) problems.push_back(where(i) + ": the right choice must be 0 to 3");
  }
  return problems;
}

const std::vector<Question>& gameQuestions() {
  static const std::vector<Question> questions = [] {
    // As many as the tiers need: the generated table's static_assert stops a build with another count.
    std::vector<Question> table;
    table.reserve(kQuestionTableSize);
    for (std::size_t i = 0; i < kQuestionTableSize; ++i) {
      const QuestionEntry& e = kQuestionTable[i];
      table.push_back(Question{e.pregunta, {e.opciones[0], e.opciones[1], e.opciones[2], e.opciones[3]}, e.correcta,
                               e.explicacion});
    }
    return table;
  }();
  return questions;
}

}  // namespace estrellas
