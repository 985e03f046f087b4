// The scene "JuegoQuiz" as the game logic expects it: every reference set and named as the
// game names it, every control bound to an operation that exists, big enough to touch, and
// every question locked by its locked screens.
#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>

#include <filesystem>
#include <functional>
#include <map>

#include "achievements/logros_script.h"
#include "screens/game_scene.h"
#include "content/questions.h"
#include "screens/scene_names.h"
#include "sound/sound_settings.h"
#include "engine/directory_lock.h"
#include "engine/display_settings.h"
#include "engine/speech_settings.h"
#include "core/game_manager.h"
#include "model/progress_record.h"
#include "persistence/cargar_y_guardar.h"
#include "minigame/mini_juego_script.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/singleton.h"
#include "ui/cambiar_fuente_script.h"
#include "hint/dar_respuesta_por_ver_anuncio.h"
#include "sound/destruir_sound_script.h"
#include "progress/panel_preguntas_script.h"
#include "results/pantallas_correcto_incorrecto_script.h"
#include "hint/pista_solucion_script.h"
#include "sound/sounds_manager.h"
#include "tests/support/test_world.h"
#include "text/catalogue.h"

namespace estrellas::testing {
namespace {

// Each TEST_F gets its own fixture, so it starts from a new TestWorld with the scene freshly
// loaded and no progress carried over from another test. The question views are still unbuilt at
// that point; a test that reads their parts must call buildAllLater first or look a part up by
// name.
class GameScene : public ::testing::Test {
 protected:
  // The order matters: the scene builders are registered before loadScene asks for one by name,
  // and the data directory exists before any game code in the scene can load or save.
  GameScene() {
    world.posix.createDirectories(world.dataDirectory);
    registerGameScenes(world.scenes);
    world.engine->loadScene(std::string(kGameSceneName));
  }

  // Finds the single component of kind T in the whole tree, inactive objects included. Two matches
  // record a failure and the last one is returned; no match throws, because a reference cannot be
  // empty and ASSERT macros do not work in a function that returns a value.
  template <class T>
  T& only() {
    T* found = nullptr;
    int count = 0;
    forEachObject([&](Object& o) {
      // The comma keeps both the assignment and the count under the if, so objects without the
      // component change neither.
      if (T* t = o.get<T>()) found = t, ++count;
    });
    EXPECT_EQ(count, 1) << "components of kind " << T::kKind;
    if (found == nullptr) throw std::runtime_error("missing component");
    return *found;
  }

  // Visits the tree depth first, each parent before its children, without looking at active flags,
  // so hidden panels and templates are covered too. The walker is a std::function because a plain
  // lambda cannot call itself by name.
  void forEachObject(const std::function<void(Object&)>& fn) {
    std::function<void(Object&)> walk = [&](Object& o) {
      fn(o);
      for (const auto& c : o.children()) walk(*c);
    };
    walk(world.engine->root());
  }

  // The reference is set, names the object by the game's name, and that name finds it.
  void expectNamed(const Ref<Object>& ref, const std::string& name) {
    // A failed ASSERT leaves this helper but not the calling test. It is fatal here because the
    // next check dereferences the reference.
    ASSERT_NE(ref.get(), nullptr) << name << " is not set";
    EXPECT_EQ(ref->name(), name);
    EXPECT_EQ(world.engine->find(name), ref.get()) << "another object is also named " << name;
  }

  // Read from the singleton slot on each call rather than kept in a member, so after a restart or
  // a second loadScene it yields the manager of the current scene. References obtained earlier
  // must not be used after a restart.
  GameManager& game() { return *singletonSlot<GameManager>(*world.runtime); }

