#pragma once
#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace estrellas {

// On the manual-save control: shows "Partida guardada" for a moment after a save that went
// well. The control calls AntesDeGuardar, then the save, then ConfirmarGuardado; a save that
// failed has reported an error in between, and then nothing is confirmed.
class ConfirmacionGuardado final : public Behaviour<ConfirmacionGuardado> {
 public:
  static constexpr std::string_view kKind = "ConfirmacionGuardado";
  static void describe(OperationsOf<ConfirmacionGuardado>& ops);
  bool wantsFrames() const override { return true; }

  static constexpr double kShownSeconds = 1.6;

  Ref<Object> notice;

  void AntesDeGuardar();
  void ConfirmarGuardado();

 protected:
  void onFrame() override;

 private:
  std::uint64_t errorsBefore_ = 0;
  double shownUntil_ = 0;
};

}  // namespace estrellas
