#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "persistence/save_record.h"

namespace estrellas {

inline constexpr int kTierCount = 5;
inline constexpr int kQuestionsPerTier = 25;
inline constexpr int kPanelCount = 7;

// The scene the quiz core reloads to rebuild the screen.
inline constexpr std::string_view kQuizSceneName = "JuegoQuiz";

// Stars won that open the four gated tiers (Normal, Dificil, MuyDificil, Fanatico), and that
// complete the game.
inline constexpr std::array<std::int32_t, 4> kTierThresholds = {20, 40, 60, 100};
inline constexpr std::int32_t kStarsToCompleteGame = 125;

// Achievement keys, in the order of ProgressRecord::achievements: the five completed tiers, then
// the four opened tiers.
inline constexpr std::array<std::string_view, kAchievementCount> kAchievementKeys = {
    "FacilCompleto",      "NormalCompleto",         "DificilCompleto",
    "MuyDificilCompleto", "FanaticoCompleto",       "NormalDesbloqueada",
    "DificilDesbloqueada", "MuyDificilDesbloqueada", "FanaticoDesbloqueada"};

// The player's progress, process-wide: it outlives scene loads and lives in the Runtime.
// At process start every counter is 0, every flag false and every state has no value.
struct ProgressRecord {
  std::int32_t EstrellasGanadas = 0;
  std::int32_t EstrellasPerdidas = 0;
  std::array<QuestionState, kQuestionCount> states{};  // question N at index N-1
  // ModoFacilCompleto .. ModoFanaticoCompleto, DificultadNormalDesbloqueada .. DificultadFanaticoDesbloqueada
  std::array<bool, kAchievementCount> achievements{};
  // MenuPrincipalActivo, SelectorDeDificultadActivo, DificultadPrincipianteActivo .. DificultadFanaticoActivo
  std::array<bool, kPanelCount> rememberedPanels{};

  QuestionState& state(int question) { return states[static_cast<std::size_t>(question - 1)]; }
  const QuestionState& state(int question) const { return states[static_cast<std::size_t>(question - 1)]; }
};

// Exact, case-sensitive comparison of a question state with "co" or "in".
inline bool stateIs(const QuestionState& state, const char* value) { return state.has_value() && *state == value; }

// Adds with 32-bit two's complement wrap-around, so a hand-edited counter at its maximum wraps
// instead of overflowing.
inline std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace estrellas