  TestWorld world;
};

TEST_F(GameScene, BuildsWithoutErrorsAndStartsTheGame) {
  // Taking the notices also covers problems reported while the scene was being built, since the
  // constructor has already loaded it.
  EXPECT_TRUE(world.engine->takeNotices().empty());
  EXPECT_EQ(world.engine->sceneName(), "JuegoQuiz");
  ASSERT_TRUE(singletonSlot<GameManager>(*world.runtime));
  EXPECT_TRUE(world.audio.played.empty()) << "nothing plays when the scene starts";
}

TEST_F(GameScene, QuizCoreReferencesAreSetAndNamed) {
  // The locked screens are children of the question views, which are empty after a plain load, so
  // their references can be checked here once the views are built.
  world.engine->buildAllLater();  // the question views too
  GameManager& g = game();
  EXPECT_TRUE(g.object().get<CargarYGuardar>() != nullptr);
  EXPECT_EQ(g.URLPlayStore, configuredWebAddresses().rating);
  EXPECT_EQ(g.URLPrivacidad, configuredWebAddresses().privacy);
  expectNamed(g.CanvasMiniJuego, "CanvasMiniJuego");
  expectNamed(g.PanelLogros, "PanelLogros");
  ASSERT_TRUE(g.EstrellasGanadasText && g.EstrellasPerdidasText);
  EXPECT_EQ(g.EstrellasGanadasText.object()->name(), "EstrellasGanadasText");
  EXPECT_EQ(g.EstrellasPerdidasText.object()->name(), "EstrellasPerdidasText");
  EXPECT_EQ(g.EstrellasGanadasText->text, "0");
  EXPECT_EQ(g.EstrellasPerdidasText->text, "0");
  for (int n = 1; n <= kQuestionCount; ++n) {
    // Questions are numbered from 1 and the arrays from 0: question 1 is at index 0, question 12
    // at index 11.
    const auto i = static_cast<std::size_t>(n - 1);
    expectNamed(g.PreguntaPalomaCorrecto[i], palomaCorrectoName(n));
    expectNamed(g.PreguntaPalomaIncorrecto[i], palomaIncorrectoName(n));
    expectNamed(g.PantallaBloqueadaCorrecto[i], bloqueadaCorrectoName(n));
    expectNamed(g.PantallaBloqueadaIncorrecto[i], bloqueadaIncorrectoName(n));
    // Each question sits in its tier's panel.
    EXPECT_EQ(world.object(preguntaName(n)).parent()->name(), kTiers[static_cast<std::size_t>(tierOfQuestion(n))].panel);
  }
  // The table holds pointers to the manager's own references, so the loop checks the fields
  // themselves, and each name stands beside the field it must match.
  const std::pair<const Ref<Object>*, const char*> named[] = {
      {&g.PanelNoHayEstrellasParaRecuperar, "PanelNoHayEstrellasParaRecuperar"},
      {&g.MenuPrincipal, "MenuPrincipal"},
      {&g.SelectorDeDificultad, "SelectorDeDificultad"},
      {&g.PanelFaltanEstrellas, "PanelFaltanEstrellas"},
      {&g.PanelJuegoCompletado, "PanelJuegoCompletado"},
  };
  for (const auto& [ref, name] : named) expectNamed(*ref, name);
  for (std::size_t t = 0; t < kTiers.size(); ++t) {
    expectNamed(g.Dificultad[t], std::string(kTiers[t].panel));
    // The first tier has just its panel checked; the open and locked badges are compared from
    // index 1 on.
    if (t == 0) continue;
    expectNamed(g.Desbloqueado[t], std::string(kTiers[t].openBadge));
    expectNamed(g.Bloqueado[t], std::string(kTiers[t].lockedBadge));
  }
}

TEST_F(GameScene, AchievementsPanelReferencesAreSetAndNamed) {
  LogrosScript& logros = only<LogrosScript>();
  // The script must sit on the very panel the game manager refers to, not on a child or a second
  // panel with the same script.
  EXPECT_EQ(&logros.object(), game().PanelLogros.get());
  for (std::size_t a = 0; a < kAchievementCount; ++a) {
    expectNamed(logros.Anuncio[a], std::string(achievement(a).announcement));
    EXPECT_FALSE(logros.Anuncio[a]->activeSelf()) << achievement(a).announcement;
  }
  for (std::size_t a = 0; a < kAchievementCount; ++a) {
    // These names count from 1 while the arrays count from 0, so index 0 must hold Logro1 and
    // BloqueadoLogro1. The announcements above take their names from the achievement table
    // instead.
    expectNamed(logros.Logro[a], "Logro" + std::to_string(a + 1));
    expectNamed(logros.BloqueadoLogro[a], "BloqueadoLogro" + std::to_string(a + 1));
    EXPECT_FALSE(logros.Logro[a]->activeSelf());
    EXPECT_TRUE(logros.BloqueadoLogro[a]->activeSelf());
  }
  // The script's object stays active while the list the player opens is a separate, hidden object.
  // Hiding the panel itself instead of the list would stop the script's per-frame check.
  EXPECT_TRUE(logros.object().activeInHierarchy()) << "the panel checks for achievements during the whole game";
  EXPECT_FALSE(world.object(std::string(kListaLogros)).activeSelf());
}

TEST_F(GameScene, MinigameCanvasCarriesItsParts) {
  // The canvas is inactive at load; this still finds it because the walk ignores active flags.
  MiniJuegoScript& mini = only<MiniJuegoScript>();
  Object& canvas = mini.object();
  EXPECT_EQ(&canvas, game().CanvasMiniJuego.get());
  EXPECT_FALSE(canvas.activeSelf());
  EXPECT_EQ(mini.Canvas.get(), &world.object("Canvas"));
  EXPECT_EQ(mini.CanvasMiniJuego.get(), &canvas);
  ASSERT_TRUE(mini.TextVecesTocado);
  EXPECT_EQ(mini.TextVecesTocado.object()->name(), "TextVecesTocado");
  ASSERT_TRUE(mini.SonidoToque);
  EXPECT_EQ(mini.SonidoToque->require<AudioSource>().sound, "toque");

  const Animator& animator = canvas.require<Animator>();
  ASSERT_TRUE(animator.target);
  EXPECT_EQ(animator.target->name(), std::string(kGusano));
  // A set, because several clips may share one parameter. The comparison is exact: a missing
  // parameter fails it, and so does an additional one.
  std::set<std::string> animated;
  for (const AnimationClip& clip : animator.clips) animated.insert(clip.parameter);
  EXPECT_EQ(animated, (std::set<std::string>{"Toca", "Explota", "ResetJuego"}));
  EXPECT_EQ(canvas.require<AudioSource>().sound, "explosion");
  // The explosion source sits on the canvas itself, so playing on start would sound it when the
  // minigame opens rather than when the grub bursts.
  EXPECT_FALSE(canvas.require<AudioSource>().playOnStart);
}

TEST_F(GameScene, SoundTemplatesPlayOnlyAsCopies) {
  SoundsManager& sounds = only<SoundsManager>();
  ASSERT_TRUE(sounds.SonidoBoton && sounds.SonidoPremio && sounds.SonidoPista);
  EXPECT_EQ(sounds.SonidoBoton->require<AudioSource>().sound, "boton");
  EXPECT_EQ(sounds.SonidoPremio->require<AudioSource>().sound, "premio");
  EXPECT_EQ(sounds.SonidoPista->require<AudioSource>().sound, "pista") << "a hint has a sound of its own";
  // The two flags work together: the holder is inactive, which silences the templates inside it,
  // while each template is active in itself. A copy placed outside the holder is therefore active
  // at once and its playOnStart takes effect.
  Object& holder = world.object(std::string(kSoundTemplates));
  EXPECT_FALSE(holder.activeSelf()) << "templates never start themselves";
  // An exact count, so adding or removing a template means changing this number.
  ASSERT_EQ(holder.childCount(), 6u);
  for (const auto& t : holder.children()) {
    EXPECT_TRUE(t->activeSelf()) << "copies take the template's own flag";
    EXPECT_TRUE(t->require<AudioSource>().playOnStart);
    const DestruirSoundScript& remover = t->require<DestruirSoundScript>();
    // The reference must point at the template's own object; copying then has to give the copy a
    // reference to itself, or the original would be removed in its place.
    EXPECT_EQ(remover.Sonido.get(), t.get()) << "a copy removes itself";
    EXPECT_GT(remover.TiempoParaDestruir, 0.0f);
    // The upper limit matches the five seconds the test advances below: a copy that lived longer
    // would still be counted there.
    EXPECT_LT(remover.TiempoParaDestruir, 5.0f);
  }

  // A spawned copy plays once and is gone after its time.
  world.engine->runEvent("test", nullptr, [&] { sounds.IniciarSonidoBoton(); });
  EXPECT_EQ(world.audio.played, (std::vector<std::string>{"boton"}));
  // Counted after the spawn, so the copy is included. Once its time has passed exactly one object
  // must be gone, which also shows that the template was not removed with it.
  const std::size_t before = world.engine->objectCount();
  world.advance(5);
  EXPECT_EQ(world.engine->objectCount(), before - 1);
}

TEST_F(GameScene, QuestionViewsHaveTheirLockedScreensAndHints) {
  // The locked screens and hint panels compared below are parts of the views, so all views must be
  // built before their references are read.
  world.engine->buildAllLater();  // the question views too
  GameManager& g = game();
  const std::vector<Question>& questions = gameQuestions();
  DarRespuestaPorVerAnuncio& hints = only<DarRespuestaPorVerAnuncio>();
  ASSERT_EQ(hints.PanelPistaSolucion.size(), static_cast<std::size_t>(kQuestionCount));
  expectNamed(hints.BotonRecuperarMonedas, std::string(kBotonRecuperarMonedas));
  EXPECT_FALSE(hints.BotonRecuperarMonedas->activeSelf());

  for (int n = 1; n <= kQuestionCount; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    const Question& q = questions[i];
    // Both grid marks and both locked screens start hidden, because a question with no recorded
    // answer has neither result.
    for (const Ref<Object>* element : {&g.PreguntaPalomaCorrecto[i], &g.PreguntaPalomaIncorrecto[i],
                                        &g.PantallaBloqueadaCorrecto[i], &g.PantallaBloqueadaIncorrecto[i]})
      EXPECT_FALSE((*element)->activeSelf()) << (*element)->name() << " is active at load";

    for (const bool correct : {true, false}) {
      // The same checks run on the right and the wrong screen of each question; the two flags of
      // the feedback script must be opposite, so neither screen can claim both results.
      Object& locked = correct ? *g.PantallaBloqueadaCorrecto[i] : *g.PantallaBloqueadaIncorrecto[i];
      EXPECT_EQ(locked.parent(), &world.object(detalladaName(n)));
      // The image has to catch touches, or a tap on the locked screen would pass through to the
      // answer controls beneath it.
      EXPECT_TRUE(locked.require<Image>().catchesTouches);
      const auto& feedback = locked.require<PantallasCorrectoIncorrectoScript>();
      EXPECT_EQ(feedback.Correcto, correct);
      EXPECT_EQ(feedback.InCorrecto, !correct);
      ASSERT_TRUE(feedback.SonidoCorrecto && feedback.SonidoInCorrecto);
      EXPECT_EQ(feedback.SonidoCorrecto->require<AudioSource>().sound, "correcto");
      EXPECT_EQ(feedback.SonidoInCorrecto->require<AudioSource>().sound, "incorrecto");
    }

    Object& hint = *hints.PanelPistaSolucion[i];
    EXPECT_EQ(hint.name(), pistaName(n));
    EXPECT_EQ(hint.parent(), &world.object(detalladaName(n)));
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_NE(hint.get<Image>(), nullptr);
    // The answer is taken by position as the second child, so the order of the hint's children is
    // part of what is checked. The fatal count check comes first because child(1) needs that child
    // to exist.
    ASSERT_GE(hint.childCount(), 4u);
    EXPECT_EQ(hint.child(1).name(), pistaRespuestaName(n));
    EXPECT_FALSE(hint.child(1).activeSelf()) << "the answer shows only on reveal";
    const Object* answerText = hint.child(1).find(pistaRespuestaName(n) + "Texto");
    ASSERT_NE(answerText, nullptr);
    // The revealed text is the option at index correcta, the same field that decides which answer
    // control carries the "co" token, so hint and control cannot disagree.
    EXPECT_EQ(answerText->require<Text>().text, q.opciones[static_cast<std::size_t>(q.correcta)]);
    const PistaSolucionScript& script = hint.require<PistaSolucionScript>();
    EXPECT_EQ(script.PanelPistaSolucion.get(), &hint);
    ASSERT_TRUE(script.BotonCerrar);
    EXPECT_EQ(script.BotonCerrar->parent(), &hint);
    // The close button is also the panel's back control, so going back from the hint does the same
    // as pressing it.
    EXPECT_TRUE(script.BotonCerrar->require<Button>().backControl);
  }

  std::map<std::string, int> panelsWithScript;
  forEachObject([&](Object& o) {
    const PanelPreguntasScript* panel = o.get<PanelPreguntasScript>();
    if (panel == nullptr) return;
    ++panelsWithScript[o.name()];
    // Turns the object's name into a tier index. With no matching tier, find_if returns end and
    // the subtraction gives the size of kTiers, which the next check rejects before the index is
    // used.
    const int tier = static_cast<int>(std::find_if(kTiers.begin(), kTiers.end(),
                                                   [&](const Tier& t) { return t.panel == o.name(); }) -
                                      kTiers.begin());
    // A failure here leaves just the lambda for this object; the walk goes on to the remaining
    // ones.
    ASSERT_LT(tier, kTierCount) << o.name();
    for (int k = 0; k < kQuestionsPerTier; ++k)
      EXPECT_EQ(panel->PreguntaDetallada[static_cast<std::size_t>(k)].get(), &world.object(detalladaName(firstQuestionOf(tier) + k)));
  });
  // The map is keyed by object name and each name had to match a tier above, so a size equal to
  // the number of tiers means no tier's panel lacks the script.
  EXPECT_EQ(panelsWithScript.size(), kTiers.size());
}

// The question views are built when first needed: none with the scene, one when a name of it is
// looked up or its grid button opens it, and never twice.
TEST_F(GameScene, QuestionViewsAreBuiltWhenFirstNeeded) {
  // A frame passes before counting, to show that running the scene does not build views by itself.
  world.frames(1);
  Engine& engine = *world.engine;
  const auto total = static_cast<std::size_t>(kQuestionCount);
  EXPECT_EQ(engine.waitingToBeBuilt(), total);
  // The view object is created with the scene but has no children yet; its contents are the part
  // that waits.
  EXPECT_EQ(world.object(detalladaName(12)).childCount(), 0u);

  // Looking up a part that does not exist yet makes the engine build the view that can hold it, so
  // find returns a real object here instead of null.
  Object* answer = engine.find(respuestaName(12, 3));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->parent(), &world.object(detalladaName(12)));
  EXPECT_EQ(engine.waitingToBeBuilt(), total - 1) << "that view only";
  // The name starts like question 12's grid button but belongs to nothing. A lookup that built
  // views for any unknown name would lower the waiting count checked next.
  EXPECT_EQ(engine.find(preguntaName(12) + "Nada"), nullptr);
  EXPECT_EQ(engine.waitingToBeBuilt(), total - 1) << "a name of no view builds none";

