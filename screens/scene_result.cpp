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
// The option chosen, on the wrong-answer screen, and the right option: opaque rows with their
// text in the usual light colour, so that they read as well as the others (at least 4.5:1).
constexpr Color kChosenRow = Color::rgb(0x8C2F3C);
constexpr Color kRightRow = Color::rgb(0x18603F);
// The other options, dimmed and still readable.
constexpr Color kDimmedRow = Color::rgb(0x050A18, 0.35f);
// Where the locked screen starts upright: just above the statement's card, below the back control.
constexpr float kLockedTop = kQuestionCardTop - 14;

// A round badge with a tick or a cross on an answer row: upright at its right end; wide over its
// letter, where the column is narrower than the upright one. The tick is light on green; the
// cross, on a red row, red on a light disc.
void rowBadge(Object& row, const std::string& name, bool tick) {
  Object& badge = shape(row, name, middleOfRow(kAnswerWidth - kMarkSize - 22, kMarkSize, kMarkSize),
                        tick ? colour::kGreen : colour::kText, Shape::Circle);
  placedWide(badge, middleOfRow(26, kMarkSize, kMarkSize));
  shape(badge, name + "Simbolo", Layout::fill(16), tick ? colour::kText : colour::kDanger,
        tick ? Shape::Tick : Shape::Cross);
}

// An option drawn again over its opaque row: its letter (upright; wide the badge takes its
// place) and its text, not read out again (the result says what matters: the right answer).
void redrawnRow(Fonts& fonts, Object& row, const std::string& name, int k, const std::string& text) {
  const AnswerFace face = answerFace(fonts, row, name, k, text);
  placedWide(face.letter, middleOfRow(26, kMarkSize, kMarkSize));
  face.letterText.spoken = false;
  face.text.spoken = false;
}

}  // namespace

AnswerFace answerFace(Fonts& fonts, Object& row, const std::string& name, int k, const std::string& text) {
  Object& letter = shape(row, name + "Letra", middleOfRow(24, kLetterSize, kLetterSize), colour::kGold, Shape::Circle);
  Text& letterText = boldLabel(fonts, letter, name + "LetraTexto", Layout::fill(), kLetters[k], 46, colour::kInk);
  constexpr float kAnswerTextLeft = 136;  // layout units, right of the letter
  Text& label = ui::label(row, name + "Texto", {{0, 0}, {0, 1}, {kAnswerTextLeft, 2}, {kAnswerTextLeft + 700, -2}}, text, 46, colour::kText,
                          HAlign::Left);
  return {letter, letterText, label};
}

