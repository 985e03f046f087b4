#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace estrellas {

// What a press on a button does: call an operation by name on a target object (with an
// optional fixed text), or set a target object's active flag.
struct Binding {
  enum class Kind { Call, SetActive };
  Kind kind = Kind::Call;
  Ref<Object> target;
  std::string operation;
  Argument argument;
  bool active = true;

  static Binding call(Object& target, std::string operation, Argument argument = std::nullopt) {
    return {Kind::Call, Ref<Object>(target), std::move(operation), std::move(argument), true};
  }
  static Binding setActive(Object& target, bool active) { return {Kind::SetActive, Ref<Object>(target), {}, {}, active}; }
};

// A control: a press and release on it runs its bindings in order. Each binding runs as its
// own event step, so an error in one is reported and the next still runs.
class Button final : public Behaviour<Button> {
 public:
  static constexpr std::string_view kKind = "Button";

  Button& on(Binding binding) {
    bindings.push_back(std::move(binding));
    return *this;
  }
  void click();
  void remapReferences(const SpawnRemap& remap) override {
    for (Binding& binding : bindings) remap(binding.target);
  }

  std::vector<Binding> bindings;
  bool interactable = true;
  bool backControl = false;  // what Esc / the system back gesture presses on this screen
  bool showsPress = true;    // drawn pressed and hovered; off for invisible or full-screen controls
  // Keyboard focus: whether Tab and the arrows reach it, whether it may take focus when its
  // screen opens, and the choice (1-4) that the keys 1-4 and A-D press while it can be reached
  // (0: none).
  bool focusable = true;
  bool focusOnOpen = true;
  // Takes the focus when it comes into reach, even from a control that can still be reached:
  // what a screen offers next once it has changed in place (the minigame's end, a revealed hint).
  bool takesFocus = false;
  int choiceKey = 0;
  // Tab goes through the controls of group 0 in reading order, then those of group 1, and so
  // on: a screen laid out in columns keeps a side column's controls after the main ones.
  int focusGroup = 0;
};

}  // namespace estrellas
