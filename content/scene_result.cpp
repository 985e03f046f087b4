#include "content/scene_result.h"

#include "content/question_layout.h"
#include "content/scene_names.h"
#include "presentation/pantallas_correcto_incorrecto_script.h"

namespace estrellas {

using namespace ui;

namespace {

constexpr float kMarkSize = 84;

// A round badge with a tick or a cross on an answer row: upright at its right end; wide over its
// letter, where the column is narrower than the upright one.
void rowBadge(Object& row, const std::string& name, bool tick) {
  const float top = (kAnswerHeight - kMarkSize) / 2;
  Object& badge = shape(row, name, Layout::box(kAnswerWidth - kMarkSize - 22, top, kMarkSize, kMarkSize),
                        tick ? colour::kGreen : colour::kRed, Shape::Circle);
  placeWide(badge, Layout::box(26, top, kMarkSize, kMarkSize));
  shape(badge, name + "Simbolo", Layout::fill(16), colour::kText, tick ? Shape::Tick : Shape::Cross);
}

}  // namespace

Object& resultScreen(SceneBuild& scene, Object& detail, int n, const Question& q, bool correct,
                     ResultadoDePregunta& result) {
  const std::string name = correct ? bloqueadaCorrectoName(n) : bloqueadaIncorrectoName(n);
  const float height = kResultCardTop + kResultCardHeight - kLockedTop;
  Object& s = detail.addChild(name, Layout::box(0, kLockedTop, kCanvasWidth, height));
  // Wide: everything right of the back control, the answers and the band below them.
  s.wideLayout = Layout::box(kWideLockedLeft, 0, kWideCanvasWidth - kWideLockedLeft, kWideScreenHeight);
  s.add<Image>(colour::kClear);  // invisible, but it catches the touches
  s.setActive(false);

  // The answers seen through the screen: the right one green with a tick, the one chosen (when
  // known) red with a cross, the others dimmed.
  for (int k = 0; k < 4; ++k) {
    const std::string row = name + "Opcion" + std::to_string(k + 1);
    const Layout where = shifted(answerBox(k, false), 0, -kLockedTop);
    const Layout wideWhere = shifted(answerBox(k, true), -kWideLockedLeft, 0);
    if (k == q.correcta) {
      Object& right = placeWide(shape(s, row, where, Color::rgb(0x2FBF71, 0.38f), Shape::RoundedRect, 36), wideWhere);
      rowBadge(right, row + "Correcta", true);
      continue;
    }
    Object& other = placeWide(shape(s, row, where, Color::rgb(0x050A18, 0.45f), Shape::RoundedRect, 36), wideWhere);
    if (correct) continue;
    Object& chosen = shape(other, row + "Elegida", Layout::fill(), Color::rgb(0xE5484D, 0.55f), Shape::RoundedRect, 36);
    rowBadge(chosen, row + "ElegidaMarca", false);
    chosen.setActive(false);
    result.chosenMarks[static_cast<std::size_t>(k)] = chosen;
  }

  // The result card: upright below the answers; wide, the band across the frame: on the left the
  // title with Siguiente beside it, the right answer and the footer, on the right the
  // explanation. Each text has at least the room it has upright.
  Object& card = shape(s, name + "Tarjeta", Layout::box(40, kResultCardTop - kLockedTop, 1000, kResultCardHeight),
                       correct ? colour::kGreenDeep : colour::kRedDeep, Shape::RoundedRect, 44);
  placeWide(card, Layout::box(40 - kWideLockedLeft, kWideBandTop, kWideCanvasWidth - 80, kWideBandHeight));
  Object& badge = shape(card, name + "Icono", Layout::box(40, 30, 96, 96), correct ? colour::kGreen : colour::kRed,
                        Shape::Circle);
  placeWide(badge, Layout::box(24, 30, 96, 96));
  shape(badge, name + "Simbolo", Layout::fill(18), colour::kText, correct ? Shape::Tick : Shape::Cross);
  placeWide(boldLabel(scene.fonts, card, name + "Titulo", Layout::box(160, 30, 800, 96),
                      correct ? "¡Correcto!" : "Incorrecto", 64, correct ? colour::kGreenLight : colour::kRedLight,
                      HAlign::Left),
            Layout::box(140, 30, 500, 96));
  placeWide(boldLabel(scene.fonts, card, name + "Resultado", Layout::box(40, 140, 920, 110),
                      "Respuesta correcta: " + q.opciones[static_cast<std::size_t>(q.correcta)], 44, colour::kText,
                      HAlign::Left),
            Layout::box(24, 148, 1016, 110));
  placeWide(label(card, name + "Explicacion", Layout::box(40, 256, 920, 150), q.explicacion, 32, colour::kMuted,
                  HAlign::Left),
            Layout::box(1064, 16, 756, 304));
  placeWide(label(card, name + "Pie", Layout::box(40, 400, 460, 124),
                  correct ? "Has ganado una estrella." : "Has perdido una estrella.", 32, colour::kMuted, HAlign::Left),
            Layout::box(24, 262, 1016, 60));

  Object& next = button(scene.fonts, card, name + "BotonSiguiente", Layout::box(520, 400, 440, kMinControlHeight), "Siguiente ›",
                        Style::Primary, 42);
  placeWide(next, Layout::box(652, 16, 388, kMinControlHeight));
  withClick(scene, next);
  next.require<Button>().on(Binding::call(detail, "Siguiente"));
  result.nextCaptions.emplace_back(next.find(next.name() + "Texto")->require<Text>());

  PantallasCorrectoIncorrectoScript& feedback = s.add<PantallasCorrectoIncorrectoScript>();
  feedback.Correcto = correct;
  feedback.InCorrecto = !correct;
  feedback.SonidoCorrecto = *scene.sonidoCorrecto;
  feedback.SonidoInCorrecto = *scene.sonidoIncorrecto;
  return s;
}

}  // namespace estrellas
