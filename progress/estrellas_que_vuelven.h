#pragma once
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/text.h"

namespace estrellas {

// On the minigame: how many stars the game gives back (the stars lost).
class EstrellasQueVuelven final : public Behaviour<EstrellasQueVuelven, LiveView> {
 public:
  static constexpr std::string_view kKind = "EstrellasQueVuelven";

  Ref<Text> instructions;  // before the grub bursts
  Ref<Text> done;          // after

 private:
  void show() override;
};

}  // namespace estrellas