  // The grid button can be tapped only while its tier's panel is active, so the first tier is
  // opened before question 3 is touched.
  game().Dificultad[0]->setActive(true);
  ASSERT_TRUE(world.tapObject(preguntaName(3)));
  Object& view = world.object(detalladaName(3));
  EXPECT_TRUE(view.activeInHierarchy());
  // The number of children after the first opening is kept for comparison: closing the view and
  // opening it again must not add a second set of parts.
  const std::size_t parts = view.childCount();
  EXPECT_GT(parts, 0u);
  ASSERT_TRUE(world.tapObject("BotonVolver" + detalladaName(3)));
  ASSERT_TRUE(world.tapObject(preguntaName(3)));
  EXPECT_EQ(view.childCount(), parts) << "built once";
  // Two views are built by now, question 12 through the lookup and question 3 through its grid
  // button; opening question 3 twice counts once.
  EXPECT_EQ(engine.waitingToBeBuilt(), total - 2);
}

// Every object of a question's view is keyed to that view and no other object to any: a lookup
// builds the one view that can hold the name, and finds what an eager build would have found.
TEST_F(GameScene, EveryNameOfAQuestionViewIsKeyedToItAndNoOtherIs) {
  world.engine->buildAllLater();
  // The second argument is the question whose view the walk is inside, or 0 outside any view. Each
  // object's name must map back to that same number, so a new part needs a name that
  // questionOfViewPart can assign to its view.
  std::function<void(const Object&, int)> walk = [&](const Object& o, int view) {
    EXPECT_EQ(questionOfViewPart(o.name()), view) << o.name();
    for (const auto& c : o.children()) {
      int inView = view;
      // Once inside a view the loop does not run and the number is passed down unchanged. Outside,
      // a child named detalladaName(12) sets it to 12: that object itself must be keyed 0, and its
      // children are walked with 12.
      for (int n = 1; view == 0 && n <= kQuestionCount; ++n)
        if (c->name() == detalladaName(n)) inView = n;
      if (inView != view) {
        EXPECT_EQ(questionOfViewPart(c->name()), 0) << "the view itself is built with the scene";
        for (const auto& part : c->children()) walk(*part, inView);
      } else {
        walk(*c, view);
      }
    }
  };
  walk(world.engine->root(), 0);
}

// A view built after a load shows the marks the loaded progress gives it, and one built after a
// recovery shows the question open again.
TEST_F(GameScene, AViewBuiltAfterALoadShowsItsMarks) {
  // One row gives the answer token to record, whether the lost stars are recovered after the load,
  // and which marks question 1 must show. An empty token leaves the question unanswered.
  struct Case {
    const char* answers;
    bool recover;
    bool right, wrong;
  };
  const Case cases[] = {{"1co", false, true, false}, {"1in", false, false, true}, {"1in", true, false, false}, {"", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answers) + (c.recover ? " recovered" : ""));
    // Each case has its own world because the saved progress survives restart; in a shared one,
    // the answer of one case would be loaded by the next.
    TestWorld fresh;
    fresh.posix.createDirectories(fresh.dataDirectory);
    registerGameScenes(fresh.scenes);
    fresh.engine->loadScene(std::string(kGameSceneName));
    GameManager* g = singletonSlot<GameManager>(*fresh.runtime).get();
    if (*c.answers != 0) fresh.engine->runEvent("answer", nullptr, [&] { fresh.engine->call(g->object(), "Respuesta", std::string(c.answers)); });
    // The restart makes the game read the progress back from its save. The scenes are registered
    // again and the manager is fetched again afterwards, since the earlier pointer belongs to the
    // game before the restart.
    fresh.restart();
    registerGameScenes(fresh.scenes);
    fresh.engine->loadScene(std::string(kGameSceneName));
    fresh.frames(1);
    g = singletonSlot<GameManager>(*fresh.runtime).get();
    // The recovery happens while the view is still unbuilt, so the view must take its marks from
    // the current progress and cannot rely on having been told about the change.
    if (c.recover) fresh.engine->runEvent("recover", nullptr, [&] { g->RestablecerEstrellasPerdidas(); });
    // Confirms that neither the load nor the recovery built a view. Otherwise the tap below would
    // open an existing view, and the case would not test a late build.
    ASSERT_EQ(fresh.engine->waitingToBeBuilt(), static_cast<std::size_t>(kQuestionCount));
    g->Dificultad[0]->setActive(true);
    ASSERT_TRUE(fresh.tapObject(preguntaName(1)));
    EXPECT_EQ(g->PantallaBloqueadaCorrecto[0]->activeInHierarchy(), c.right);
    EXPECT_EQ(g->PantallaBloqueadaIncorrecto[0]->activeInHierarchy(), c.wrong);
    EXPECT_EQ(g->PreguntaPalomaCorrecto[0]->activeSelf(), c.right);
  }
}

