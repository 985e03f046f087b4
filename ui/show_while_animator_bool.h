#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace estrellas {

// Shows some objects and hides others while a boolean of an Animator is set (the minigame's
// close control and explosion appear while "Explota" holds).
class ShowWhileAnimatorBool final : public Behaviour<ShowWhileAnimatorBool> {
 public:
  static constexpr std::string_view kKind = "ShowWhileAnimatorBool";
  bool wantsFrames() const override { return true; }

  Ref<Animator> animator;
  std::string parameter;
  std::vector<Ref<Object>> shownWhileSet;
  std::vector<Ref<Object>> hiddenWhileSet;

 protected:
  void onStart() override { apply(); }
  void onFrame() override { apply(); }

 private:
  void apply();
};

}  // namespace estrellas
