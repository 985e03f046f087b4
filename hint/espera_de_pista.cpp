#include "hint/espera_de_pista.h"

#include <algorithm>

#include "engine/engine.h"

namespace estrellas {

void EsperaDePista::describe(OperationsOf<EsperaDePista>& ops) {
  ops.add("EmpezarEspera", &EsperaDePista::EmpezarEspera);
}

void EsperaDePista::EmpezarEspera() {
  waiting_ = true;
  startedAt_ = engine().nowSeconds();
  lastFrame_ = engine().frameCount();
  show(0);
}

void EsperaDePista::onFrame() {
  const std::uint64_t frame = engine().frameCount();
  // A frame missed means the panel was closed, and its wait with it.
  if (frame > lastFrame_ + 1) waiting_ = false;
  lastFrame_ = frame;
  const double fraction = (engine().nowSeconds() - startedAt_) / seconds;
  if (waiting_ && ((answer && answer->activeSelf()) || fraction >= 1.0)) waiting_ = false;
  if (!waiting_) {
    if (bar && bar->activeSelf()) bar->setActive(false);
    return;
  }
  show(static_cast<float>(fraction));
}

void EsperaDePista::show(float fraction) {
  if (!bar || !fill) return;
  bar->setActive(true);
  fill->layout.anchorMax.x = std::clamp(fraction, 0.0f, 1.0f);
}

}  // namespace estrellas
