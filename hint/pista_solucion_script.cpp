#include "hint/pista_solucion_script.h"

#include "engine/image.h"
#include "engine/runtime.h"
#include "engine/singleton.h"
#include "hint/dar_respuesta_por_ver_anuncio.h"

namespace estrellas {

void PistaSolucionScript::describe(OperationsOf<PistaSolucionScript>& ops) {
  ops.add("MuestraAnuncio", &PistaSolucionScript::MuestraAnuncio)
      .add("DetenerCoroutines", &PistaSolucionScript::DetenerCoroutines)
      .add("Color255", &PistaSolucionScript::Color255)
      .add("Color100", &PistaSolucionScript::Color100);
}

void PistaSolucionScript::MuestraAnuncio() {
  // Every request starts one more independent wait; DetenerCoroutines cancels them all.
  after(kRevealDelay, [this] {
    Ref<DarRespuestaPorVerAnuncio>& revealer = singletonSlot<DarRespuestaPorVerAnuncio>(runtime());
    if (!revealer) throw MissingReference("no DarRespuestaPorVerAnuncio in the scene to reveal the answer");
    revealer->DarRespuestaCorrecta();
  });
}

void PistaSolucionScript::DetenerCoroutines() {
  stopDeferred();
  BotonCerrar->setActive(false);
}

void PistaSolucionScript::Color255() { PanelPistaSolucion->require<Image>().setColor(Color{1, 1, 1, 0}); }

void PistaSolucionScript::Color100() { PanelPistaSolucion->require<Image>().setColor(Color{1, 1, 1, kAlpha100}); }

}  // namespace estrellas
