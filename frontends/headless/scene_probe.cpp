#include "frontends/headless/scene_probe.h"

#include <functional>

namespace estrellas::headless {

Button* buttonAt(const Engine& engine, Vec2 p) {
  for (Object* o = engine.hitTest(p); o != nullptr; o = o->parent())
    if (Button* b = o->get<Button>(); b != nullptr && b->interactable) return b;
  return nullptr;
}

Vec2 centreOf(const Engine& engine, const Object& object) { return engine.rectOf(object).centre(); }

bool reachable(const Engine& engine, const Button& button) {
  return button.object().activeInHierarchy() && buttonAt(engine, centreOf(engine, button.object())) == &button;
}

bool isSelfOrAncestor(const Object& ancestor, const Object& object) {
  for (const Object* o = &object; o != nullptr; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

std::vector<Button*> controlsBoundTo(const Engine& engine, std::string_view operation,
                                     const std::optional<std::string>& text) {
  std::vector<Button*> found;
  std::function<void(Object&)> walk = [&](Object& o) {
    if (!o.activeSelf()) return;
    if (Button* b = o.get<Button>(); b != nullptr && b->interactable) {
      for (const Binding& binding : b->bindings) {
        if (binding.kind != Binding::Kind::Call || binding.operation != operation) continue;
        if (text && binding.argument != text) continue;
        found.push_back(b);
        break;
      }
    }
    for (const auto& child : o.children()) walk(*child);
  };
  walk(engine.root());
  return found;
}

std::string whatIsAt(const Engine& engine, Vec2 p) {
  const Object* hit = engine.hitTest(p);
  return hit == nullptr ? "nothing" : "'" + hit->name() + "'";
}

}  // namespace estrellas::headless
