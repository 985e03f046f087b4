#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/progress_record.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/text.h"

namespace estrellas {

// The option (1 to 4) the player chose on each question since the game started, 0 when not
// known (never chosen in this process). It lives only as long as the process: the save file
// keeps the outcome, not the option.
// An import (or its undo) replaces the progress: the options chosen for the old one are dropped.
struct ChosenOptions {
  std::array<std::int8_t, kQuestionCount> option{};
  std::uint64_t replacements = 0;  // SaveTransferState::replacements they belong to
};

// On a question's detail view: remembers the option chosen (the answer controls call Elegir
// before the answer is recorded), marks it with a cross on the wrong-answer screen while it is
// shown, and takes the player on to the next unanswered question of the tier (Siguiente). Once
// every question of the tier is answered right and the next tier is open, Siguiente says so and
// opens that tier's grid (through the quiz core's gate, as the selector does).
class ResultadoDePregunta final : public Behaviour<ResultadoDePregunta, LiveView> {
 public:
  static constexpr std::string_view kKind = "ResultadoDePregunta";
  static void describe(OperationsOf<ResultadoDePregunta>& ops);

  int question = 0;                        // 1 to kQuestionCount
  std::array<Ref<Object>, 4> chosenMarks;  // per option; the right option has none
  std::vector<Ref<Text>> nextCaptions;     // the captions of the two Siguiente controls
  std::array<Ref<Object>, kQuestionsPerTier> tierDetails, tierHints;  // the tier's views, in order
  Ref<Object> hintFollowUp;                // put away with the hint
  Ref<Text> rightFooter;                   // the right-answer card's footer: says when the tier is done
  Ref<Object> tierPanel;                   // this question's tier grid
  Ref<Object> quiz;                        // the object with the quiz core (the tiers' gates)

  void Elegir(const Argument& option);
  void Siguiente();

  // The next question of the tier after this one (wrapping round) with no answer, or 0.
  int nextUnanswered() const;
  // The tier after this one when every question of this one is answered right and it is open
  // (an index into kTiers), or -1.
  int nextTierOpen() const;
  // The footer of the tier's last right answer (empty while the tier is not all right).
  std::string tierFooter() const;

 private:
  void show() override;
  ChosenOptions& chosenOptions() const;
  std::string usualFooter_;  // the footer as the scene wrote it
};

}  // namespace estrellas
