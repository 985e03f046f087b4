#include "results/pantallas_correcto_incorrecto_script.h"

#include "engine/engine.h"

namespace estrellas {

void PantallasCorrectoIncorrectoScript::onStart() {
  if (Correcto) engine().spawn(*SonidoCorrecto);
  if (InCorrecto) engine().spawn(*SonidoInCorrecto);
}

}  // namespace estrellas
