#include "progress/aviso_faltan_estrellas.h"

#include "model/tiers.h"
#include "progress/record_view.h"
#include "text/catalogue.h"
#include "text/tier_texts.h"

namespace estrellas {

void AvisoFaltanEstrellas::describe(OperationsOf<AvisoFaltanEstrellas>& ops) {
  ops.add("PrepararAviso", &AvisoFaltanEstrellas::PrepararAviso);
}

void AvisoFaltanEstrellas::PrepararAviso(const Argument& tier) {
  if (!tier || tier->size() != 1 || (*tier)[0] < '1' || (*tier)[0] > '4') return;
  const auto t = static_cast<std::size_t>((*tier)[0] - '0');
  const Tier& names = kTiers[t];
  const std::int32_t stars = record_view::record(*this).EstrellasGanadas;
  const std::int32_t missing = names.threshold - stars;
  if (missing <= 0) return;  // the tier opens; this panel does not show
  record_view::setText(text, say(TextId::StarsMissing, {{"stars", stars}, {"missing", missing}, {"tier", tierTitle(t)}}));
}

}  // namespace estrellas
