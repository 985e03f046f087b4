// The minigame canvas: the grub drawn from shapes, its animations, the tap counter, the back
// control and the close control that appears once the grub has exploded.
#include <algorithm>

#include "content/progress_views.h"
#include "content/screen_marker.h"
#include "content/scene_builder.h"
#include "content/scene_names.h"
#include "content/show_while_animator_bool.h"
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

// The stars bar's own control (Recuperar) would start the minigame again from inside it: a
// shade over it, drawn by the minigame, keeps it out of reach while the minigame is open.
void coverBarControls(Object& canvas) {
  shape(canvas, "BarraBloqueada", Layout::box(676, 27 - kBarHeight, 380, 116), Color::rgb(0x0B1530, 0.7f),
        Shape::RoundedRect, 36, true);
}

}  // namespace

void buildMinigame(SceneBuild& scene) {
  // Below the stars bar, which stays in view (its copy on top; the real one is covered).
  Object& canvas = *scene.miniJuego;
  canvas.layout = Layout{{0, 0}, {1, 1}, {0, kBarHeight}, {0, 0}};
  canvas.frame = ContentFrame{{kCanvasWidth, kCanvasHeight - kBarHeight}, {kWideCanvasWidth, kWideCanvasHeight - kBarHeight}};
  canvas.add<Image>(Color::rgb(0x0C2A26));
  canvas.add<Pantalla>();
  canvas.setActive(false);
  scene.game.CanvasMiniJuego = canvas;

  // The meadow the grub lies on, with a few flowers.
  Object& meadow = shape(canvas, "Prado", Layout::box(0, 1100, kCanvasWidth, 650), Color::rgb(0x123A33));
  const struct {
    float x, y, d;
    unsigned colour;
  } flowers[] = {{90, 170, 70, 0xF6C445}, {260, 330, 54, 0xFF8FA3}, {470, 120, 46, 0xF4F1E8}, {700, 260, 66, 0xF6C445},
                 {960, 140, 56, 0xFF8FA3}, {880, 440, 48, 0xF4F1E8}, {140, 500, 50, 0xF4F1E8}, {560, 500, 60, 0xFF8FA3}};
  for (const auto& f : flowers) {
    shape(meadow, "Flor", Layout::box(f.x - f.d / 2, f.y - f.d / 2, f.d, f.d), Color::rgb(f.colour), Shape::Circle);
    shape(meadow, "CentroFlor", Layout::box(f.x - f.d / 6, f.y - f.d / 6, f.d / 3, f.d / 3), Color::rgb(0xE0A526),
          Shape::Circle);
  }
  Object& back = backButton(scene.fonts, canvas, "BotonVolverMiniJuego");
  boldLabel(scene.fonts, canvas, "TituloMiniJuego", kTitleArea, "Minijuego", kTitleSize, colour::kGold);
  Object& instructions = canvas.addChild("InstruccionesMiniJuego", Layout::box(0, 160, kCanvasWidth, 540));
  Text& instructionsText = label(instructions, "InstruccionesTexto", Layout::box(60, 0, 960, 210),
        "Toca al gusano 50 veces para recuperar tus estrellas perdidas.", 44);
  label(instructions, "TextoToquesQueFaltan", Layout::box(0, 215, kCanvasWidth, 62), "Toques que faltan", 38,
        colour::kMuted);
  Text& counter = boldLabel(scene.fonts, instructions, "TextVecesTocado", Layout::box(0, 280, kCanvasWidth, 250), "50",
                            160, colour::kGold);

  Object& grub = canvas.addChild(std::string(kGusano), Layout::box(90, 700, 900, 540));
  grub.add<Image>(colour::kClear);  // invisible, catches the taps
  Button& tapGrub = grub.add<Button>();
  tapGrub.showsPress = false;  // the grub squashes instead
  tapGrub.on(Binding::call(canvas, "TocarGrub"));
  drawGrub(grub);

  Object& burst = canvas.addChild("Explosion", Layout::box(190, 650, 700, 600));
  shape(burst, "ExplosionFuera", Layout::fill(), Color::rgb(0xFF8A3D), Shape::Star);
  shape(burst, "ExplosionDentro", Layout::fill(140), colour::kGold, Shape::Star);
  boldLabel(scene.fonts, burst, "ExplosionTexto", Layout::box(0, 560, 700, 110), "¡PUM!", 90, colour::kGold);
  burst.setActive(false);

  Object& done = canvas.addChild("TextoMiniJuegoCompletado", Layout::box(0, 220, kCanvasWidth, 340));
  boldLabel(scene.fonts, done, "TextoMiniJuegoCompletadoTitulo", Layout::box(40, 40, 1000, 120), "¡Lo has conseguido!",
            72, colour::kGold);
  Text& doneText = label(done, "TextoMiniJuegoCompletadoTexto", Layout::box(80, 170, 920, 140),
                         "Recupera tus estrellas: las preguntas falladas se podrán responder otra vez.", 42);
  done.setActive(false);

  // Shown once the grub has exploded; it is then the screen's back control too.
  Object& close = button(scene.fonts, canvas, "BotonCerrarMiniJuego", Layout::box(160, 1400, 760, 160),
                         "Recuperar estrellas", Style::Primary, 60);
  close.require<Button>().backControl = true;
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