TEST_F(GameScene, EveryControlIsBoundToAnExistingOperationAndBigEnough) {
  world.engine->buildAllLater();  // the question views too
  std::map<std::string, int> tokens;
  int controls = 0;
  // Walks all controls, including those on hidden panels, and checks size and bindings in one pass
  // while counting the answer tokens for the checks after it.
  forEachObject([&](Object& o) {
    const Button* b = o.get<Button>();
    if (b == nullptr) return;
    ++controls;
    // The rectangle is in canvas units. The height is scaled to a 390-pixel-wide screen before it
    // is compared with 44, whereas the width is compared with 96 in canvas units directly.
    const Rect r = world.engine->rectOf(o);
    // 44 CSS pixels on a phone 390 pixels wide held upright.
    EXPECT_GE(r.h * 390.0f / kCanvasWidth, 44.0f) << o.name() << " is too small to touch";
    EXPECT_GE(r.w, 96.0f) << o.name() << " is too small to touch";
    EXPECT_FALSE(b->bindings.empty()) << o.name() << " does nothing";
    for (const Binding& binding : b->bindings) {
      ASSERT_TRUE(binding.target) << o.name() << " is bound to a missing object";
      // Bindings of other kinds name no operation to look up; for them an existing target and a
      // non-empty list are enough.
      if (binding.kind != Binding::Kind::Call) continue;
      bool found = false;
      // Any component on the target may offer the operation, so the search covers them all and
      // fails when none knows the name.
      for (const auto& c : binding.target->components()) found = found || c->operations().find(binding.operation);
      EXPECT_TRUE(found) << o.name() << ": no component on '" << binding.target->name() << "' has "
                         << binding.operation;
      if (binding.operation == "Respuesta") {
        ASSERT_TRUE(binding.argument) << o.name();
        ++tokens[*binding.argument];
      }
    }
  });
  // A lower bound that fails if the walk reached few or no controls, in which case the checks
  // inside it would have passed without testing much.
  EXPECT_GT(controls, 1000);

  // Two distinct tokens per question, one for right and one for wrong. The size must be read
  // before the loop below, because operator[] on a map inserts missing keys and would hide a gap.
  EXPECT_EQ(tokens.size(), 2u * kQuestionCount) << "one entry per valid answer token and nothing else";
  const std::vector<Question>& questions = gameQuestions();
  for (int n = 1; n <= kQuestionCount; ++n) {
    EXPECT_EQ(tokens[std::to_string(n) + "co"], 1) << "question " << n;
    EXPECT_EQ(tokens[std::to_string(n) + "in"], 3) << "question " << n;
    // The right control is the data's right choice, in the data's position.
    const Question& q = questions[static_cast<std::size_t>(n - 1)];
    // Choices count from 0 in the data and from 1 in the object names. With correcta at 2, the
    // control respuestaName(n, 3) must carry the "co" token and the other three "in".
    for (int k = 0; k < 4; ++k) {
      Object& answer = world.object(respuestaName(n, k + 1));
      EXPECT_EQ(answer.parent()->name(), detalladaName(n));
      const std::vector<Binding>& bindings = answer.require<Button>().bindings;
      // Found by operation name because an answer control has several bindings; just the last one
      // is checked by its place.
      const auto recorded = std::find_if(bindings.begin(), bindings.end(),
                                         [](const Binding& b) { return b.operation == "Respuesta"; });
      ASSERT_NE(recorded, bindings.end());
      EXPECT_EQ(*recorded->argument, std::to_string(n) + (k == q.correcta ? "co" : "in"));
      // The moment after the answer comes once the answer is recorded and its result shown.
      EXPECT_EQ(bindings.back().operation, "Animar");
      // The argument joins question and choice, both counted from 1: the second choice of question
      // 7 gives "7:2".
      EXPECT_EQ(*bindings.back().argument, std::to_string(n) + ":" + std::to_string(k + 1));
      EXPECT_EQ(answer.find(respuestaName(n, k + 1) + "Texto")->require<Text>().text, q.opciones[static_cast<std::size_t>(k)]);
    }
  }
}

