// The five tier panels: a 5x5 grid of question buttons with their marks, and per question its
// detail view with the answer controls, the two locked screens and the hint panel.
#include <memory>
#include <utility>

#include "engine/engine.h"
#include "hint/espera_de_pista.h"
#include "screens/question_layout.h"
#include "screens/scene_build.h"
#include "text/tier_texts.h"
#include "screens/scene_result.h"
#include "screens/scene_names.h"
#include "hint/dar_respuesta_por_ver_anuncio.h"
#include "progress/panel_preguntas_script.h"
#include "hint/pista_solucion_script.h"

namespace estrellas {

using namespace ui;

namespace {

constexpr float kSubtitleTop = 136;  // the line under a screen's title (layout units)
constexpr float kCell = 176;
constexpr float kGap = 22;
constexpr float kGridTop = 230;
// Upright on a tall phone each row of tiles grows by this share of the extra height; the gaps
// between the rows take the rest, down to the legend.
constexpr float kCellGrowth = 0.1f;
constexpr float kGridLeft = (kCanvasWidth - 5 * kCell - 4 * kGap) / 2;
// Wide: the grid takes the right of the frame, top to bottom, its tiles as wide as upright (room
// for three digits) and a little lower so that five rows fit; the heading, the legend and the
// help are on the left.
constexpr float kWideCellHeight = 160;
constexpr float kWideGap = 16;
constexpr float kWideGridTop = 18;
constexpr float kWideGridLeft = kWideCanvasWidth - 40 - 5 * kCell - 4 * kWideGap;
constexpr float kWideLegendTop = 330;
constexpr float kWideLegendShift = -20;

// The hint card and its parts, relative to the screen area (the icon and the title to the
// card). Upright the card takes the statement's place, as the result will, and its controls the
// bottom row, where the hint control was: the answers stay in view and, once the answer shows,
// can be pressed. Wide it takes the band below the question and the answers (where the hint
// control is, and the result will be).
constexpr float kHintCardTop = kQuestionCardTop;
const Place kHintCard{questionCardBox(), Layout::box(40, kWideBandTop, 1840, kWideBandHeight)};
const Place kHintIcon{Layout::box(330, 26, 80, 80), Layout::box(36, 24, 80, 80)};
const Place kHintTitle{Layout::box(420, 20, 260, 90), Layout::box(126, 18, 260, 90)};
const Place kHintText{Layout::box(80, kHintCardTop + 118, 920, 210), Layout::box(80, kWideBandTop + 100, 920, 200)};
const Place kHintWaitBar{Layout::box(120, kHintCardTop + 356, 840, 24), Layout::box(460, kWideBandTop + 52, 540, 24)};
const Place kHintAskButton{bottomRowBox(60, 664), Layout::box(1176, kWideBandTop + 20, 664, kMinControlHeight)};
const Place kHintCloseButton{bottomRowBox(744, 276), Layout::box(1564, kWideBandTop + 160, 276, kMinControlHeight)};
// Upright on the canvas, in the bottom row as well.
const Rect kHintFollowUpBox{140, kBottomRowTop, 800, kBottomRowHeight};
const Layout kWideHintFollowUp = Layout::box(1040, kWideBandTop + 90, 800, kMinControlHeight);
// The close control's fill: lighter than the card, so that it reads as a control beside the
// filled "Ver la respuesta".
constexpr Color kHintCloseFill = Color::rgb(0x35508A);


// A box given in a screen's content frame of that size, on the canvas: the frame is centred in
// the area below the stars bar whatever the canvas's shape.
Layout onCanvas(const Layout& box, Vec2 frame) { return inCentredFrame(box, frame, kScreenTop / 2); }

// The mark on a grid button: a tinted cover and a tick or a cross, so that right and wrong
// differ by shape as well as by colour.
Object& mark(Object& cell, const std::string& name, bool correct) {
  Object& m = shape(cell, name, Layout::fill(), correct ? Color::rgb(0x2FBF71, 0.30f) : Color::rgb(0xE5484D, 0.30f),
                    Shape::RoundedRect, 36);
  // A wrong answer's tile is striped as well, so the two marks differ across the whole tile.
  if (!correct) shape(m, name + "Rayas", Layout::fill(12), Color::rgb(0xE5484D, 0.45f), Shape::Hatch);
  // At the tile's bottom right, whatever its size.
  const Layout icon{{1, 1}, {1, 1}, {-78, -78}, {-12, -12}};
  const Layout symbol{{1, 1}, {1, 1}, {-70, -70}, {-20, -20}};
  shape(m, name + "Icono", icon, correct ? colour::kGreen : colour::kRed, Shape::Circle);
  shape(m, name + "Simbolo", symbol, colour::kText, correct ? Shape::Tick : Shape::Cross);
  m.setActive(false);
  return m;
}

// The hint panel. Its children by index: 0 the card (kept), 1 the right answer (shown on
// reveal), 2 the prompt and 3 the control that asks for the answer (both hidden on reveal),
// 4 the close control (hidden on reveal).
Object& hintPanel(SceneBuild& scene, Object& detail, int n, const Question& q) {
  // The shade reaches past the content frame to the canvas's edges, whatever its shape; the
  // parts keep their places in the same frame, centred in it.
  Object& hint = detail.addChild(pistaName(n), Layout::fill(-1000));
  hint.frame = kScreenFrame;
  hint.frame->tallInset = 1000;
  hint.add<Image>(Color::rgb(0x050A18, 0.88f));
  hint.setActive(false);

  // The card takes the presses on it, also once the shade lets them through after the reveal:
  // the question's own Pista control lies under it and can be neither pressed nor focused there.
  Object& card = placed(
      shape(hint, pistaTarjetaName(n), kHintCard.upright, colour::kCardRaised, Shape::RoundedRect, 44, true), kHintCard);
  placed(shape(card, pistaTarjetaName(n) + "Icono", kHintIcon.upright, colour::kGold, Shape::Star), kHintIcon);
  placed(boldLabel(scene.fonts, card, pistaTarjetaName(n) + "Titulo", kHintTitle.upright, say(TextId::Hint), 60, colour::kGold,
                   HAlign::Left),
         kHintTitle);

  Object& answer = placed(hint.addChild(pistaRespuestaName(n)), kHintText);
  label(answer, pistaRespuestaName(n) + "Intro", Layout::box(0, -6, 920, 64), say(TextId::HintAnswerIntro), kSmallestText,
        colour::kMuted);
  boldLabel(scene.fonts, answer, pistaRespuestaName(n) + "Texto", Layout::box(0, 56, 920, 144),
            q.opciones[static_cast<std::size_t>(q.correcta)], 60, colour::kGold);
  answer.setActive(false);

  placed(label(hint, pistaAvisoName(n), kHintText.upright,
               say(TextId::HintInvite), 42),
         kHintText);

  Object& ask = placed(
      button(scene.fonts, hint, pistaBotonVerName(n), kHintAskButton.upright, say(TextId::ShowAnswer), Style::Primary),
      kHintAskButton);
  withClick(scene, ask);
  ask.require<Button>().on(Binding::call(hint, "EmpezarEspera")).on(Binding::call(hint, "MuestraAnuncio"));

  Object& close = placed(
      button(scene.fonts, hint, pistaBotonCerrarName(n), kHintCloseButton.upright, say(TextId::Close), Style::Secondary),
      kHintCloseButton);
  close.require<Image>().setColor(kHintCloseFill);
  close.require<Button>().backControl = true;
  withClick(scene, close);
  close.require<Button>().on(Binding::setActive(hint, false));

  PistaSolucionScript& script = hint.add<PistaSolucionScript>();
  script.PanelPistaSolucion = hint;
  script.BotonCerrar = close;

  // After the parts the hint logic counts on: the bar that fills during the wait.
  Object& bar =
      placed(shape(hint, pistaName(n) + "Espera", kHintWaitBar.upright, colour::kCard, Shape::RoundedRect, 12), kHintWaitBar);
  Object& fill = shape(bar, pistaName(n) + "EsperaProgreso", frac(0, 0, 0, 1), colour::kGold, Shape::RoundedRect, 12);
  bar.setActive(false);
  EsperaDePista& wait = hint.add<EsperaDePista>();
  wait.seconds = PistaSolucionScript::kRevealDelay;
  wait.bar = bar;
  wait.fill = fill;
  wait.answer = answer;
  return hint;
}

// A question's detail view before its content: the screen the grid opens, in its place above the
// grid; its content is built when first needed (see buildTierPanels).
Object& detailShell(Object& panel, PanelPreguntasScript& panelScript, int inTier, int n) {
  Object& detail = screen(panel, detalladaName(n), Layout::fill(), false);
  detail.frame->tallInset = 0;  // upright the view shares out the whole height
  panelScript.PreguntaDetallada[static_cast<std::size_t>(inTier - 1)] = detail;
  return detail;
}

// What the views of a tier that are built so far share: Siguiente on a result goes on to another
// view of the same tier, closing its hint.
struct TierViews {
  std::array<Ref<Object>, kQuestionsPerTier> details;
  std::array<Ref<ResultadoDePregunta>, kQuestionsPerTier> results;
  std::array<Ref<Object>, kQuestionsPerTier> hints;
};

// A binding that runs before the last one a control has (its content was built after the control).
void bindBeforeLast(Object& control, Binding binding) {
  std::vector<Binding>& bindings = control.require<Button>().bindings;
  std::swap(binding, bindings.back());
  bindings.push_back(std::move(binding));
}

// The content of question n's detail view: the answer controls, the two locked screens and the
// hint panel, wired to what was built with the scene (the grid button, the hint's follow-up
// control, the quiz) and to the views of its tier built before it.
void questionDetail(SceneBuild& scene, Object& detail, Object& cell, TierViews& tierViews, std::size_t tier, int n,
                    const Question& q) {
  const auto i = static_cast<std::size_t>(n - 1);
  const int inTier = n - firstQuestionOf(static_cast<int>(tier)) + 1;
  const auto k0 = static_cast<std::size_t>(inTier - 1);
  GameManager& game = scene.game;
  Object& panel = *detail.parent();

  Object& back = backButton(scene.fonts, detail, "BotonVolver" + detalladaName(n));
  withClick(scene, back);
  boldLabel(scene.fonts, detail, detalladaName(n) + "Titulo", kTitleArea,
            say(TextId::QuestionTitle, {{"n", n}}), kTitleSize, colour::kGold);
  // Upright below the back control, across the width; wide beside it.
  placedWide(label(detail, detalladaName(n) + "Tier", Layout::box(40, 166, 1000, 62),
                   say(TextId::QuestionPlace, {{"tier", tierTitle(tier)}, {"n", inTier}, {"total", kQuestionsPerTier}}),
                   kSmallestText, colour::kMuted),
             Layout::box(290, 130, 680, 62));

  Object& card = shape(detail, detalladaName(n) + "Enunciado", questionCardBox(), colour::kCard, Shape::RoundedRect, 44);
  placedWide(card, Layout::box(40, kWideQuestionCardTop, kWideQuestionCardWidth, kWideQuestionCardHeight));
  placedWide(label(card, detalladaName(n) + "EnunciadoTexto", Layout::fill(44), q.pregunta, 56), Layout::fill(24));

  ResultadoDePregunta& result = detail.add<ResultadoDePregunta>();
  result.question = n;
  result.hintFollowUp = *scene.recuperarMonedas;
  result.tierPanel = panel;
  result.quiz = scene.gameObject;
  std::array<Object*, 4> answers{};
  for (int k = 0; k < 4; ++k) {
    Object& answer =
        placedWide(button(scene.fonts, detail, respuestaName(n, k + 1), answerBox(k, false), "", Style::Secondary),
                  answerBox(k, true));
    answerFace(scene.fonts, answer, respuestaName(n, k + 1), k, q.opciones[static_cast<std::size_t>(k)]);
    answers[static_cast<std::size_t>(k)] = &answer;
    answer.require<Button>().choiceKey = k + 1;
  }

  Object& ask = button(scene.fonts, detail, botonPistaName(n), bottomRowBox(290, 500), say(TextId::Hint), Style::Quiet, 50);
  placedWide(ask, Layout::box(40 + (kWideQuestionCardWidth - 420) / 2, kWideBandTop + 20, 420, kMinControlHeight));
  withClick(scene, ask);

  // The locked screens show what the grid's marks show (both are set together by the quiz).
  Object& right = resultScreen(scene, detail, n, q, true, result);
  Object& wrong = resultScreen(scene, detail, n, q, false, result);
  right.setActive(game.PreguntaPalomaCorrecto[i]->activeSelf());
  wrong.setActive(game.PreguntaPalomaIncorrecto[i]->activeSelf());
  game.PantallaBloqueadaCorrecto[i] = right;
  game.PantallaBloqueadaIncorrecto[i] = wrong;

  // The hint panel comes last so that it covers everything while it is open.
  Object& hint = hintPanel(scene, detail, n, q);
  ask.require<Button>().on(Binding::setActive(hint, true));

  // An answer remembers the option chosen and puts the hint away (it would cover the result),
  // then is recorded.
  for (int k = 0; k < 4; ++k) {
    const bool isRight = k == q.correcta;
    answers[static_cast<std::size_t>(k)]->require<Button>()
        .on(Binding::call(detail, "Elegir", std::to_string(k + 1)))
        .on(Binding::setActive(hint, false))
        .on(Binding::setActive(*scene.recuperarMonedas, false))
        .on(Binding::call(scene.gameObject, "Respuesta", std::to_string(n) + (isRight ? "co" : "in")))
        .on(Binding::call(*scene.momentLayer, "Animar", std::to_string(n) + ":" + std::to_string(k + 1)));
  }

  back.require<Button>()
      .on(Binding::setActive(detail, false))
      .on(Binding::setActive(hint, false))
      .on(Binding::setActive(*scene.recuperarMonedas, false));

  // Opening the view from the grid also closes any hint left open in it; the follow-up control
  // puts this hint away too.
  bindBeforeLast(cell, Binding::setActive(hint, false));
  bindBeforeLast(*scene.recuperarMonedas, Binding::setActive(hint, false));
  scene.hints.PanelPistaSolucion[i] = hint;

  tierViews.results[k0] = result;
  tierViews.hints[k0] = hint;
  result.tierDetails = tierViews.details;
  result.tierHints = tierViews.hints;
  for (std::size_t k = 0; k < kQuestionsPerTier; ++k)
    if (ResultadoDePregunta* other = tierViews.results[k].get()) other->tierHints[k0] = hint;

  // Its bold labels get the bold face now, as those built with the scene got it when it started.
  for (const Ref<Text>& t : scene.fonts.bold) t->setFont(std::string(kBoldFace));
  scene.fonts.bold.clear();
}

}  // namespace

void buildTierPanels(SceneBuild& scene, const std::vector<Question>& questions) {
  GameManager& game = scene.game;
  scene.root.engine().setLaterKeys(&questionOfViewPart);
  scene.hints.PanelPistaSolucion.resize(static_cast<std::size_t>(kQuestionCount));  // set as the views are built
  for (std::size_t t = 0; t < kTiers.size(); ++t) {
    Object& panel = *scene.tierPanels[t];
    game.Dificultad[t] = panel;
    PanelPreguntasScript& panelScript = panel.add<PanelPreguntasScript>();

    Object& back = backButton(scene.fonts, panel, "BotonVolver" + std::string(kTiers[t].panel));
    withClick(scene, back);
    back.require<Button>()
        .on(Binding::call(panel, "DesactivarPreguntas"))
        .on(Binding::setActive(panel, false))
        .on(Binding::setActive(*scene.selector, true))
        .on(Binding::setActive(*scene.recuperarMonedas, false));
    boldLabel(scene.fonts, panel, std::string(kTiers[t].panel) + "Titulo", kTitleArea,
              std::string(tierTitle(t)), kTitleSize, colour::kGold);
    label(panel, std::string(kTiers[t].panel) + "Rango", Layout::box(180, kSubtitleTop - 2, 720, 64),
          tierRange(static_cast<int>(t)), kSmallestText, colour::kMuted);

    std::array<Object*, kQuestionsPerTier> cells{};
    for (int k = 0; k < kQuestionsPerTier; ++k) {
      const int n = firstQuestionOf(static_cast<int>(t)) + k;
      const auto i = static_cast<std::size_t>(n - 1);
      const float x = kGridLeft + static_cast<float>(k % 5) * (kCell + kGap);
      const float y = kGridTop + static_cast<float>(k / 5) * (kCell + kGap);
      const float wx = kWideGridLeft + static_cast<float>(k % 5) * (kCell + kWideGap);
      const float wy = kWideGridTop + static_cast<float>(k / 5) * (kWideCellHeight + kWideGap);
      Object& cell = button(scene.fonts, panel, preguntaName(n),
                            spreadRow(Layout::box(x, y, kCell, kCell), static_cast<std::size_t>(k / 5), 5, kCellGrowth), "",
                            Style::Secondary);
      placedWide(cell, Layout::box(wx, wy, kCell, kWideCellHeight));
      cells[static_cast<std::size_t>(k)] = &cell;
      game.PreguntaPalomaCorrecto[i] = mark(cell, palomaCorrectoName(n), true);
      game.PreguntaPalomaIncorrecto[i] = mark(cell, palomaIncorrectoName(n), false);
      boldLabel(scene.fonts, cell, preguntaName(n) + "Numero", Layout::row(14, 110), std::to_string(n), 60);
      withClick(scene, cell);
    }

    // Legend: what the marks mean; wide, the same row on the left of the grid.
    const float legendTop = kGridTop + 5 * kCell + 4 * kGap + 50;
    // Upright, on a tall phone, the legend and the help keep their distance to the bottom.
    const auto legend = [&](Object& part) {
      placedWide(part, shifted(part.layout, kWideLegendShift, kWideLegendTop - legendTop));
      part.layout = movedDown(part.layout, 1);
    };
    legend(shape(panel, "LeyendaCorrecta", Layout::box(150, legendTop, 70, 70), colour::kGreen, Shape::Tick));
    legend(label(panel, "LeyendaCorrectaTexto", Layout::box(235, legendTop, 260, 70), say(TextId::LegendRight), 40, colour::kMuted,
                 HAlign::Left)
               .object());
    legend(shape(panel, "LeyendaIncorrecta", Layout::box(560, legendTop, 70, 70), colour::kRed, Shape::Cross));
    legend(label(panel, "LeyendaIncorrectaTexto", Layout::box(645, legendTop, 300, 70), say(TextId::LegendWrong), 40,
                 colour::kMuted, HAlign::Left)
               .object());
    placedWide(label(panel, "Ayuda", movedDown(Layout::box(40, legendTop + 100, 1000, 190), 1),
                    say(TextId::GridHelp), kSmallestText, colour::kMuted),
              Layout::box(150, kWideLegendTop + 130, 780, 220));

    // The detail views sit above the grid, each built when first needed: opened, looked up by
    // name, or in the frames after the first (the first frame does not show them).
    auto tierViews = std::make_shared<TierViews>();
    for (int k = 0; k < kQuestionsPerTier; ++k) {
      const int n = firstQuestionOf(static_cast<int>(t)) + k;
      Object& detail = detailShell(panel, panelScript, k + 1, n);
      tierViews->details[static_cast<std::size_t>(k)] = detail;
      Object& cell = *cells[static_cast<std::size_t>(k)];
      cell.require<Button>().on(Binding::setActive(detail, true));
      const Question* q = &questions[static_cast<std::size_t>(n - 1)];
      detail.engine().buildLater(detail, n, [shared = scene.shared_from_this(), tierViews, &cell, t, n, q](Object& view) {
        questionDetail(*shared, view, cell, *tierViews, t, n, *q);
      });
    }
  }
}

void buildHintFollowUp(SceneBuild& scene) {
  // Shown when a hint has revealed the answer, where the hint's own control was: it puts the
  // hint away so that the question is in view again.
  Object& follow = *scene.recuperarMonedas;
  follow.layout = {{0.5f, 1}, {0.5f, 1}, {kHintFollowUpBox.x - kCanvasWidth / 2, kHintFollowUpBox.y - kScreenHeight},
                   {kHintFollowUpBox.x + kHintFollowUpBox.w - kCanvasWidth / 2, kHintFollowUpBox.y + kHintFollowUpBox.h - kScreenHeight}};
  follow.wideLayout = onCanvas(kWideHintFollowUp, kScreenFrame.wide);
  follow.add<Image>(colour::kGold, Shape::RoundedRect, 36.0f);
  Button& b = follow.add<Button>();
  b.backControl = true;
  b.takesFocus = true;  // the keyboard goes on from the revealed answer to what puts it away
  withClick(scene, follow);
  boldLabel(scene.fonts, follow, std::string(kBotonRecuperarMonedas) + "Texto", Layout::fill(16), say(TextId::Understood), 52,
            colour::kInk);
  // Each question's view adds the closing of its hint before the last binding when it is built.
  b.on(Binding::setActive(follow, false));
  follow.setActive(false);
  scene.hints.BotonRecuperarMonedas = follow;
}

}  // namespace estrellas
