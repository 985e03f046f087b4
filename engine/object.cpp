#include "engine/object.h"

#include "engine/engine.h"

namespace estrellas {

namespace detail {

Component* componentAt(Object& object, std::uint32_t index) {
  const auto& components = object.components();
  return index < components.size() ? components[index].get() : nullptr;
}

std::uint32_t indexOfComponent(const Object& object, const Component& component) {
  const auto& components = object.components();
  for (std::uint32_t i = 0; i < components.size(); ++i)
    if (components[i].get() == &component) return i;
  throw MissingReference("component is not on object '" + object.name() + "'");
}

Object& ownerOf(const Component& component) { return component.object(); }
std::string nameOf(const Object& object) { return object.name(); }

}  // namespace detail

void Object::setActive(bool active) {
  if (active_ == active) return;
  if (active && unbuilt_) engine_->buildContentOf(*this);  // shown, so built first
  const bool wasActive = activeInHierarchy();
  active_ = active;
  const bool isActive = activeInHierarchy();
  if (wasActive != isActive) engine_->onActivationChanged(*this, isActive);
}

Object& Object::child(std::size_t index) const {
  if (index >= children_.size())
    throw MissingReference("object '" + name_ + "' has no child " + std::to_string(index) + " (it has " +
                           std::to_string(children_.size()) + ")");
  return *children_[index];
}

Object& Object::addChild(std::string name, Layout childLayout) {
  auto child = std::make_shared<Object>(*engine_, std::move(name), this);
  child->layout = childLayout;
  children_.push_back(child);
  engine_->onChildAdded(*child);
  return *child;
}

Object* Object::find(std::string_view name) {
  if (name_ == name) return this;
  for (const auto& c : children_)
    if (Object* found = c->find(name)) return found;
  return nullptr;
}

void Object::attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  engine_->onComponentAttached(ref);
}

}  // namespace estrellas
