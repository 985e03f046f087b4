#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "model/progress_record.h"

namespace estrellas {

inline constexpr int kSaveMemberCount = 2 + kQuestionCount + kAchievementCount;

// The class name that identifies the record in the stream.
inline constexpr std::string_view kSaveClassName = "CargarYGuardar+DatosAGuardar";

// Names of the nine achievement flags, in file order.
inline constexpr std::array<std::string_view, kAchievementCount> kAchievementFlagNames = [] {
  std::array<std::string_view, kAchievementCount> names{};
  for (std::size_t a = 0; a < names.size(); ++a) names[a] = achievement(a).recordFlag;
  return names;
}();

// Name of member i (0-based) of the save record: "EstrellasGanadas", ..., "Pregunta7CorrectaIncorrecta", ...
std::string saveMemberName(int index);

}  // namespace estrellas