Object& resultScreen(SceneBuild& scene, Object& detail, int n, const Question& q, bool correct,
                     ResultadoDePregunta& result) {
  const std::string name = correct ? bloqueadaCorrectoName(n) : bloqueadaIncorrectoName(n);
  // Upright from the statement's card down to the bottom; its parts are given in the view's frame.
  Object& s = detail.addChild(name, between(0, kCanvasWidth, {kLockedTop}, {kScreenHeight, 1}));
  const auto inScreen = [](const Layout& l) { return inPartFrom(l, kLockedTop); };
  // Wide: everything right of the back control, the answers and the band below them.
  s.wideLayout = Layout::box(kWideLockedLeft, 0, kWideCanvasWidth - kWideLockedLeft, kWideScreenHeight);
  s.add<Image>(colour::kClear);  // invisible, but it catches the touches
  s.setActive(false);

  // The result card in the statement's place (wide, the left column: the statement's place and
  // the band below it): the title, the right answer and the explanation, which takes the rest of
  // the card, so that a long one keeps its size with large text. The footer and Siguiente sit in
  // the bottom row upright, where the hint control was; wide the footer ends the card and
  // Siguiente sits below the answers.
  constexpr float kWideCardHeight = kWideBandTop + kWideBandHeight - kWideQuestionCardTop;
  // Upright the screen is opaque: the statement stays in view above the result, in a shorter card,
  // and the answers, no longer controls, in lower rows, which leaves the result its room.
  placedWide(shape(s, name + "Fondo", Layout::fill(), colour::kBackground), Layout::box(0, 0, 0, 0));
  Object& statement = placedWide(shape(s, name + "Enunciado", inScreen(resultStatementBox()), colour::kCard, Shape::RoundedRect, 44),
                                 Layout::box(40 - kWideLockedLeft, kWideQuestionCardTop, kWideQuestionCardWidth, kWideQuestionCardHeight));
  label(statement, name + "EnunciadoTexto", Layout::fill(14), q.pregunta, 42).announced = false;
  Object& card = shape(s, name + "Tarjeta", inScreen(resultCardBox()), correct ? colour::kGreenDeep : colour::kRedDeep,
                       Shape::RoundedRect, 44);
  placedWide(card, Layout::box(40 - kWideLockedLeft, kWideQuestionCardTop, kWideQuestionCardWidth, kWideCardHeight));
  Object& badge = shape(card, name + "Icono", Layout::box(40, 16, 90, 90), correct ? colour::kGreen : colour::kRed,
                        Shape::Circle);
  placedWide(badge, Layout::box(24, 20, 90, 90));
  shape(badge, name + "Simbolo", Layout::fill(17), colour::kText, correct ? Shape::Tick : Shape::Cross);
  placedWide(boldLabel(scene.fonts, card, name + "Titulo", Layout::box(156, 10, 800, 100),
                      say(correct ? TextId::Right : TextId::Wrong), 64, correct ? colour::kGreenLight : colour::kRedLight,
                      HAlign::Left),
            Layout::box(136, 14, 800, 100));
  placedWide(boldLabel(scene.fonts, card, name + "Resultado", Layout::box(40, 114, 920, 132),
                      say(TextId::RightAnswerWas, {{"answer", q.opciones[static_cast<std::size_t>(q.correcta)]}}), 42, colour::kText,
                      HAlign::Left),
            Layout::box(24, 118, 912, 130));
  Text& explanation = placedWide(label(card, name + "Explicacion", {{0, 0}, {0, 1}, {40, 254}, {960, -14}}, q.explicacion,
                                       kSmallestText, colour::kMuted, HAlign::Left),
                                 Layout::box(24, 256, 912, kWideCardHeight - 256 - 104));
  explanation.vAlign = VAlign::Top;
  // "una estrella" kept on one line.
  Text& footer = placedWide(label(s, name + "Pie", inScreen(bottomRowBox(60, 440)), say(correct ? TextId::StarWon : TextId::StarLost),
                                  kSmallestText, colour::kMuted, HAlign::Left),
                            Layout::box(40 - kWideLockedLeft + 24, kWideQuestionCardTop + kWideCardHeight - 96, 912, 80));
  if (correct) result.rightFooter = footer;

  Object& next = button(scene.fonts, s, name + "BotonSiguiente", inScreen(bottomRowBox(520, 500)), say(TextId::Next),
                        Style::Primary, 46);
  placedWide(next, Layout::box(kWideAnswerLeft - kWideLockedLeft + (kWideAnswerWidth - 500) / 2, 700, 500, kMinControlHeight + 20));
  withClick(scene, next);
  next.require<Button>().on(Binding::call(detail, "Siguiente"));
  result.nextCaptions.emplace_back(next.find(next.name() + "Texto")->require<Text>());

  // The answers seen through the screen: the right one green with a tick, the one chosen (when
  // known) red with a cross, the others dimmed. After the card, so that the result is read out
  // first.
  for (int k = 0; k < 4; ++k) {
    const std::string row = resultOptionName(name, k + 1);
    const Layout where = inScreen(resultRowBox(k));
    const Layout wideWhere = shifted(answerBox(k, true), -kWideLockedLeft, 0);
    if (k == q.correcta) {
      Object& right = placedWide(shape(s, row, where, kRightRow, Shape::RoundedRect, 36), wideWhere);
      redrawnRow(scene.fonts, right, row, k, q.opciones[static_cast<std::size_t>(k)]);
      rowBadge(right, resultRightMarkName(name, k + 1), true);
      if (correct) scene.momento->rightRows[static_cast<std::size_t>(n - 1)] = right;
      continue;
    }
    // The option drawn again, dimmed.
    Object& other = placedWide(shape(s, row, where, colour::kClear, Shape::RoundedRect, 36), wideWhere);
    Object& again = shape(other, row + "Fila", {{0, 0}, {1, 1}, {0, 0}, {0, 0}}, colour::kCardRaised, Shape::RoundedRect, 36);
    redrawnRow(scene.fonts, again, row, k, q.opciones[static_cast<std::size_t>(k)]);
    shape(other, row + "Atenuada", Layout::fill(), kDimmedRow, Shape::RoundedRect, 36);
    if (correct) continue;
    const std::string chosenName = chosenOptionName(name, k + 1);
    Object& chosen = shape(other, chosenName, Layout::fill(), kChosenRow, Shape::RoundedRect, 36);
    redrawnRow(scene.fonts, chosen, chosenName, k, q.opciones[static_cast<std::size_t>(k)]);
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
