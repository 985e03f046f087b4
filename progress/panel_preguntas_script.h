#pragma once
#include <array>
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace estrellas {

// One panel of 25 questions: closes the detailed views of its questions.
class PanelPreguntasScript final : public Behaviour<PanelPreguntasScript> {
 public:
  static constexpr std::string_view kKind = "PanelPreguntasScript";
  static void describe(OperationsOf<PanelPreguntasScript>& ops);

  // Pregunta1Detallada .. Pregunta25Detallada (index 0 = question 1 of the panel).
  std::array<Ref<Object>, 25> PreguntaDetallada;

  void DesactivarPreguntas();
};

}  // namespace estrellas
