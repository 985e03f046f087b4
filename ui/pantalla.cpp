#include "ui/pantalla.h"

#include "engine/engine.h"

namespace estrellas {

namespace {
void collect(const Object& o, std::string& out) {
  if (!o.activeSelf()) return;
  if (o.get<Pantalla>() != nullptr) {
    out += o.name();
    out += '|';
  }
  for (const auto& c : o.children()) collect(*c, out);
}
}  // namespace

std::string shownScreens(const Engine& engine) {
  std::string out;
  collect(engine.root(), out);
  return out;
}

bool ScreenChangeWatch::changed(const Engine& engine) {
  if (engine.activationChanges() == activationsSeen_ && &engine == engineSeen_) return false;
  const bool sameEngine = &engine == engineSeen_;
  activationsSeen_ = engine.activationChanges();
  engineSeen_ = &engine;
  std::string screens = shownScreens(engine);
  if (screens == screens_) return false;
  const bool first = screens_.empty() || !sameEngine;
  screens_ = std::move(screens);
  return !first;
}

}  // namespace estrellas
