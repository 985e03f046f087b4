#pragma once
// What the player reads about the tiers and the achievements, from the catalogue and the table.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "model/tiers.h"
#include "text/catalogue.h"

namespace estrellas {

namespace tier_texts_detail {
constexpr bool everyTierHasATitle() {
  for (const Tier& tier : kTiers)
    if (!textNamed("TierTitle", tier.name)) return false;
  return true;
}
constexpr std::array<TextId, kTiers.size()> titleTexts() {
  std::array<TextId, kTiers.size()> titles{};
  for (std::size_t t = 0; t < kTiers.size(); ++t) titles[t] = *textNamed("TierTitle", kTiers[t].name);
  return titles;
}
}  // namespace tier_texts_detail

static_assert(tier_texts_detail::everyTierHasATitle(),
              "a tier of model/tiers.h has no title: add TEXT(TierTitle<its name>, \"...\") to text/texts.def");
// Each tier's title in the catalogue, in the order of kTiers.
inline constexpr std::array<TextId, kTiers.size()> kTierTitles = tier_texts_detail::titleTexts();

// "Muy difícil": the title the player reads for tier t.
constexpr std::string_view tierTitle(std::size_t t) { return textPattern(kTierTitles[t]); }

// "Preguntas 26 a 50": the questions of a tier.
inline std::string tierRange(int tier) {
  return say(TextId::TierRange, {{"first", firstQuestionOf(tier)}, {"last", lastQuestionOf(tier)}});
}

// Achievement a's title and the line under it.
inline std::string achievementTitle(std::size_t a) {
  return say(isOpenedTierAchievement(a) ? TextId::TierOpenedTitle : TextId::TierCompletedTitle,
             {{"tier", tierTitle(tierOfAchievement(a))}});
}
// The title on two lines, for the narrow caption under its badge.
inline std::string achievementCaption(std::size_t a) {
  return say(isOpenedTierAchievement(a) ? TextId::TierOpenedCaption : TextId::TierCompletedCaption,
             {{"tier", tierTitle(tierOfAchievement(a))}});
}
inline std::string achievementText(std::size_t a) {
  const std::size_t t = tierOfAchievement(a);
  if (isOpenedTierAchievement(a)) return say(TextId::TierOpenedText, {{"stars", kTiers[t].threshold}, {"tier", tierTitle(t)}});
  return say(TextId::TierCompletedText, {{"questions", kQuestionsPerTier}, {"tier", tierTitle(t)}});
}

}  // namespace estrellas
