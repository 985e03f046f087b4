// The questions the build wrote into the game are exactly what the JSON reader finds in
// preguntas.json.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/questions.h"

namespace estrellas {
namespace {

TEST(QuestionTable, HoldsWhatTheJsonReaderFindsInTheQuestionFile) {
  std::ifstream file(ESTRELLAS_SOURCE_DIR "/content/preguntas.json");
  ASSERT_TRUE(file);
  std::stringstream json;
  json << file.rdbuf();
  const Result<std::vector<Question>> read = parseQuestions(json.str());
  ASSERT_TRUE(read.ok()) << read.problem().message;
  const std::vector<Question>& parsed = read.value();
  const std::vector<Question>& built = gameQuestions();
  ASSERT_EQ(built.size(), parsed.size());
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    EXPECT_EQ(built[i].pregunta, parsed[i].pregunta) << "question " << i + 1;
    EXPECT_EQ(built[i].opciones, parsed[i].opciones) << "question " << i + 1;
    EXPECT_EQ(built[i].correcta, parsed[i].correcta) << "question " << i + 1;
    EXPECT_EQ(built[i].explicacion, parsed[i].explicacion) << "question " << i + 1;
  }
}

}  // namespace
}  // namespace estrellas
