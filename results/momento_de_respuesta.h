#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "model/tiers.h"

namespace estrellas {

// The moment after an answer, drawn by Animators and gone in under 0.7 s: the row of the answer
// pops (right) or shakes (wrong), a star flies from it to the stars won or lost, whose number
// rolls on when the star lands, and a right answer throws a short burst of stars. It only
// draws: the result, its sound and every control are there at once, and with reduced motion
// nothing moves (the Animators play no clip).
class MomentoDeRespuesta final : public Behaviour<MomentoDeRespuesta> {
 public:
  static constexpr std::string_view kKind = "MomentoDeRespuesta";
  static void describe(OperationsOf<MomentoDeRespuesta>& ops);

  // Triggers of the Animators below.
  static constexpr const char* kRight = "Acierto";
  static constexpr const char* kWrong = "Fallo";

  // Per question (index N-1): the row of each option as the result shows it, on the right-answer
  // screen (only the right option's) and on the wrong-answer screen (the option chosen).
  std::array<Ref<Object>, kQuestionCount> rightRows;
  std::array<std::array<Ref<Object>, 4>, kQuestionCount> chosenRows;

  Ref<Animator> row;  // moves the row (its target is set on each answer)
  // Played on a right and on a wrong answer: those that start from the row (the star that flies,
  // the burst) and the others (the counter's number and star).
  struct Moves {
    std::vector<Ref<Animator>> fromRow, others;
  };
  Moves right, wrong;

  // "N:K": question N was answered with option K (1 to 4); plays the moment for the result now
  // shown. Nothing when that result is not in view.
  void Animar(const Argument& answer);
};

}  // namespace estrellas