TEST_F(GameScene, LockedScreensKeepTheAnswerControlsFromBeingTouched) {
  GameManager& g = game();
  // Hit-tests the centre of the control and climbs from the object hit to the nearest one with a
  // Button. A hit on the control's own label therefore still counts, while a hit on something
  // covering it ends at another button or at none and gives false.
  const auto reachable = [&](const std::string& name) {
    Object& o = world.object(name);
    const Vec2 c = world.engine->rectOf(o).centre();
    for (Object* hit = world.engine->hitTest(c); hit != nullptr; hit = hit->parent())
      if (hit->get<Button>() != nullptr) return hit == &o;
    return false;
  };
  for (int n = 1; n <= kQuestionCount; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    Object& tier = world.object(std::string(kTiers[static_cast<std::size_t>(tierOfQuestion(n))].panel));
    // Tier panel and view must both be active, since a control inside a hidden parent cannot be
    // hit.
    tier.setActive(true);
    world.object(detalladaName(n)).setActive(true);
    std::vector<std::string> controls = {botonPistaName(n)};
    for (int k = 1; k <= 4; ++k) controls.push_back(respuestaName(n, k));
    // Checked first without a locked screen: it shows the controls can be reached at all, so the
    // refusals below are due to the locked screen and not to a hidden panel.
    for (const std::string& c : controls) EXPECT_TRUE(reachable(c)) << c;
    for (Ref<Object>* locked : {&g.PantallaBloqueadaCorrecto[i], &g.PantallaBloqueadaIncorrecto[i]}) {
      (*locked)->setActive(true);
      for (const std::string& c : controls) EXPECT_FALSE(reachable(c)) << c << " under " << (*locked)->name();
      (*locked)->setActive(false);
    }
    // View and tier are hidden again before the next question, or they would lie over the next one
    // and change what the hit test finds.
    world.object(detalladaName(n)).setActive(false);
    tier.setActive(false);
  }
}

