#include "progress/panel_preguntas_script.h"

#include <string>

namespace estrellas {

void PanelPreguntasScript::describe(OperationsOf<PanelPreguntasScript>& ops) {
  ops.add("DesactivarPreguntas", &PanelPreguntasScript::DesactivarPreguntas);
}

void PanelPreguntasScript::DesactivarPreguntas() {
  for (std::size_t i = 0; i < PreguntaDetallada.size(); ++i) {
    Object* view = PreguntaDetallada[i].get();
    // A missing view ends the operation here; the views after it stay as they are.
    if (view == nullptr) throw MissingReference("Pregunta" + std::to_string(i + 1) + "Detallada is missing");
    view->setActive(false);
  }
}

}  // namespace estrellas
