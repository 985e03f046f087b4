#include "persistence/transfer_texts.h"

namespace estrellas::transfer_texts {

namespace {
// "1 logro", "2 logros", "0 logros": only one is singular.
std::string counted(std::int64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string summaryWords(const ProgressSummary& s) {
  return counted(s.won, "estrella ganada", "estrellas ganadas") + ", " + counted(s.lost, "perdida", "perdidas") + ", " +
         counted(s.achievements, "logro", "logros");
}
}  // namespace

std::string confirmImport(const ProgressSummary& offered, std::int32_t currentWon) {
  return "Esta partida tiene " + summaryWords(offered) + " — ¿sustituir la tuya (" +
         counted(currentWon, "ganada", "ganadas") + ")?";
}

std::string imported(const ProgressSummary& now) { return "Partida importada: " + summaryWords(now) + "."; }

std::string exported(const std::string& place) { return "Partida exportada: " + place; }

}  // namespace estrellas::transfer_texts