TEST_F(GameScene, AnsweredBoardComesBackSilentlyAfterARestart) {
  Object& quiz = game().object();
  world.engine->runEvent("answers", nullptr, [&] {
    // One right and one wrong answer, so after the restart each star counter must read 1 and each
    // question must show its own kind of mark.
    world.engine->call(quiz, "Respuesta", std::string("1co"));
    world.engine->call(quiz, "Respuesta", std::string("2in"));
  });
  // The answers may have sounded their own feedback; clearing the list leaves only sounds from the
  // restart onwards for the silence check.
  world.audio.played.clear();
  world.restart();
  registerGameScenes(world.scenes);
  world.engine->loadScene(std::string(kGameSceneName));
  world.frames(3);
  EXPECT_TRUE(world.audio.played.empty()) << "no feedback sound at start-up";
  EXPECT_TRUE(world.object(palomaCorrectoName(1)).activeSelf());
  // Looking this name up builds question 2's view, so the screen must come out of the build
  // already active, from the loaded progress alone.
  EXPECT_TRUE(world.object(bloqueadaIncorrectoName(2)).activeSelf());
  EXPECT_EQ(game().EstrellasGanadasText->text, "1");
  EXPECT_EQ(game().EstrellasPerdidasText->text, "1");
  EXPECT_TRUE(world.engine->takeNotices().empty());
}

// Closing a finished minigame gives the stars back at once and switches screens a moment later:
// in those last frames the minigame still says how many it gave back, never "0 estrellas".
TEST_F(GameScene, ClosingAFinishedMinigameNeverSaysZeroStarsOnItsWayOut) {
  Object& quiz = game().object();
  // Two wrong answers lose two stars, which is the number the minigame texts must keep showing
  // until the canvas closes.
  world.engine->runEvent("answers", nullptr, [&] {
    world.engine->call(quiz, "Respuesta", std::string("1in"));
    world.engine->call(quiz, "Respuesta", std::string("2in"));
  });
  world.frames(1);
  ASSERT_TRUE(world.tapObject(std::string(kBotonMinijuego)));
  world.frames(1);
  // Exactly as many taps as one game takes, so the minigame is finished, and not abandoned, when
  // its close button is pressed.
  for (int tap = 0; tap < MiniJuegoScript::kTapsPerGame; ++tap) ASSERT_TRUE(world.tapObject(std::string(kGusano)));
  world.frames(1);
  ASSERT_TRUE(world.tapObject("BotonCerrarMiniJuego"));
  Object& canvas = world.object(std::string(kCanvasMiniJuego));
  // Checks frame by frame while the canvas is still visible and stops as soon as it goes. Twelve
  // frames is the limit: a canvas still open after them fails the check below the loop.
  for (int frame = 0; frame < 12 && canvas.activeInHierarchy(); ++frame) {
    for (const char* name : {"InstruccionesTexto", "TextoMiniJuegoCompletadoTexto"}) {
      const Object& shown = world.object(name);
      // Either text may be the one on screen at a given frame, so a hidden one is skipped rather
      // than judged.
      if (!shown.activeInHierarchy()) continue;
      EXPECT_EQ(shown.require<Text>().text.find("0 estrellas"), std::string::npos) << name << " at frame " << frame;
      EXPECT_NE(shown.require<Text>().text.find("2 estrellas"), std::string::npos) << name << " at frame " << frame;
    }
    world.frames(1);
  }
  EXPECT_FALSE(canvas.activeInHierarchy());
  EXPECT_EQ(world.runtime->state<ProgressRecord>().EstrellasPerdidas, 0);
}

// Privacidad shows the statement whatever the build; the statement's web page and the rating
// page get a control only when the build names them, and those controls open them.
TEST(GameSceneLinks, PrivacyShowsTheStatementAndOnlyConfiguredPagesGetAControl) {
  // The four rows cover both addresses empty, each one set alone, and both set. This test makes
  // its own worlds instead of using the fixture because the addresses are passed in when the
  // scenes are registered.
  const WebAddresses rows[] = {{"", ""}, {"https://example.org/privacidad", ""}, {"", "https://example.org/valorar"},
                               {"https://example.org/privacidad", "https://example.org/valorar"}};
  for (const WebAddresses& addresses : rows) {
    SCOPED_TRACE(addresses.privacy + " | " + addresses.rating);
    TestWorld world;
    world.posix.createDirectories(world.dataDirectory);
    registerGameScenes(world.scenes, addresses);
    world.engine->loadScene(std::string(kGameSceneName));
    world.frames(1);
    ASSERT_TRUE(world.tapObject(std::string(kBotonPrivacidad)));
    world.frames(1);
    EXPECT_TRUE(world.object(std::string(kPanelPrivacidad)).activeInHierarchy());
    EXPECT_EQ(world.object("PanelPrivacidadTexto").require<Text>().text, say(TextId::PrivacyStatement));
    // Without an address this button is not created at all, so the lookup must give null. The
    // rating button differs: it exists either way and is merely inactive.
    EXPECT_EQ(world.engine->find(std::string(kBotonPrivacidadEnLaWeb)) != nullptr, !addresses.privacy.empty());
    // Collects the pages expected to open, in tap order, privacy before rating. The exact
    // comparison at the end also shows that opening the statement panel opens no page.
    std::vector<std::string> opened;
    if (!addresses.privacy.empty()) {
      ASSERT_TRUE(world.tapObject(std::string(kBotonPrivacidadEnLaWeb)));
      opened.push_back(addresses.privacy);
    }
    ASSERT_TRUE(world.tapObject(std::string(kBotonCerrarPrivacidad)));
    world.frames(1);
    EXPECT_FALSE(world.object(std::string(kPanelPrivacidad)).activeSelf());
    EXPECT_EQ(world.object(std::string(kBotonValorar)).activeSelf(), !addresses.rating.empty());
    if (!addresses.rating.empty()) {
      ASSERT_TRUE(world.tapObject(std::string(kBotonValorar)));
      opened.push_back(addresses.rating);
    }
    EXPECT_EQ(world.web.opened, opened);
  }
}

