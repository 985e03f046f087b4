#include "sound/sonido_inmediato.h"

#include "engine/runtime.h"

namespace estrellas {

void SonidoInmediato::describe(OperationsOf<SonidoInmediato>& ops) { ops.add("Sonar", &SonidoInmediato::Sonar); }

void SonidoInmediato::Sonar() {
  if (AudioSink* audio = runtime().services().audio) audio->play("boton");
}

}  // namespace estrellas
