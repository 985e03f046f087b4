#pragma once
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace estrellas {

// Plays the button and reward sounds by spawning a fresh copy of their templates on each request.
// Others reach it through its singleton slot.
class SoundsManager final : public Behaviour<SoundsManager> {
 public:
  static constexpr std::string_view kKind = "SoundsManager";
  static void describe(OperationsOf<SoundsManager>& ops);

  Ref<Object> SonidoBoton, SonidoPremio;
  Ref<Object> SonidoPista;  // a hint's answer shown: a sound of its own, not the reward's

  void IniciarSonidoBoton();
  void IniciarSonidoPremio();
  void IniciarSonidoPista();

 protected:
  void onCreate() override;
};

}  // namespace estrellas
