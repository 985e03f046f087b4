#include "results/fin_del_juego.h"

#include "engine/runtime.h"
#include "model/progress_record.h"

namespace estrellas {

void FinDelJuego::onStart() {
  watching_ = runtime().state<ProgressRecord>().EstrellasGanadas < kStarsToCompleteGame;
}

void FinDelJuego::onFrame() {
  if (!watching_ || runtime().state<ProgressRecord>().EstrellasGanadas < kStarsToCompleteGame) return;
  watching_ = false;
  Object* shown = panel.get();
  if (shown == nullptr) return;
  if (Celebracion* c = party.get()) c->arm();
  shown->setActive(true);
}

}  // namespace estrellas
