#include "screens/scene_result.h"

#include "results/momento_de_respuesta.h"
#include "screens/question_layout.h"
#include "screens/scene_names.h"
#include "text/catalogue.h"
#include "results/pantallas_correcto_incorrecto_script.h"

namespace estrellas {

using namespace ui;

namespace {

constexpr float kMarkSize = 84;
constexpr float kLetterSize = 88;
const char* const kLetters[] = {"A", "B", "C", "D"};
// The option chosen, on the wrong-answer screen: an opaque red row with its text in the usual
// light colour, so that it reads as well as the others.
constexpr Color kChosenRow = Color::rgb(0x8C2F3C);

// A round badge with a tick or a cross on an answer row: upright at its right end; wide over its
// letter, where the column is narrower than the upright one. The tick is light on green; the
// cross, on a red row, red on a light disc.
void rowBadge(Object& row, const std::string& name, bool tick) {
  const float top = (kAnswerHeight - kMarkSize) / 2;
  Object& badge = shape(row, name, Layout::box(kAnswerWidth - kMarkSize - 22, top, kMarkSize, kMarkSize),
                        tick ? colour::kGreen : colour::kText, Shape::Circle);
  placedWide(badge, Layout::box(26, top, kMarkSize, kMarkSize));
  shape(badge, name + "Simbolo", Layout::fill(16), tick ? colour::kText : colour::kDanger,
        tick ? Shape::Tick : Shape::Cross);
}

// The option chosen drawn again over its red row: its letter (upright; wide the badge takes its
// place) and its text, not read out again (the result says what matters: the right answer).
void chosenRow(Fonts& fonts, Object& row, const std::string& name, int k, const std::string& text) {
  const AnswerFace face = answerFace(fonts, row, name, k, text);
  placedWide(face.letter, Layout::box(26, (kAnswerHeight - kMarkSize) / 2, kMarkSize, kMarkSize));
  face.letterText.spoken = false;
  face.text.spoken = false;
}

}  // namespace

AnswerFace answerFace(Fonts& fonts, Object& row, const std::string& name, int k, const std::string& text) {
  const float inset = (kAnswerHeight - kLetterSize) / 2;
  Object& letter = shape(row, name + "Letra", Layout::box(24, inset, kLetterSize, kLetterSize), colour::kGold,
                         Shape::Circle);
  Text& letterText = boldLabel(fonts, letter, name + "LetraTexto", Layout::fill(), kLetters[k], 46, colour::kInk);
  constexpr float kAnswerTextLeft = 136;  // layout units, right of the letter
  Text& label = ui::label(row, name + "Texto", Layout::box(kAnswerTextLeft, 6, 700, kAnswerHeight - 12), text, 46, colour::kText,
                          HAlign::Left);
  return {letter, letterText, label};
}

Object& resultScreen(SceneBuild& scene, Object& detail, int n, const Question& q, bool correct,
                     ResultadoDePregunta& result) {
  const std::string name = correct ? bloqueadaCorrectoName(n) : bloqueadaIncorrectoName(n);
  const float height = kResultCardTop + kResultCardHeight - kLockedTop;
  Object& s = detail.addChild(name, Layout::box(0, kLockedTop, kCanvasWidth, height));
  // Wide: everything right of the back control, the answers and the band below them.
  s.wideLayout = Layout::box(kWideLockedLeft, 0, kWideCanvasWidth - kWideLockedLeft, kWideScreenHeight);
  s.add<Image>(colour::kClear);  // invisible, but it catches the touches
  s.setActive(false);

  // The result card: upright below the answers, the title, the right answer, the explanation
  // and the footer beside Siguiente stacked with a gap between them. Wide, the band across the
  // frame: on the left the title, the right answer and the footer; on the right the explanation
  // with Siguiente below it at the card's right end. Each text has about the room it has upright.
  Object& card = shape(s, name + "Tarjeta", Layout::box(40, kResultCardTop - kLockedTop, 1000, kResultCardHeight),
                       correct ? colour::kGreenDeep : colour::kRedDeep, Shape::RoundedRect, 44);
  placedWide(card, Layout::box(40 - kWideLockedLeft, kWideBandTop, kWideCanvasWidth - 80, kWideBandHeight));
  constexpr float kWideRight = kWideCanvasWidth - 80 - 24;  // the card's inner right edge, wide
  constexpr float kWideExplanationLeft = 1120;
  Object& badge = shape(card, name + "Icono", Layout::box(40, 18, 96, 96), correct ? colour::kGreen : colour::kRed,
                        Shape::Circle);
  placedWide(badge, Layout::box(24, 24, 96, 96));
  shape(badge, name + "Simbolo", Layout::fill(18), colour::kText, correct ? Shape::Tick : Shape::Cross);
  placedWide(boldLabel(scene.fonts, card, name + "Titulo", Layout::box(160, 18, 800, 96),
                      say(correct ? TextId::Right : TextId::Wrong), 64, correct ? colour::kGreenLight : colour::kRedLight,
                      HAlign::Left),
            Layout::box(140, 24, 920, 96));
  placedWide(boldLabel(scene.fonts, card, name + "Resultado", Layout::box(40, 126, 920, 124),
                      say(TextId::RightAnswerWas, {{"answer", q.opciones[static_cast<std::size_t>(q.correcta)]}}), 44, colour::kText,
                      HAlign::Left),
            Layout::box(24, 132, kWideExplanationLeft - 60, 120));
  placedWide(label(card, name + "Explicacion", Layout::box(40, 264, 920, 148), q.explicacion, 32, colour::kMuted,
                  HAlign::Left),
            Layout::box(kWideExplanationLeft, 24, kWideRight - kWideExplanationLeft, 160));
  // "una estrella" kept on one line.
  Text& footer = placedWide(label(card, name + "Pie", Layout::box(40, 426, 480, kMinControlHeight),
                                  say(correct ? TextId::StarWon : TextId::StarLost), 32, colour::kMuted, HAlign::Left),
                            Layout::box(24, 256, kWideExplanationLeft - 60, 64));
  if (correct) result.rightFooter = footer;

  Object& next = button(scene.fonts, card, name + "BotonSiguiente", Layout::box(540, 426, 420, kMinControlHeight),
                        say(TextId::Next), Style::Primary, 42);
  placedWide(next, Layout::box(kWideRight - 420, kWideBandHeight - 16 - kMinControlHeight, 420, kMinControlHeight));
  withClick(scene, next);
  next.require<Button>().on(Binding::call(detail, "Siguiente"));
  result.nextCaptions.emplace_back(next.find(next.name() + "Texto")->require<Text>());

  // The answers seen through the screen: the right one green with a tick, the one chosen (when
  // known) red with a cross, the others dimmed. After the card, so that the result is read out
  // first.
  for (int k = 0; k < 4; ++k) {
    const std::string row = resultOptionName(name, k + 1);
    const Layout where = shifted(answerBox(k, false), 0, -kLockedTop);
    const Layout wideWhere = shifted(answerBox(k, true), -kWideLockedLeft, 0);
    if (k == q.correcta) {
      Object& right = placedWide(shape(s, row, where, Color::rgb(0x2FBF71, 0.38f), Shape::RoundedRect, 36), wideWhere);
      rowBadge(right, resultRightMarkName(name, k + 1), true);
      if (correct) scene.momento->rightRows[static_cast<std::size_t>(n - 1)] = right;
      continue;
    }
    Object& other = placedWide(shape(s, row, where, Color::rgb(0x050A18, 0.45f), Shape::RoundedRect, 36), wideWhere);
    if (correct) continue;
    const std::string chosenName = chosenOptionName(name, k + 1);
    Object& chosen = shape(other, chosenName, Layout::fill(), kChosenRow, Shape::RoundedRect, 36);
    chosenRow(scene.fonts, chosen, chosenName, k, q.opciones[static_cast<std::size_t>(k)]);
    rowBadge(chosen, chosenName + "Marca", false);
    chosen.setActive(false);
    scene.momento->chosenRows[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k)] = chosen;
    result.chosenMarks[static_cast<std::size_t>(k)] = chosen;
  }

  PantallasCorrectoIncorrectoScript& feedback = s.add<PantallasCorrectoIncorrectoScript>();
  feedback.Correcto = correct;
  feedback.InCorrecto = !correct;
  feedback.SonidoCorrecto = *scene.sonidoCorrecto;
  feedback.SonidoInCorrecto = *scene.sonidoIncorrecto;
  return s;
}

}  // namespace estrellas
