#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace estrellas {

inline constexpr int kQuestionCount = 125;
inline constexpr int kAchievementCount = 9;
inline constexpr int kSaveMemberCount = 2 + kQuestionCount + kAchievementCount;  // 136

// The state of one question: a text ("co", "in", "" or anything a file carried) or no value.
using QuestionState = std::optional<std::string>;

// DatosAGuardar: the 136 values the save file carries, in file order.
struct SaveRecord {
  std::int32_t EstrellasGanadas = 0;
  std::int32_t EstrellasPerdidas = 0;
  std::array<QuestionState, kQuestionCount> states{};  // question N at index N-1
  // ModoFacilCompleto .. ModoFanaticoCompleto, DificultadNormalDesbloqueada .. DificultadFanaticoDesbloqueada
  std::array<bool, kAchievementCount> achievements{};

  bool operator==(const SaveRecord&) const = default;
};

// The class name that identifies the record in the stream.
inline constexpr std::string_view kSaveClassName = "CargarYGuardar+DatosAGuardar";

// Names of the nine achievement flags, in file order.
inline constexpr std::array<std::string_view, kAchievementCount> kAchievementFlagNames = {
    "ModoFacilCompleto",          "ModoNormalCompleto",          "ModoDificilCompleto",
    "ModoMuyDificilCompleto",     "ModoFanaticoCompleto",        "DificultadNormalDesbloqueada",
    "DificultadDificilDesbloqueada", "DificultadMuyDificilDesbloqueada", "DificultadFanaticoDesbloqueada"};

// Name of member i (0-based) of the save record: "EstrellasGanadas", ..., "Pregunta7CorrectaIncorrecta", ...
std::string saveMemberName(int index);

}  // namespace estrellas
