#include "results/momento_de_respuesta.h"

#include <string>

namespace estrellas {

void MomentoDeRespuesta::describe(OperationsOf<MomentoDeRespuesta>& ops) { ops.add("Animar", &MomentoDeRespuesta::Animar); }

void MomentoDeRespuesta::Animar(const Argument& answer) {
  if (!answer) return;
  const auto colon = answer->find(':');
  if (colon == std::string::npos || colon + 2 != answer->size()) return;
  int n = 0;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = (*answer)[i];
    if (c < '0' || c > '9' || n > kQuestionCount) return;
    n = n * 10 + (c - '0');
  }
  const int k = (*answer)[colon + 1] - '0';
  if (n < 1 || n > kQuestionCount || k < 1 || k > 4) return;
  const auto i = static_cast<std::size_t>(n - 1);

  // The result shown decides which moment: the right row when the answer was right, the row
  // chosen on the wrong-answer screen otherwise.
  Object* rightRow = rightRows[i].get();
  Object* chosen = chosenRows[i][static_cast<std::size_t>(k - 1)].get();
  const bool wasRight = rightRow != nullptr && rightRow->activeInHierarchy();
  Object* from = wasRight ? rightRow : chosen;
  if (from == nullptr || !from->activeInHierarchy()) return;

  const char* trigger = wasRight ? kRight : kWrong;
  if (Animator* a = row.get()) {
    a->target = *from;
    a->setTrigger(trigger);
  }
  const Moves& moves = wasRight ? this->right : wrong;
  for (const Ref<Animator>& ref : moves.fromRow) {
    if (Animator* a = ref.get()) {
      a->pathFrom = *from;
      a->setTrigger(trigger);
    }
  }
  for (const Ref<Animator>& ref : moves.others)
    if (Animator* a = ref.get()) a->setTrigger(trigger);
}

}  // namespace estrellas
