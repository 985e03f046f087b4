#include "results/resultado_de_pregunta.h"

#include "engine/engine.h"
#include "engine/runtime.h"
#include "text/catalogue.h"
#include "text/tier_texts.h"
#include "persistence/traspaso_de_partida.h"

namespace estrellas {

namespace {
}  // namespace

std::string ResultadoDePregunta::tierFooter() const {
  const ProgressRecord& record = runtime().state<ProgressRecord>();
  const int tier = tierOfQuestion(question);
  for (int n = firstQuestionOf(tier); n <= lastQuestionOf(tier); ++n)
    if (!stateIs(record.state(n), "co")) return {};
  if (tier + 1 >= kTierCount) return {};
  const Tier& next = kTiers[static_cast<std::size_t>(tier + 1)];
  if (next.opensWith(record.EstrellasGanadas)) return say(TextId::TierDoneNextOpen, {{"tier", tierTitle(static_cast<std::size_t>(tier))}});
  return say(TextId::TierDoneNextLocked,
             {{"missing", next.threshold - record.EstrellasGanadas}, {"tier", tierTitle(static_cast<std::size_t>(tier + 1))}});
}

int ResultadoDePregunta::nextTierOpen() const {
  const ProgressRecord& record = runtime().state<ProgressRecord>();
  const int tier = tierOfQuestion(question);
  if (tier + 1 >= kTierCount) return -1;
  for (int n = firstQuestionOf(tier); n <= lastQuestionOf(tier); ++n)
    if (!stateIs(record.state(n), "co")) return -1;
  return kTiers[static_cast<std::size_t>(tier + 1)].opensWith(record.EstrellasGanadas) ? tier + 1 : -1;
}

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
  if (next == 0) {
    // All answered right and the next tier open: on to its grid; otherwise back to this one's.
    const int tier = nextTierOpen();
    if (tier < 0 || !quiz) return;
    if (tierPanel) tierPanel->setActive(false);
    engine().send(*quiz, kTiers[static_cast<std::size_t>(tier)].gate);
    return;
  }
  const auto i = static_cast<std::size_t>((next - 1) % kQuestionsPerTier);
  if (tierHints[i]) tierHints[i]->setActive(false);
  if (tierDetails[i]) tierDetails[i]->setActive(true);
}

void ResultadoDePregunta::show() {
  const int chosen = chosenOptions().option[static_cast<std::size_t>(question - 1)];
  for (std::size_t k = 0; k < chosenMarks.size(); ++k)
    if (chosenMarks[k]) chosenMarks[k]->setActive(chosen == static_cast<int>(k) + 1);
  static const std::string next = say(TextId::Next), toTier = say(TextId::BackToTier);
  const std::string caption = nextUnanswered() != 0 ? next : nextTierOpen() >= 0 ? say(TextId::NextTier) : toTier;
  for (const Ref<Text>& t : nextCaptions)
    if (t && t->text != caption) t->setText(caption);
  // The tier's last right answer: the footer says the tier is done and what the next one needs.
  if (Text* footer = rightFooter.get(); footer != nullptr && footer->object().activeInHierarchy()) {
    if (usualFooter_.empty()) usualFooter_ = footer->text;
    const std::string said = tierFooter();
    const std::string& shown = said.empty() ? usualFooter_ : said;
    if (footer->text != shown) footer->setText(shown);
  }
}

}  // namespace estrellas
