#pragma once
#include <string>

#include "engine/audio_source.h"
#include "engine/object.h"
#include "sound/destruir_sound_script.h"

namespace estrellas::testing {

// A sound template as the scene content makes them: plays when its copy starts and removes the
// copy after a delay.
inline Object& addSoundTemplate(Object& holder, const std::string& name, const std::string& sound, float delay) {
  Object& tpl = holder.addChild(name);
  tpl.add<AudioSource>(sound, true);
  auto& remover = tpl.add<DestruirSoundScript>();
  remover.Sonido = tpl;
  remover.TiempoParaDestruir = delay;
  return tpl;
}

}  // namespace estrellas::testing
