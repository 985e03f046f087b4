#include "ui/confirmacion_guardado.h"

#include "engine/engine.h"

namespace estrellas {

void ConfirmacionGuardado::describe(OperationsOf<ConfirmacionGuardado>& ops) {
  ops.add("AntesDeGuardar", &ConfirmacionGuardado::AntesDeGuardar)
      .add("ConfirmarGuardado", &ConfirmacionGuardado::ConfirmarGuardado);
}

void ConfirmacionGuardado::AntesDeGuardar() {
  errorsBefore_ = engine().errorCount();
  if (notice) notice->setActive(false);
}

void ConfirmacionGuardado::ConfirmarGuardado() {
  if (engine().errorCount() != errorsBefore_ || !notice) return;
  notice->setActive(true);
  shownUntil_ = engine().nowSeconds() + kShownSeconds;
}

void ConfirmacionGuardado::onFrame() {
  if (notice && notice->activeSelf() && engine().nowSeconds() >= shownUntil_) notice->setActive(false);
}

}  // namespace estrellas
