#pragma once
// The five tiers and the nine achievements, declared once. Everything else derives from this
// table: the quiz core's gates and badges, the achievements check, the save record's flag names,
// the scene's element names and the texts the player reads (text/tier_texts.h: a tier's title is
// the catalogue's TierTitle<name>). The names cross the save file and the scene, so they are
// spelled exactly as the file and the scene content spell them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace estrellas {

// The names one achievement goes by.
struct AchievementNames {
  std::string_view key;           // what the achievements check sends to LogrosDesbloqueados
  std::string_view recordFlag;    // the progress record's (and save file's) flag
  std::string_view panelFlag;     // the achievements panel's copy of the flag
  std::string_view announcement;  // the scene element that announces it
};

struct Tier {
  std::string_view name;          // "Principiante", ... as it appears inside scene names
  std::int32_t threshold;         // stars won that open it (0: always open)
  std::string_view panel;         // the tier's question grid
  std::string_view button;        // its control on the difficulty selector
  std::string_view openBadge;     // the selector's badge shown while it is open
  std::string_view lockedBadge;   // ... and while it is locked (gated tiers only)
  std::string_view gate;          // the quiz-core operation that opens it (gated tiers only)
  AchievementNames completed;     // all its questions answered right
  AchievementNames opened;        // its threshold reached (gated tiers only)

  // Whether this many stars won open it.
  constexpr bool opensWith(std::int32_t starsWon) const { return starsWon >= threshold; }
};

inline constexpr int kQuestionsPerTier = 25;

// The game's tiers. Everything reads them through kTiers below.
inline constexpr std::array<Tier, 5> kGameTiers = {{
    {"Principiante", 0, "DificultadPrincipiante", "BotonPrincipiante", "PrincipianteAbierta", "", "",
     {"FacilCompleto", "ModoFacilCompleto", "CompletoModoFacil", "LogroCompletoModoFacil"},
     {}},
    {"Normal", 20, "DificultadNormal", "BotonNormal", "NormalDesbloqueado", "NormalBloqueado",
     "IniciarDificultadNormal",
     {"NormalCompleto", "ModoNormalCompleto", "CompletoModoNormal", "LogroCompletoModoNormal"},
     {"NormalDesbloqueada", "DificultadNormalDesbloqueada", "DesbloqueoDificultadNormal",
      "LogroDesbloqueoDificultadNormal"}},
    {"Dificil", 40, "DificultadDificil", "BotonDificil", "DificilDesbloqueado", "DificilBloqueado",
     "IniciarDificultadDificil",
     {"DificilCompleto", "ModoDificilCompleto", "CompletoModoDificil", "LogroCompletoModoDificil"},
     {"DificilDesbloqueada", "DificultadDificilDesbloqueada", "DesbloqueoDificultadDificil",
      "LogroDesbloqueoDificultadDificil"}},
    {"MuyDificil", 60, "DificultadMuyDificil", "BotonMuyDificil", "MuyDificilDesbloqueado",
     "MuyDificilBloqueado", "IniciarDificultadMuyDificil",
     {"MuyDificilCompleto", "ModoMuyDificilCompleto", "CompletoModoMuyDificil", "LogroCompletoModoMuyDificil"},
     {"MuyDificilDesbloqueada", "DificultadMuyDificilDesbloqueada", "DesbloqueoDificultadMuyDificil",
      "LogroDesbloqueoDificultadMuyDificil"}},
    {"Fanatico", 100, "DificultadFanatico", "BotonFanatico", "FanaticDesbloqueado", "FanaticBloqueado",
     "IniciarDificultadFanatico",
     {"FanaticoCompleto", "ModoFanaticoCompleto", "CompletoModoFanatico", "LogroCompletoModoFanatico"},
     {"FanaticoDesbloqueada", "DificultadFanaticoDesbloqueada", "DesbloqueoDificultadFanatico",
      "LogroDesbloqueoDificultadFanatico"}},
}};

#ifdef ESTRELLAS_EXTRA_TIER
// The six-tier test build: the same tiers and one more, kExtraTier from the file the build names
// (its fixture's), to show that every count follows the table (see README, "Tests").
#include ESTRELLAS_EXTRA_TIER
template <std::size_t... I>
constexpr std::array<Tier, sizeof...(I) + 1> withExtraTier(std::index_sequence<I...>) {
  return {{kGameTiers[I]..., kExtraTier}};
}
inline constexpr std::array<Tier, kGameTiers.size() + 1> kTiers =
    withExtraTier(std::make_index_sequence<kGameTiers.size()>());
#else
inline constexpr std::array<Tier, kGameTiers.size()> kTiers = kGameTiers;
#endif

inline constexpr int kTierCount = static_cast<int>(kTiers.size());
inline constexpr int kQuestionCount = kTierCount * kQuestionsPerTier;  // 125
// Stars won that complete the game: every question answered right.
inline constexpr std::int32_t kStarsToCompleteGame = kQuestionCount;

// Tier (0-4) of question n (1-125), and the first and last question of a tier.
inline constexpr int tierOfQuestion(int n) { return (n - 1) / kQuestionsPerTier; }
inline constexpr int firstQuestionOf(int tier) { return tier * kQuestionsPerTier + 1; }
inline constexpr int lastQuestionOf(int tier) { return (tier + 1) * kQuestionsPerTier; }

// The nine achievements, everywhere in this order: the five completed tiers, then the four
// opened (gated) tiers. Achievement a is about tier tierOfAchievement(a).
inline constexpr int kAchievementCount = 2 * kTierCount - 1;
inline constexpr bool isOpenedTierAchievement(std::size_t a) { return a >= static_cast<std::size_t>(kTierCount); }
inline constexpr std::size_t tierOfAchievement(std::size_t a) {
  return isOpenedTierAchievement(a) ? a - static_cast<std::size_t>(kTierCount) + 1 : a;
}
inline constexpr std::size_t completedTierAchievement(int tier) { return static_cast<std::size_t>(tier); }
inline constexpr std::size_t openedTierAchievement(int tier) { return static_cast<std::size_t>(kTierCount + tier - 1); }
inline constexpr const AchievementNames& achievement(std::size_t a) {
  return isOpenedTierAchievement(a) ? kTiers[tierOfAchievement(a)].opened : kTiers[a].completed;
}

}  // namespace estrellas
