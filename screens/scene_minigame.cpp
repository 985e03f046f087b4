// The minigame canvas: the grub drawn from shapes, its animations, the tap counter, the back
// control and the close control that appears once the grub has exploded.
#include <algorithm>

#include "progress/estrellas_que_vuelven.h"
#include "ui/pantalla.h"
#include "screens/scene_build.h"
#include "screens/scene_names.h"
#include "text/catalogue.h"
#include "ui/show_while_animator_bool.h"
#include "minigame/mini_juego_script.h"
#include "engine/animator.h"
#include "engine/audio_source.h"

namespace estrellas {

using namespace ui;

namespace {

constexpr float kGrubWidth = 800;
constexpr float kGrubHeight = 480;

// A part of the grub as a circle of diameter d centred at (cx, cy) in grub units (the grub is
// drawn on an 800 x 480 grid); laid out in fractions so that it follows the grub's animated
// scale and the grub's box may have any size of the same proportions.
Object& blob(Object& grub, const std::string& name, float cx, float cy, float d, Color c) {
  return shape(grub, name,
               frac((cx - d / 2) / kGrubWidth, (cy - d / 2) / kGrubHeight, (cx + d / 2) / kGrubWidth,
                    (cy + d / 2) / kGrubHeight),
               c, Shape::Circle);
}

Object& bar(Object& grub, const std::string& name, float x, float y, float w, float h, Color c) {
  return shape(grub, name, frac(x / kGrubWidth, y / kGrubHeight, (x + w) / kGrubWidth, (y + h) / kGrubHeight), c,
               Shape::RoundedRect, std::min(w, h) / 2);
}

void drawGrub(Object& grub) {
  bar(grub, "SombraSuelo", 70, 400, 660, 50, Color::rgb(0x000000, 0.25f));
  const Color light = Color::rgb(0xA6E05A), dark = Color::rgb(0x84C23C);
  blob(grub, "Cola", 120, 320, 150, dark);
  blob(grub, "Cuerpo1", 225, 305, 190, light);
  blob(grub, "Cuerpo2", 345, 292, 215, dark);
  blob(grub, "Cuerpo3", 470, 282, 230, light);
  bar(grub, "AntenaIzquierda", 590, 60, 14, 80, Color::rgb(0x5E8F2A));
  bar(grub, "AntenaDerecha", 680, 55, 14, 80, Color::rgb(0x5E8F2A));
  blob(grub, "PuntaIzquierda", 597, 60, 40, colour::kGold);
  blob(grub, "PuntaDerecha", 687, 55, 40, colour::kGold);
  blob(grub, "Cabeza", 630, 230, 280, Color::rgb(0xB5EA6A));
  blob(grub, "OjoIzquierdo", 590, 195, 78, colour::kText);
  blob(grub, "OjoDerecho", 680, 190, 78, colour::kText);
  blob(grub, "PupilaIzquierda", 600, 202, 36, colour::kInk);
  blob(grub, "PupilaDerecha", 690, 197, 36, colour::kInk);
  blob(grub, "MejillaIzquierda", 560, 275, 44, Color::rgb(0xFF8FA3, 0.7f));
  blob(grub, "MejillaDerecha", 712, 268, 44, Color::rgb(0xFF8FA3, 0.7f));
  bar(grub, "Boca", 612, 282, 70, 20, Color::rgb(0x3A2A1E));
}

// The minigame's content keeps one size below the bar, 1080 x 1750 upright and 1920 x 910 wide,
// centred in the canvas as a screen's frame would place it. The canvas has no frame, though: its
// children are anchored to its centre instead, so that the meadow can reach the canvas's edges
// and the shade can stay on the bar's control whatever the canvas's shape.
constexpr Vec2 kContent{kCanvasWidth, kCanvasHeight - kBarHeight};
constexpr Vec2 kWideContent{kWideCanvasWidth, kWideCanvasHeight - kBarHeight};

// Places a child of the canvas: its boxes upright and wide, in the content's coordinates. Upright
// on a canvas taller than the content the box moves down by `share` of what it has more: 0 keeps
// it at the top (the header, where the other screens have theirs), 0.5 in the middle.
Object& onCanvas(Object& o, const Layout& upright, const Layout& wide, float share = 0.5f) {
  Layout tall = inCentredFrame(upright, kContent);
  tall.anchorMin.y = tall.anchorMax.y = share;
  tall.offsetMin.y += (0.5f - share) * kContent.y;
  tall.offsetMax.y += (0.5f - share) * kContent.y;
  return placed(o, {tall, inCentredFrame(wide, kWideContent)});
}
Object& onCanvas(Object& o, const Rect& upright, const Rect& wide, float share = 0.5f) {
  return onCanvas(o, boxAt(upright), boxAt(wide), share);
}
// Upright on a tall phone: the header stays at the top, the words under it take a quarter of the
// extra height, the grub and the meadow stay in the middle.
constexpr float kHeaderShare = 0;
constexpr float kWordsShare = 0.25f;
// The header's box moved down to where the other screens have theirs: their frames start
// kScreenTop down the canvas, the minigame's content at the bar's bottom edge.
Layout inHeader(Layout box) {
  box.offsetMin.y += kScreenTop - kBarHeight;
  box.offsetMax.y += kScreenTop - kBarHeight;
  return box;
}

// Upright the instructions and the grub stand one above the other; wide the instructions (and,
// once the grub has burst, the message and the close control) take the left half and the grub
// the right half, lying on the meadow along the bottom.
constexpr Rect kInstructions{0, 160, kCanvasWidth, 540};
constexpr Rect kWideInstructions{40, 160, 900, 540};
constexpr Rect kGrub{90, 700, 900, 540};
constexpr Rect kWideGrub{980, 290, 900, 540};
constexpr Rect kBurst{190, 650, 700, 600};
// Wide, the burst and its ¡PUM! end above the meadow, clear of its flowers.
constexpr Rect kWideBurst{1180, 150, 500, 440};
constexpr Rect kDone{0, 220, kCanvasWidth, 340};
constexpr Rect kWideDone{40, 170, 900, 420};
constexpr Rect kClose{160, 1400, 760, 160};
constexpr Rect kWideClose{70, 660, 840, 160};
// The meadow's top edge; it reaches down to the canvas's bottom and across its whole width.
constexpr float kMeadowTop = 1100;
constexpr float kWideMeadowTop = 680;

// The meadow the grub lies on, with a few flowers spread across its width.
void drawMeadow(Object& canvas) {
  const auto meadowFrom = [](Vec2 content, float top) {
    return Layout{{0, 0.5f}, {1, 1}, {0, top - content.y / 2}, {0, 0}};
  };
  Object& meadow = shape(canvas, "Prado", meadowFrom(kContent, kMeadowTop), Color::rgb(0x123A33));
  meadow.wideLayout = meadowFrom(kWideContent, kWideMeadowTop);
  // x across the upright meadow's 1080 units; y down from its top (wide, in its lower strip).
  const struct {
    float x, y, d;
    unsigned colour;
  } flowers[] = {{90, 170, 70, 0xF6C445}, {260, 330, 54, 0xFF8FA3}, {470, 120, 46, 0xF4F1E8}, {700, 260, 66, 0xF6C445},
                 {960, 140, 56, 0xFF8FA3}, {880, 440, 48, 0xF4F1E8}, {140, 500, 50, 0xF4F1E8}, {560, 500, 60, 0xFF8FA3}};
  const auto at = [](float fx, float y, float d) { return Layout{{fx, 0}, {fx, 0}, {-d / 2, y - d / 2}, {d / 2, y + d / 2}}; };
  for (const auto& f : flowers) {
    const float fx = f.x / kCanvasWidth;
    const float wideY = 40 + f.y * 0.28f;
    Object& flower = shape(meadow, "Flor", at(fx, f.y, f.d), Color::rgb(f.colour), Shape::Circle);
    flower.wideLayout = at(fx, wideY, f.d);
    Object& centre = shape(meadow, "CentroFlor", at(fx, f.y, f.d / 3), Color::rgb(0xE0A526), Shape::Circle);
    centre.wideLayout = at(fx, wideY, f.d / 3);
  }
}

// The stars bar's own control (Recuperar) would start the minigame again from inside it: a
// shade over it, drawn by the minigame, keeps it out of reach while the minigame is open. The
// bar's frame is centred across the canvas like the minigame's content, and the canvas starts
// at the bar's bottom edge.
void coverBarControls(Object& canvas) {
  const auto over = [](Vec2 content, const Rect& r) {
    const float x = r.x - content.x / 2;
    const float y = r.y - kBarHeight;
    return Layout{{0.5f, 0}, {0.5f, 0}, {x, y}, {x + r.w, y + r.h}};
  };
  Object& shade = shape(canvas, "BarraBloqueada", over(kContent, kRecuperarBox), Color::rgb(0x0B1530, 0.7f),
                        Shape::RoundedRect, 36, true);
  shade.wideLayout = over(kWideContent, kWideRecuperarBox);
}

}  // namespace

void buildMinigame(SceneBuild& scene) {
  // Below the stars bar, which stays in view (its copy on top; the real one is covered).
  Object& canvas = *scene.miniJuego;
  canvas.layout = Layout{{0, 0}, {1, 1}, {0, kBarHeight}, {0, 0}};
  canvas.add<Image>(Color::rgb(0x0C2A26));
  canvas.add<Pantalla>();
  canvas.setActive(false);
  scene.game.CanvasMiniJuego = canvas;

  drawMeadow(canvas);
  Object& back = backButton(scene.fonts, canvas, "BotonVolverMiniJuego");
  onCanvas(back, inHeader(back.layout), inHeader(back.layout), kHeaderShare);
  onCanvas(boldLabel(scene.fonts, canvas, "TituloMiniJuego", {}, say(TextId::MinigameTitle), kTitleSize, colour::kGold).object(),
           inHeader(kTitleArea), inHeader(kTitleArea), kHeaderShare);
  Object& instructions = onCanvas(canvas.addChild("InstruccionesMiniJuego"), kInstructions, kWideInstructions, kWordsShare);
  Text& instructionsText = label(instructions, "InstruccionesTexto", {},
                                 say(TextId::MinigameInvite, {{"taps", MiniJuegoScript::kTapsPerGame}}), 44);
  placed(instructionsText.object(), {60, 0, 960, 210}, {0, 0, kWideInstructions.w, 210});
  Text& remaining = label(instructions, "TextoToquesQueFaltan", {}, say(TextId::TapsLeft), kSmallestText, colour::kMuted);
  placed(remaining.object(), {0, 215, kCanvasWidth, 62}, {0, 215, kWideInstructions.w, 62});
  Text& counter = boldLabel(scene.fonts, instructions, "TextVecesTocado", {}, std::to_string(MiniJuegoScript::kTapsPerGame), 160, colour::kGold);
  constexpr float kCounterHeight = 250;  // layout units
  placed(counter.object(), {0, 280, kCanvasWidth, kCounterHeight}, {0, 280, kWideInstructions.w, kCounterHeight});

  Object& grub = onCanvas(canvas.addChild(std::string(kGusano)), kGrub, kWideGrub);
  grub.add<Image>(colour::kClear);  // invisible, catches the taps
  Button& tapGrub = grub.add<Button>();
  tapGrub.showsPress = false;  // the grub squashes instead
  tapGrub.on(Binding::call(canvas, "TocarGrub"));
  drawGrub(grub);

  Object& burst = onCanvas(canvas.addChild("Explosion"), kBurst, kWideBurst);
  shape(burst, "ExplosionFuera", Layout::fill(), Color::rgb(0xFF8A3D), Shape::Star);
  shape(burst, "ExplosionDentro", Layout::fill(140), colour::kGold, Shape::Star);
  Text& bang = boldLabel(scene.fonts, burst, "ExplosionTexto", {}, say(TextId::Bang), 90, colour::kGold);
  placed(bang.object(), {0, 560, kBurst.w, 110}, {0, kWideBurst.h - 20, kWideBurst.w, 110});
  burst.setActive(false);

  Object& done = onCanvas(canvas.addChild(std::string(kMiniJuegoCompletado)), kDone, kWideDone, kWordsShare);
  Text& doneTitle = boldLabel(scene.fonts, done, "TextoMiniJuegoCompletadoTitulo", {}, say(TextId::MinigameDoneTitle), 72,
                              colour::kGold);
  placed(doneTitle.object(), {40, 40, 1000, 120}, {0, 30, kWideDone.w, 130});
  Text& doneText = label(done, "TextoMiniJuegoCompletadoTexto", {},
                         say(TextId::MinigameDoneInvite), 42);
  placed(doneText.object(), {80, 170, 920, 140}, {0, 170, kWideDone.w, 220});
  done.setActive(false);

  // Shown once the grub has exploded; it is then the screen's back control too.
  Object& close = button(scene.fonts, canvas, "BotonCerrarMiniJuego", {}, say(TextId::RecoverStars), Style::Primary, 60);
  onCanvas(close, kClose, kWideClose);
  close.require<Button>().backControl = true;
  close.require<Button>().takesFocus = true;  // from the burst grub, which can still be pressed
  withClick(scene, close);
  close.require<Button>().on(Binding::call(canvas, "CerrarMiniJuegoCompletado"));
  close.setActive(false);

  withClick(scene, back);
  back.require<Button>()
      .on(Binding::call(canvas, "BotonVolver"))
      .on(Binding::setActive(canvas, false))
      .on(Binding::setActive(scene.canvas, true));

  EstrellasQueVuelven& comeBack = canvas.add<EstrellasQueVuelven>();
  comeBack.instructions = instructionsText;
  comeBack.done = doneText;
  coverBarControls(canvas);

  MiniJuegoScript& game = canvas.add<MiniJuegoScript>();
  game.Canvas = scene.canvas;
  game.CanvasMiniJuego = canvas;
  game.SonidoToque = *scene.sonidoToque;
  game.TextVecesTocado = counter;

  Animator& animator = canvas.add<Animator>();
  animator.target = grub;
  AnimationClip squash;
  squash.parameter = "Toca";
  squash.duration = 0.16f;
  squash.scaleTo = {1.12f, 0.84f};
  squash.pingPong = true;
  AnimationClip explode;
  explode.parameter = "Explota";
  explode.whileTrue = true;
  explode.duration = 0.45f;
  explode.scaleTo = {1.9f, 1.9f};
  explode.opacityTo = 0;
  AnimationClip reset;
  reset.parameter = "ResetJuego";
  reset.duration = 0.35f;
  reset.scaleFrom = {0.3f, 0.3f};
  reset.opacityFrom = 0;
  animator.clips = {squash, explode, reset};

  canvas.add<AudioSource>("explosion", false);

  ShowWhileAnimatorBool& exploded = canvas.add<ShowWhileAnimatorBool>();
  exploded.animator = animator;
  exploded.parameter = "Explota";
  exploded.shownWhileSet = {Ref<Object>(burst), Ref<Object>(done), Ref<Object>(close)};
  exploded.hiddenWhileSet = {Ref<Object>(instructions)};
}

}  // namespace estrellas
