#pragma once
#include <cstddef>

namespace estrellas {

// The questions as the build wrote them from preguntas.json (content/question_table.cmake), so
// the game carries no JSON reader and parses nothing at start.
struct QuestionEntry {
  const char* pregunta;
  const char* opciones[4];
  int correcta;
  const char* explicacion;
};

extern const QuestionEntry kQuestionTable[];
extern const std::size_t kQuestionTableSize;

}  // namespace estrellas
