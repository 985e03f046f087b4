#include "presentation/destruir_sound_script.h"

#include "platform/engine.h"

namespace estrellas {

void DestruirSoundScript::onStart() { engine().destroy(*Sonido, TiempoParaDestruir); }

}  // namespace estrellas
