#include "ui/cambiar_fuente_script.h"

namespace estrellas {

void CambiarFuenteScript::onStart() {
  for (const Ref<Text>& label : CamposDeTexto) label->setFont(Fuente);
}

}  // namespace estrellas