TEST_F(GameScene, SoundControlFlipsTheProcessWideSetting) {
  // The settings buttons are on the main menu, which must be active before one of them can be
  // tapped.
  world.object(std::string(kMenuPrincipal)).setActive(true);
  ASSERT_TRUE(world.tapObject("BotonSonido"));
  world.frames(1);
  EXPECT_TRUE(world.runtime->state<SoundSettings>().muted);
  EXPECT_EQ(world.object("BotonSonidoTexto").require<Text>().text, "Sonido: no");
  EXPECT_TRUE(world.object("IconoSilencio").activeSelf());
  // The setting is changed behind the control's back; the caption must follow on the next frame,
  // so it has to be read from the setting and not toggled by the tap.
  world.runtime->state<SoundSettings>().muted = false;  // as the keyboard shortcut would
  world.frames(1);
  EXPECT_EQ(world.object("BotonSonidoTexto").require<Text>().text, "Sonido: sí");
}

// Lector de voz shows only where the frontend has a voice (the desktop), and flips the voice.
TEST_F(GameScene, TheVoiceControlShowsOnlyWhereThereIsAVoice) {
  world.object(std::string(kMenuPrincipal)).setActive(true);
  world.frames(1);
  EXPECT_FALSE(world.object("BotonLectorDeVoz").activeInHierarchy()) << "no voice offered: no control";
  // Reads the top offset from the object's layout, which works for hidden objects too. Larger
  // values lie further down.
  const auto topOf = [&](const char* name) { return world.object(name).layout.offsetMin.y; };
  // Remembers where the voice's row would start. Privacidad must be at that height while the row
  // is hidden, and below it once the row is shown.
  const float voiceRow = topOf("BotonLectorDeVoz");
  EXPECT_EQ(topOf(kBotonPrivacidad.data()), voiceRow) << "no gap where the voice's row would be";
  // The column stays centred on the screen, with the voice's row and without it.
  const auto centredMargins = [&] {
    // Measures the space above the title star and below the footer. With a menu 1000 high starting
    // at 0, a star at 100 and a footer at 860 that is 40 high, both margins are 100.
    const Rect menu = world.engine->rectOf(world.object(std::string(kMenuPrincipal)));
    const Rect first = world.engine->rectOf(world.object("EstrellaTitulo")), last = world.engine->rectOf(world.object("Pie"));
    return std::pair{first.y - menu.y, menu.y + menu.h - (last.y + last.h)};
  };
  const auto [aboveHidden, belowHidden] = centredMargins();
  EXPECT_GT(aboveHidden, 0);
  EXPECT_FLOAT_EQ(aboveHidden, belowHidden);

  // The flag is set before the scene is loaded again, so the new menu is laid out knowing a voice
  // exists. It survives the load because it is kept in the runtime's state, not in the scene.
  world.runtime->state<SpeechSettings>().offered = true;
  world.engine->loadScene(std::string(kGameSceneName));
  world.frames(1);
  world.object(std::string(kMenuPrincipal)).setActive(true);
  world.frames(1);
  ASSERT_TRUE(world.object("BotonLectorDeVoz").activeInHierarchy());
  EXPECT_GT(topOf(kBotonPrivacidad.data()), voiceRow) << "Privacidad under the voice's row";
  const auto [above, below] = centredMargins();
  EXPECT_FLOAT_EQ(above, below);
  EXPECT_EQ(world.object("BotonLectorDeVozTexto").require<Text>().text, "Lector de voz: no");
  ASSERT_TRUE(world.tapObject("BotonLectorDeVoz"));
  world.frames(1);
  EXPECT_TRUE(world.runtime->state<SpeechSettings>().on);
  EXPECT_EQ(world.object("BotonLectorDeVozTexto").require<Text>().text, "Lector de voz: sí");
  // Turned on from elsewhere (--speech, the desktop's screen reader), the caption follows.
  world.runtime->state<SpeechSettings>().on = false;
  world.frames(1);
  EXPECT_EQ(world.object("BotonLectorDeVozTexto").require<Text>().text, "Lector de voz: no");
}

// Large text draws every label 1.3 times larger; reduced motion keeps the grub still when
// tapped and shows its burst at once.
TEST_F(GameScene, DisplayControlsChangeHowTheGameDraws) {
  world.object(std::string(kMenuPrincipal)).setActive(true);
  // Takes the size from the commands really drawn, not from the component, so the scale applied
  // while drawing is included. It returns 0 when no drawn text matches exactly, which the check on
  // the usual size turns into a failure.
  const auto sizeOf = [&](const std::string& text) {
    for (const DrawCommand& cmd : world.engine->draw().commands)
      if (cmd.kind == DrawCommand::Kind::Text && cmd.text == text) return cmd.fontSize;
    return 0.0f;
  };
  const float usual = sizeOf("Jugar");
  ASSERT_GT(usual, 0);
  ASSERT_TRUE(world.tapObject("BotonTextoGrande"));
  world.frames(1);
  EXPECT_TRUE(world.runtime->state<DisplaySettings>().largeText);
  EXPECT_EQ(world.object("BotonTextoGrandeTexto").require<Text>().text, "Texto grande: sí");
  EXPECT_FLOAT_EQ(sizeOf("Jugar"), usual * kLargeTextScale);

  ASSERT_TRUE(world.tapObject("BotonAnimaciones"));
  world.frames(1);
  EXPECT_TRUE(world.runtime->state<DisplaySettings>().reducedMotion);
  EXPECT_EQ(world.object("BotonAnimacionesTexto").require<Text>().text, "Animaciones: no");
  Object& canvas = world.object(std::string(kCanvasMiniJuego));
  Animator& animator = canvas.require<Animator>();
  // Activated directly, without playing a minigame, so that the animator runs and its parameters
  // can be set by hand.
  canvas.setActive(true);
  animator.setTrigger("Toca");
  world.frames(2);
  // With reduced motion on, the tap must leave the scale at 1, and the burst below must reach zero
  // opacity after a single frame instead of fading over several.
  EXPECT_FLOAT_EQ(world.object(std::string(kGusano)).scale.x, 1.0f);
  animator.setBool("Explota", true);
  world.frames(1);
  EXPECT_FLOAT_EQ(world.object(std::string(kGusano)).opacity, 0.0f);
}

