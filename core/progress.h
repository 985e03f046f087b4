#pragma once
#include <array>
#include <cstdint>

#include "persistence/save_record.h"

namespace estrellas {

inline constexpr int kTierCount = 5;
inline constexpr int kQuestionsPerTier = 25;
inline constexpr int kPanelCount = 7;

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
