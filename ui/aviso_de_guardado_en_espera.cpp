#include "ui/aviso_de_guardado_en_espera.h"

#include "engine/runtime.h"
#include "text/catalogue.h"

namespace estrellas {

void AvisoDeGuardadoEnEspera::show() {
  const SaveFileState::Waiting waiting = runtime().state<SaveFileState>().waiting();
  if (followed_ && waiting == shown_) return;
  followed_ = true;
  shown_ = waiting;
  if (text && waiting != SaveFileState::Waiting::No)
    text->setText(say(waiting == SaveFileState::Waiting::ForTheDirectory ? TextId::SavingWaitsForTheDirectory
                                                                         : TextId::SavingWaitsForTheFile));
  if (notice) notice->setActive(waiting != SaveFileState::Waiting::No);
}

}  // namespace estrellas
