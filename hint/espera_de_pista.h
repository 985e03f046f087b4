#pragma once
#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace estrellas {

// On a hint panel: while the one-second wait for the answer runs, a bar fills from left to
// right. EmpezarEspera starts it (the "Ver la respuesta" control calls it beside the hint's
// own wait); it goes when the answer shows, or when the panel is closed.
class EsperaDePista final : public Behaviour<EsperaDePista> {
 public:
  static constexpr std::string_view kKind = "EsperaDePista";
  static void describe(OperationsOf<EsperaDePista>& ops);
  bool wantsFrames() const override { return true; }

  double seconds = 1.0;
  Ref<Object> bar;     // shown while waiting
  Ref<Object> fill;    // its filled part, laid out in fractions of the bar
  Ref<Object> answer;  // the revealed answer: once it shows, the wait is over

  void EmpezarEspera();

 protected:
  void onFrame() override;

 private:
  void show(float fraction);
  bool waiting_ = false;
  double startedAt_ = 0;
  std::uint64_t lastFrame_ = 0;
};

}  // namespace estrellas
