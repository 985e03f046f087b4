#include "ui/show_while_animator_bool.h"

namespace estrellas {

void ShowWhileAnimatorBool::apply() {
  const bool set = animator->getBool(parameter);
  for (const Ref<Object>& o : shownWhileSet) o->setActive(set);
  for (const Ref<Object>& o : hiddenWhileSet) o->setActive(!set);
}

}  // namespace estrellas
