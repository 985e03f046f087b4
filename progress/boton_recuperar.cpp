#include "progress/boton_recuperar.h"

#include "progress/record_view.h"
#include "text/catalogue.h"

namespace estrellas {

void BotonRecuperar::show() {
  const std::int32_t lost = record_view::record(*this).EstrellasPerdidas;
  record_view::setText(amount, lost > 0 ? say(TextId::RecoverAmount, {{"lost", lost}}) : std::string());
  if (Image* image = fill.get()) image->color = lost > 0 ? activeFill : idleFill;
  if (Text* t = caption.get()) {
    t->color = lost > 0 ? activeInk : idleInk;
    t->object().layout = lost > 0 ? captionAbove : captionAlone;
    t->object().wideLayout.reset();
  }
  if (Text* t = amount.get()) t->color = activeInk;
}

}  // namespace estrellas
