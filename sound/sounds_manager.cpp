#include "sound/sounds_manager.h"

#include "engine/engine.h"
#include "engine/runtime.h"
#include "engine/singleton.h"

namespace estrellas {

void SoundsManager::describe(OperationsOf<SoundsManager>& ops) {
  ops.add("IniciarSonidoBoton", &SoundsManager::IniciarSonidoBoton)
      .add("IniciarSonidoPremio", &SoundsManager::IniciarSonidoPremio)
      .add("IniciarSonidoPista", &SoundsManager::IniciarSonidoPista);
}

void SoundsManager::onCreate() { singletonSlot<SoundsManager>(runtime()) = Ref<SoundsManager>(*this); }

void SoundsManager::IniciarSonidoBoton() { engine().spawn(*SonidoBoton); }

void SoundsManager::IniciarSonidoPremio() { engine().spawn(*SonidoPremio); }
void SoundsManager::IniciarSonidoPista() { engine().spawn(*SonidoPista); }

}  // namespace estrellas
