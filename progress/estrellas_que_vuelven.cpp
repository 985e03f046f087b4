#include "progress/estrellas_que_vuelven.h"

#include "minigame/mini_juego_script.h"
#include "progress/record_view.h"
#include "text/catalogue.h"

namespace estrellas {

void EstrellasQueVuelven::show() {
  const std::int32_t lost = record_view::record(*this).EstrellasPerdidas;
  // The minigame opens only with stars lost; with none it is closing, the stars just given back,
  // and its last frames keep the count it gave back instead of saying "0 estrellas".
  if (lost < 1) return;
  record_view::setText(instructions, say(TextId::MinigameInstructions, {{"taps", MiniJuegoScript::kTapsPerGame}, {"lost", lost}}));
  record_view::setText(done, say(TextId::MinigameDone, {{"lost", lost}}));
}

}  // namespace estrellas
