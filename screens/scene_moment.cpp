// The answer moment's layer over the whole scene: the stars that fly and burst, and the
// Animators that move the answer row and the counters (see results/momento_de_respuesta.h).
#include <cmath>

#include "results/fin_del_juego.h"
#include "results/momento_de_respuesta.h"
#include "screens/scene_build.h"

namespace estrellas {

using namespace ui;

namespace {

constexpr float kPi = 3.14159265358979f;

// Timings in seconds: the star leaves the row just after the answer and lands on its counter,
// which then rolls on and pops; all is over by kMomentSeconds.
constexpr float kFlyDelay = 0.08f;
constexpr float kFlySeconds = 0.42f;
constexpr float kLandsAt = kFlyDelay + kFlySeconds;
constexpr float kCountSeconds = 0.2f;
constexpr float kBurstSeconds = 0.5f;
constexpr int kBurstStars = 8;

AnimationClip clipFor(const char* trigger, float duration, float delay = 0) {
  AnimationClip c;
  c.parameter = trigger;
  c.duration = duration;
  c.delay = delay;
  return c;
}

Animator& animate(Object& o) {
  Animator& a = o.add<Animator>();
  return a;
}

// The star that flies from the row to the counter's own star. The stars that move keep their
// size, so that each is drawn from one cached mask wherever it is.
Ref<Animator> flyingStar(Object& layer, const std::string& name, const char* trigger, Shape form, Color tint,
                         Object& counterIcon) {
  Object& star = shape(layer, name, Layout::box(0, 0, 110, 110), tint, form);
  Animator& a = animate(star);
  a.hiddenWhenIdle = true;
  a.pathTo = counterIcon;
  AnimationClip fly = clipFor(trigger, kFlySeconds, kFlyDelay);
  fly.followsPath = true;
  fly.arc = 220;
  fly.ease = Ease::InOutCubic;
  a.clips = {fly};
  return a;
}

// The counter's number rolls on and its star pops when the flying star lands.
void counterMoves(Object& number, Object& icon, const char* trigger, MomentoDeRespuesta::Moves& moves) {
  Animator& roll = animate(number);
  AnimationClip count = clipFor(trigger, kCountSeconds, kLandsAt - 0.02f);
  count.rollsText = true;
  count.ease = Ease::OutCubic;
  roll.clips = {count};
  Animator& pop = animate(icon);
  AnimationClip grow = clipFor(trigger, kCountSeconds, kLandsAt - 0.02f);
  grow.scaleTo = {1.4f, 1.4f};
  grow.pingPong = true;
  pop.clips = {grow};
  moves.others.emplace_back(roll);
  moves.others.emplace_back(pop);
}

}  // namespace

void buildAnswerMoment(SceneBuild& scene) {
  Object& layer = *scene.momentLayer;
  MomentoDeRespuesta& moment = *scene.momento;

  FinDelJuego& end = layer.add<FinDelJuego>();
  end.panel = *scene.juegoCompletado;
  end.party = *scene.juegoCompletadoParty;

  // The row: a right one pops, a wrong one shakes.
  Animator& row = animate(layer.addChild("MomentoFila"));
  AnimationClip pop = clipFor(MomentoDeRespuesta::kRight, 0.3f);
  pop.scaleTo = {1.06f, 1.12f};
  pop.pingPong = true;
  pop.ease = Ease::OutCubic;
  AnimationClip shake = clipFor(MomentoDeRespuesta::kWrong, 0.42f);
  shake.offsetTo = {28, 0};
  shake.shakes = 3;
  row.clips = {pop, shake};
  moment.row = row;

  Object& wonIcon = *scene.bar->find("IconoGanadas");
  Object& lostIcon = *scene.bar->find("IconoPerdidas");
  moment.right.fromRow.push_back(flyingStar(layer, "MomentoEstrellaGanada", MomentoDeRespuesta::kRight, Shape::Star,
                                            colour::kGold, wonIcon));
  moment.wrong.fromRow.push_back(flyingStar(layer, "MomentoEstrellaPerdida", MomentoDeRespuesta::kWrong,
                                            Shape::CrossedStar, colour::kRed, lostIcon));
  counterMoves(scene.game.EstrellasGanadasText->object(), wonIcon, MomentoDeRespuesta::kRight, moment.right);
  counterMoves(scene.game.EstrellasPerdidasText->object(), lostIcon, MomentoDeRespuesta::kWrong, moment.wrong);

  // The burst: small stars thrown out from the right row, round an ellipse as wide as the row.
  for (int i = 0; i < kBurstStars; ++i) {
    const float angle = 2 * kPi * (static_cast<float>(i) + 0.5f) / kBurstStars;
    const float size = i % 2 == 0 ? 80.0f : 60.0f;
    Object& sparkle = shape(layer, "MomentoDestello" + std::to_string(i + 1), Layout::box(0, 0, size, size),
                            i % 2 == 0 ? colour::kGold : colour::kGreenLight, Shape::Star);
    Animator& a = animate(sparkle);
    a.hiddenWhenIdle = true;
    AnimationClip out = clipFor(MomentoDeRespuesta::kRight, kBurstSeconds);
    out.followsPath = true;
    out.ease = Ease::OutCubic;
    out.offsetTo = {600 * std::cos(angle), 190 * std::sin(angle)};
    // Seen whole while it flies out, then fading.
    AnimationClip fade = clipFor(MomentoDeRespuesta::kRight, kBurstSeconds / 2, kBurstSeconds / 2);
    fade.opacityTo = 0;
    a.clips = {out, fade};
    moment.right.fromRow.emplace_back(a);
  }
}

}  // namespace estrellas
