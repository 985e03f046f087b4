#include "engine/button.h"

#include "engine/engine.h"

namespace estrellas {

void Button::click() {
  Engine& e = engine();
  // A copy: a binding may build content that adds bindings to this very control.
  const std::vector<Binding> run = bindings;
  for (const Binding& binding : run) {
    const std::string where = binding.kind == Binding::Kind::Call ? binding.operation : std::string("SetActive");
    Object* target = binding.target.get();
    e.runEvent(where, target != nullptr ? target : &object(), [&] {
      if (target == nullptr) throw MissingReference("button '" + object().name() + "' is bound to a missing object");
      if (binding.kind == Binding::Kind::Call)
        e.call(*target, binding.operation, binding.argument);
      else
        target->setActive(binding.active);
    });
  }
}

}  // namespace estrellas
