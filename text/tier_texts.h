#pragma once
// What the player reads about the tiers and the achievements, from the catalogue and the table.
#include <cstddef>
#include <string>

#include "model/tiers.h"
#include "text/catalogue.h"

namespace estrellas {

// "Preguntas 26 a 50": the questions of a tier.
inline std::string tierRange(int tier) {
  return say(TextId::TierRange, {{"first", firstQuestionOf(tier)}, {"last", lastQuestionOf(tier)}});
}

// Achievement a's title and the line under it.
inline std::string achievementTitle(std::size_t a) {
  const Tier& tier = kTiers[tierOfAchievement(a)];
  return say(isOpenedTierAchievement(a) ? TextId::TierOpenedTitle : TextId::TierCompletedTitle, {{"tier", tier.title}});
}
// The title on two lines, for the narrow caption under its badge.
inline std::string achievementCaption(std::size_t a) {
  const Tier& tier = kTiers[tierOfAchievement(a)];
  return say(isOpenedTierAchievement(a) ? TextId::TierOpenedCaption : TextId::TierCompletedCaption, {{"tier", tier.title}});
}
inline std::string achievementText(std::size_t a) {
  const Tier& tier = kTiers[tierOfAchievement(a)];
  if (isOpenedTierAchievement(a)) return say(TextId::TierOpenedText, {{"stars", tier.threshold}, {"tier", tier.title}});
  return say(TextId::TierCompletedText, {{"questions", kQuestionsPerTier}, {"tier", tier.title}});
}

}  // namespace estrellas
