#include "frontends/web/save_copy_choice.h"

namespace estrellas {

SaveCopyChoice chooseSaveCopy(const SaveCopy& first, const SaveCopy& second) {
  SaveCopyChoice choice;
  if (!second.present) return choice;
  if (!first.present) {
    choice.second = true;
    return choice;
  }
  if (first.decodes != second.decodes) {
    choice.second = second.decodes;
    choice.tell = true;
  } else {
    choice.second = second.writtenMs > first.writtenMs;
  }
  const SaveCopy& loser = choice.second ? first : second;
  choice.keepLoserAside = !loser.decodes;
  return choice;
}

}  // namespace estrellas
