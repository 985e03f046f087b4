#include "progress/progreso_del_selector.h"

#include "model/tiers.h"
#include "progress/record_view.h"
#include "text/catalogue.h"
#include "engine/image.h"

namespace estrellas {

void ProgresoDelSelector::show() {
  const ProgressRecord& r = record_view::record(*this);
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
    record_view::setText(row.count,
                         wrong == 0 ? say(TextId::TierRight, {{"right", right}, {"total", kQuestionsPerTier}})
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
  record_view::setText(overall, say(TextId::OverallRight, {{"right", allRight}, {"total", kQuestionCount}}));
}

}  // namespace estrellas