TEST_F(GameScene, AnAchievementIsAnnouncedAndSavedEveryFrameUntilAcknowledged) {
  LogrosScript& logros = only<LogrosScript>();
  const std::string saveFile = world.dataDirectory + "/datos.dat";
  const std::size_t opened = openedTierAchievement(1);
  // Set to exactly the threshold, which shows that reaching it is enough and no further star is
  // needed.
  world.runtime->state<ProgressRecord>().EstrellasGanadas = kTiers[1].threshold;
  world.frames(1);
  Object& announcement = *logros.Anuncio[opened];
  EXPECT_TRUE(announcement.activeSelf());
  EXPECT_TRUE(world.runtime->state<ProgressRecord>().achievements[opened]);
  for (int frame = 0; frame < 3; ++frame) {
    // The file is deleted before each frame, so finding it afterwards proves a new save in that
    // frame and not a leftover from an earlier one.
    world.posix.remove(saveFile);
    world.frames(1);
    EXPECT_TRUE(world.posix.exists(saveFile)) << "saved again while the announcement waits";
  }
  // The achievement is already in the progress record but not yet marked here; this flag turns
  // true when the player acknowledges the announcement, which is what ends the repeated saving.
  EXPECT_FALSE(logros.Conseguido[opened]);
  EXPECT_TRUE(announcement.activeSelf()) << "it waits for the player";

  world.frames(90);  // its card comes in after a short pause
  ASSERT_TRUE(world.tapObject("BotonLogroDesbloqueoDificultadNormal"));
  // Deleted after the tap, so a save made by the tap itself is not counted, and ten further frames
  // must not bring the file back.
  world.posix.remove(saveFile);
  world.frames(10);
  EXPECT_FALSE(announcement.activeSelf()) << "not announced again";
  EXPECT_FALSE(world.posix.exists(saveFile)) << "not saved again";
  EXPECT_TRUE(logros.Conseguido[opened]);
  EXPECT_TRUE(logros.Logro[opened]->activeSelf());
  EXPECT_TRUE(world.engine->takeNotices().empty());
}

TEST_F(GameScene, FontHelperCoversTheTitles) {
  const CambiarFuenteScript& fonts = only<CambiarFuenteScript>();
  EXPECT_EQ(fonts.Fuente, "DejaVuSans-Bold");
  // Fatal when empty, because the loop below would otherwise pass without checking any title.
  ASSERT_FALSE(fonts.CamposDeTexto.empty());
  for (const Ref<Text>& t : fonts.CamposDeTexto) {
    ASSERT_TRUE(t);
    EXPECT_EQ(t->font, "DejaVuSans-Bold") << t.object()->name();
  }
}

TEST_F(GameScene, ManualSaveIsConfirmedOnlyWhenItWentWell) {
  Object& saved = world.object("AvisoPartidaGuardada");
  EXPECT_FALSE(saved.activeSelf());
  // Makes the sync step of the next save fail with an I/O error. The failure applies once: the
  // second press succeeds with nothing reset in between.
  world.files.failAt(FaultyFileSystem::Step::Sync, EIO);
  ASSERT_TRUE(world.tapObject("BotonGuardarPartida"));
  EXPECT_FALSE(saved.activeSelf()) << "a failed save says nothing went well";
  ASSERT_TRUE(world.tapObject("BotonGuardarPartida"));
  EXPECT_TRUE(saved.activeSelf());
  world.advance(2);
  EXPECT_FALSE(saved.activeSelf()) << "the confirmation goes after a moment";
}

// The data directory moved away while the game runs: the manual save never confirms, and the
// standing notice says why on every screen until the directory is back and a save goes through.
TEST_F(GameScene, WhileSavesWaitTheNoticeStaysAndNothingIsConfirmed) {
  Object& saved = world.object("AvisoPartidaGuardada");
  Object& waits = world.object("AvisoGuardadoEnEspera");
  world.frames(1);
  EXPECT_FALSE(waits.activeSelf());
  // The lock keeps an open descriptor on the data directory, and it has to stay alive for the rest
  // of the test because the anchor below uses that descriptor.
  const auto lock = DirectoryLock::take(world.dataDirectory);
  ASSERT_TRUE(lock.ok()) << lock.problem().message;
  // Ties the path to the directory that is open now, so that a save can tell when the path no
  // longer leads to it.
  world.posix.anchor(world.dataDirectory, lock.value()->descriptor());
  const std::string elsewhere = world.temp.path() + "/elsewhere";
  // A real rename on disk: the open descriptor follows the directory to its new place, while the
  // old path leads nowhere.
  std::filesystem::rename(world.dataDirectory, elsewhere);

  std::size_t notices = 0;
  for (int press = 0; press < 3; ++press) {
    ASSERT_TRUE(world.tapObject("BotonGuardarPartida"));
    // Taking the notices empties the list, so they are added up over the three presses. Three
    // refused saves must give one notice in total, not three.
    notices += world.engine->takeNotices().size();
    world.frames(1);
    EXPECT_FALSE(saved.activeSelf()) << "press " << press << " confirmed a save that was refused";
    EXPECT_TRUE(waits.activeSelf());
  }
  EXPECT_EQ(notices, 1u) << "the player is told once per suspension";
  EXPECT_EQ(world.object("AvisoGuardadoEnEsperaTexto").require<Text>().text, say(TextId::SavingWaitsForTheDirectory));
  ASSERT_TRUE(world.tapObject("BotonJugar"));
  world.advance(1);
  EXPECT_TRUE(waits.activeInHierarchy()) << "the notice stays on every screen";

  std::filesystem::rename(elsewhere, world.dataDirectory);
  Object& game = world.object("GameManager");
  // Called on the manager directly instead of through the button, so the save does not depend on
  // which screen is showing after BotonJugar. The path leads to the anchored directory again, and
  // a successful save is what clears the notice.
  world.engine->runEvent("GuardadoManual", &game, [&] { world.engine->call(game, "GuardadoManual"); });
  world.frames(1);
  EXPECT_FALSE(waits.activeSelf());
}

}  // namespace
}  // namespace estrellas::testing
