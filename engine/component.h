#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/draw_list.h"

namespace estrellas {

class Object;
class Engine;
class Runtime;
class Component;
class SpawnRemap;

// The text argument of an operation: a text, or no value.
using Argument = std::optional<std::string>;

// A component's public operations by name. Controls and named messages reach a component only
// through this table, so scene content binds to operations exactly by their names.
class OperationTable {
 public:
  using Run = std::function<void(Component&, const Argument&)>;

  const Run* find(std::string_view name) const {
    for (const auto& entry : entries_)
      if (entry.first == name) return &entry.second;
    return nullptr;
  }
  void add(std::string name, Run run) { entries_.emplace_back(std::move(name), std::move(run)); }
  const std::vector<std::pair<std::string, Run>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, Run>> entries_;
};

// Helper to fill an OperationTable from member functions of T taking no argument or one text,
// or from a callable taking the component (for operations declared by a table).
template <class T>
class OperationsOf {
 public:
  explicit OperationsOf(OperationTable& table) : table_(table) {}
  template <class F>
    requires(!std::is_member_function_pointer_v<F> && std::is_invocable_v<const F&, T&>)
  OperationsOf& add(std::string name, F fn) {
    table_.add(std::move(name), [fn](Component& c, const Argument&) { fn(static_cast<T&>(c)); });
    return *this;
  }
  OperationsOf& add(std::string name, void (T::*fn)()) {
    table_.add(std::move(name), [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); });
    return *this;
  }
  OperationsOf& add(std::string name, void (T::*fn)(const Argument&)) {
    table_.add(std::move(name), [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(a); });
    return *this;
  }

 private:
  OperationTable& table_;
};

// Where a component draws: its object's rectangle on the reference canvas and its opacity.
struct DrawContext {
  DrawList& list;
  Rect rect;
  float opacity = 1;
  bool moving = false;  // moved or scaled by an animation (see DrawCommand::moving)
};

// Base of everything attached to a scene object. The engine runs the lifecycle steps: creation
// (when the scene or spawned copy is built), start (the first time the object is active in the
// hierarchy) and the per-frame step (every frame while it is, for components that ask for it).
class Component {
 public:
  Component() = default;
  Component(const Component&) = default;  // copies configuration; the engine resets the lifecycle
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual std::string_view kind() const = 0;
  virtual std::unique_ptr<Component> clone() const = 0;
  virtual const OperationTable& operations() const;
  virtual bool wantsFrames() const { return false; }
  virtual void draw(DrawContext&) const {}
  // Called on a copy Engine::spawn just made: passes remap each of the component's references, so
  // that one into the copied subtree names the copy. A component whose references may point into
  // a template it sits in (a sound that removes itself, a control bound to its own subtree) lists
  // them here; the default has none.
  virtual void remapReferences(const SpawnRemap&) {}

  Object& object() const { return *owner_; }
  Engine& engine() const;
  Runtime& runtime() const;
  bool started() const { return started_; }

 protected:
  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void onFrame() {}

  // Deferred steps owned by this component: run step after the given number of seconds of engine
  // time. They are dropped when the component's object is destroyed or stops being active in
  // the hierarchy, and by stopDeferred().
  void after(double seconds, std::function<void()> step);
  void stopDeferred();

 private:
  friend class Engine;
  friend class Object;
  Object* owner_ = nullptr;
  bool created_ = false;
  bool started_ = false;
};

// A component that shows what it reads when it starts and again on every frame: what it shows
// may change anywhere (an answer, a load, a recovery), so it keeps no copy to fall out of date.
class LiveView : public Component {
 public:
  bool wantsFrames() const override { return true; }

 protected:
  void onStart() override { show(); }
  void onFrame() override { show(); }
  virtual void show() = 0;
};

// CRTP base that gives a component its kind name (T::kKind), copying for spawn, and its
// operation table from an optional static T::describe(OperationsOf<T>&).
template <class T, class Base = Component>
class Behaviour : public Base {
 public:
  std::string_view kind() const override { return T::kKind; }
  std::unique_ptr<Component> clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
  const OperationTable& operations() const override {
    static const OperationTable table = [] {
      OperationTable t;
      if constexpr (requires(OperationsOf<T>& ops) { T::describe(ops); }) {
        OperationsOf<T> ops(t);
        T::describe(ops);
      }
      return t;
    }();
    return table;
  }
};

}  // namespace estrellas
