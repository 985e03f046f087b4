#include "progress/progress_views.h"

#include "minigame/mini_juego_script.h"
#include "model/tiers.h"
#include "text/catalogue.h"
#include "engine/image.h"
#include "engine/runtime.h"

namespace estrellas {

namespace {

const ProgressRecord& record(Component& c) { return c.runtime().state<ProgressRecord>(); }

void setText(const Ref<Text>& t, const std::string& value) {
  if (t && t->text != value) t->setText(value);
}

}  // namespace

void ProgresoDelSelector::show() {
  const ProgressRecord& r = record(*this);
  int allRight = 0;
  for (int t = 0; t < kTierCount; ++t) {
    int wrong = 0;
    int right = 0;
    for (int n = firstQuestionOf(t); n <= lastQuestionOf(t); ++n) {
      right += stateIs(r.state(n), "co") ? 1 : 0;
      wrong += stateIs(r.state(n), "in") ? 1 : 0;
    }
    allRight += right;
    const Row& row = rows[static_cast<std::size_t>(t)];
    setText(row.count, wrong == 0 ? say(TextId::TierRight, {{"right", right}, {"total", kQuestionsPerTier}})
                                  : say(TextId::TierRightAndWrong,
                                        {{"right", right}, {"total", kQuestionsPerTier}, {"wrong", wrong}}));
    const bool completed = right == kQuestionsPerTier;
    if (row.fill) {
      row.fill->layout.anchorMax.x = static_cast<float>(right) / kQuestionsPerTier;
      if (Image* image = row.fill->get<Image>()) image->color = completed ? Color::rgb(0x2FBF71) : Color::rgb(0xF6C445);
    }
    if (row.completed) row.completed->setActive(completed);
    if (row.open && row.locked) {
      const bool open = kTiers[static_cast<std::size_t>(t)].opensWith(r.EstrellasGanadas);
      row.open->setActive(open);
      row.locked->setActive(!open);
    }
  }
  setText(overall, say(TextId::OverallRight, {{"right", allRight}, {"total", kQuestionCount}}));
}

void BotonRecuperar::show() {
  const std::int32_t lost = record(*this).EstrellasPerdidas;
  setText(amount, lost > 0 ? say(TextId::RecoverAmount, {{"lost", lost}}) : std::string());
  if (Image* image = fill.get()) image->color = lost > 0 ? activeFill : idleFill;
  if (Text* t = caption.get()) {
    t->color = lost > 0 ? activeInk : idleInk;
    t->object().layout = lost > 0 ? captionAbove : captionAlone;
    t->object().wideLayout.reset();
  }
  if (Text* t = amount.get()) t->color = activeInk;
}

void AvisoFaltanEstrellas::describe(OperationsOf<AvisoFaltanEstrellas>& ops) {
  ops.add("PrepararAviso", &AvisoFaltanEstrellas::PrepararAviso);
}

void AvisoFaltanEstrellas::PrepararAviso(const Argument& tier) {
  if (!tier || tier->size() != 1 || (*tier)[0] < '1' || (*tier)[0] > '4') return;
  const Tier& names = kTiers[static_cast<std::size_t>((*tier)[0] - '0')];
  const std::int32_t stars = record(*this).EstrellasGanadas;
  const std::int32_t missing = names.threshold - stars;
  if (missing <= 0) return;  // the tier opens; this panel does not show
  setText(text, say(TextId::StarsMissing, {{"stars", stars}, {"missing", missing}, {"tier", names.title}}));
}

void EstrellasQueVuelven::show() {
  const std::int32_t lost = record(*this).EstrellasPerdidas;
  // The minigame opens only with stars lost; with none it is closing, the stars just given back,
  // and its last frames keep the count it gave back instead of saying "0 estrellas".
  if (lost < 1) return;
  setText(instructions, say(TextId::MinigameInstructions, {{"taps", MiniJuegoScript::kTapsPerGame}, {"lost", lost}}));
  setText(done, say(TextId::MinigameDone, {{"lost", lost}}));
}

}  // namespace estrellas
