#pragma once
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/ref.h"

namespace estrellas {

class Engine;

// A fixed-size area, one size for each arrangement (upright and wide), placed in an object's
// rectangle (centred, unless align says otherwise: 0 puts it at the left or top, 1 at the right
// or bottom): its children are laid out relative to it. A screen uses one so that its content
// keeps its size while its background reaches the canvas's edges on any shape.
// With tallInset set, the upright frame instead spans the object's whole height less that inset
// at the top and at the bottom (tall.y is then its least height): a screen that shares a tall
// phone's height among its parts lays them out on it.
struct ContentFrame {
  Vec2 tall;
  Vec2 wide;
  Vec2 align{0.5f, 0.5f};
  std::optional<float> tallInset;
};

// A node of the retained scene: a name, an active flag, ordered children, components and a
// layout rectangle relative to its parent.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(Engine& engine, std::string name, Object* parent) : engine_(&engine), parent_(parent), name_(std::move(name)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  Object* parent() const { return parent_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const {
    for (const Object* o = this; o != nullptr; o = o->parent_)
      if (!o->active_) return false;
    return true;
  }
  void setActive(bool active);

  std::size_t childCount() const { return children_.size(); }
  // Child by index; an index past the last child is a content error and throws.
  Object& child(std::size_t index) const;
  const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
  // Adds a child at the end (scene building).
  Object& addChild(std::string name, Layout layout = Layout::fill());
  // First object named name in this subtree (itself included), depth first; null when none.
  Object* find(std::string_view name);

  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Like get(), but a missing component is a content error.
  template <class T>
  T& require() const {
    if (T* t = get<T>()) return *t;
    throw MissingReference("object '" + name_ + "' has no " + std::string(typeid(T).name()) + " component");
  }
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Layout layout;
  // The layout in the wide arrangement, where it differs from the upright one.
  std::optional<Layout> wideLayout;
  std::optional<ContentFrame> frame;
  const Layout& layoutFor(bool wide) const { return wide && wideLayout ? *wideLayout : layout; }
  // Where the children are laid out, given this object's own rectangle.
  Rect childArea(const Rect& own, bool wide) const {
    if (!frame) return own;
    Vec2 size = wide ? frame->wide : frame->tall;
    if (!wide && frame->tallInset) size.y = std::max(size.y, own.h - 2 * *frame->tallInset);
    return {own.x + (own.w - size.x) * frame->align.x, own.y + (own.h - size.y) * frame->align.y, size.x, size.y};
  }
  // Visual-only transform applied around the rectangle's centre when drawing (animations).
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};  // a move in reference-canvas units, children included
  float opacity = 1;

 private:
  friend class Engine;
  void attach(std::unique_ptr<Component> component);

  Engine* engine_;
  Object* parent_;
  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  bool unbuilt_ = false;  // its content waits for Engine::buildLater's fill
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// --- Ref<T> ---

template <class T>
Ref<T>::Ref(Object& object) : target_(object.weak_from_this()) {
  if constexpr (!std::is_same_v<T, Object>) {
    T& component = object.require<T>();
    index_ = detail::indexOfComponent(object, component);
  }
}

template <class T>
Ref<T>::Ref(T& component)
  requires(!std::is_same_v<T, Object>)
    : target_(detail::ownerOf(component).weak_from_this()),
      index_(detail::indexOfComponent(detail::ownerOf(component), component)) {}

template <class T>
T* Ref<T>::get() const {
  auto object = target_.lock();
  if (!object) return nullptr;
  if constexpr (std::is_same_v<T, Object>) {
    return object.get();
  } else {
    return dynamic_cast<T*>(detail::componentAt(*object, index_));
  }
}

}  // namespace estrellas
