#include "presentation/destruir_objeto_script.h"

#include "platform/engine.h"

namespace estrellas {

void DestruirObjetoScript::onStart() { engine().destroy(object(), TiempoParaDestruir); }

}  // namespace estrellas
