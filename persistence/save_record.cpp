#include "persistence/save_record.h"

#include <stdexcept>

namespace estrellas {

std::string saveMemberName(int index) {
  if (index == 0) return "EstrellasGanadas";
  if (index == 1) return "EstrellasPerdidas";
  if (index >= 2 && index < 2 + kQuestionCount) {
    return "Pregunta" + std::to_string(index - 1) + "CorrectaIncorrecta";
  }
  if (index >= 2 + kQuestionCount && index < kSaveMemberCount) {
    return std::string(kAchievementFlagNames[static_cast<std::size_t>(index - 2 - kQuestionCount)]);
  }
  throw std::out_of_range("save member index " + std::to_string(index) + " is out of range");
}

}  // namespace estrellas
