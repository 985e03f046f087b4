#include "results/resultado_de_pregunta.h"

#include "engine/runtime.h"
#include "text/catalogue.h"
#include "persistence/traspaso_de_partida.h"

namespace estrellas {

namespace {
}  // namespace

void ResultadoDePregunta::describe(OperationsOf<ResultadoDePregunta>& ops) {
  ops.add("Elegir", &ResultadoDePregunta::Elegir).add("Siguiente", &ResultadoDePregunta::Siguiente);
}

ChosenOptions& ResultadoDePregunta::chosenOptions() const {
  ChosenOptions& options = runtime().state<ChosenOptions>();
  const std::uint64_t replacements = runtime().state<SaveTransferState>().replacements;
  if (options.replacements != replacements) options = ChosenOptions{{}, replacements};
  return options;
}

void ResultadoDePregunta::Elegir(const Argument& option) {
  if (!option || option->size() != 1 || (*option)[0] < '1' || (*option)[0] > '4') return;
  chosenOptions().option[static_cast<std::size_t>(question - 1)] =
      static_cast<std::int8_t>((*option)[0] - '0');
  show();
}

int ResultadoDePregunta::nextUnanswered() const {
  const ProgressRecord& record = runtime().state<ProgressRecord>();
  const int first = (question - 1) / kQuestionsPerTier * kQuestionsPerTier + 1;
  for (int step = 1; step < kQuestionsPerTier; ++step) {
    const int n = first + (question - first + step) % kQuestionsPerTier;
    if (!stateIs(record.state(n), "co") && !stateIs(record.state(n), "in")) return n;
  }
  return 0;
}

void ResultadoDePregunta::Siguiente() {
  const int next = nextUnanswered();
  object().setActive(false);
  if (hintFollowUp) hintFollowUp->setActive(false);
  if (next == 0) return;  // the tier is all answered: back to its grid
  const auto i = static_cast<std::size_t>((next - 1) % kQuestionsPerTier);
  if (tierHints[i]) tierHints[i]->setActive(false);
  if (tierDetails[i]) tierDetails[i]->setActive(true);
}

void ResultadoDePregunta::show() {
  const int chosen = chosenOptions().option[static_cast<std::size_t>(question - 1)];
  for (std::size_t k = 0; k < chosenMarks.size(); ++k)
    if (chosenMarks[k]) chosenMarks[k]->setActive(chosen == static_cast<int>(k) + 1);
  static const std::string next = say(TextId::Next), toTier = say(TextId::BackToTier);
  const std::string& caption = nextUnanswered() != 0 ? next : toTier;
  for (const Ref<Text>& t : nextCaptions)
    if (t && t->text != caption) t->setText(caption);
}

}  // namespace estrellas
