#include "hint/dar_respuesta_por_ver_anuncio.h"

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/runtime.h"
#include "engine/singleton.h"
#include "sound/sounds_manager.h"

namespace estrellas {

void DarRespuestaPorVerAnuncio::describe(OperationsOf<DarRespuestaPorVerAnuncio>& ops) {
  ops.add("DarRespuestaCorrecta", &DarRespuestaPorVerAnuncio::DarRespuestaCorrecta);
}

void DarRespuestaPorVerAnuncio::onCreate() {
  singletonSlot<DarRespuestaPorVerAnuncio>(runtime()) = Ref<DarRespuestaPorVerAnuncio>(*this);
}

void DarRespuestaPorVerAnuncio::DarRespuestaCorrecta() {
  for (std::size_t i = 0; i < PanelPistaSolucion.size(); ++i) {
    if (!PanelPistaSolucion[i].wasSet()) continue;  // a question's view not built yet: not open
    Object& panel = *PanelPistaSolucion[i];
    if (!panel.activeInHierarchy()) continue;

    panel.child(1).setActive(true);
    Ref<SoundsManager>& sounds = singletonSlot<SoundsManager>(runtime());
    if (!sounds) throw MissingReference("no SoundsManager in the scene to play the hint's sound");
    sounds->IniciarSonidoPista();
    // A hint panel without its hint component is a content error, reported here.
    engine().call(panel, "DetenerCoroutines");
    engine().call(panel, "Color255");
    panel.require<Image>().catchesTouches = false;
    panel.child(2).setActive(false);
    panel.child(3).setActive(false);

    BotonRecuperarMonedas->setActive(true);
    return;
  }
  // No hint panel open: nothing to reveal.
}

}  // namespace estrellas
