#include "sound/destruir_sound_script.h"

#include "engine/engine.h"

namespace estrellas {

void DestruirSoundScript::onStart() { engine().destroy(*Sonido, TiempoParaDestruir); }

}  // namespace estrellas
