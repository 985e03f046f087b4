#pragma once
#include "results/resultado_de_pregunta.h"
#include "content/questions.h"
#include "screens/scene_build.h"

namespace estrellas {

// The face of an answer row (1080-wide layout units): its letter (A to D for k 0 to 3) in a gold
// disc at the left and its text beside it. The answer controls and the option chosen, drawn
// again on the wrong-answer screen, are made alike.
struct AnswerFace {
  Object& letter;
  Text& letterText;
  Text& text;
};
AnswerFace answerFace(ui::Fonts& fonts, Object& row, const std::string& name, int k, const std::string& text);

// A question's locked screen (correct or wrong): over the answers it keeps them in view, with a
// tick on the right option and, on the wrong-answer screen, a cross on the option chosen; below
// them the result card names the right answer, explains it and leads on to the next question.
// The screen catches every touch over the answers and the hint control: the question is locked.
Object& resultScreen(SceneBuild& scene, Object& detail, int n, const Question& q, bool correct,
                     ResultadoDePregunta& result);

}  // namespace estrellas
