#pragma once
// A small "JuegoQuiz" scene for the quiz-core, achievements and save tests: one GameManager with
// its CargarYGuardar, every element the quiz core references (every question of the table), the
// achievements panel, a stand-in for the minigame, and a few real buttons bound by name.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "achievements/logros_script.h"
#include "core/game_manager.h"
#include "model/progress_record.h"
#include "persistence/cargar_y_guardar.h"
#include "persistence/nrbf_reader.h"
#include "persistence/nrbf_writer.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/text.h"
#include "tests/support/test_world.h"

namespace estrellas {
// Readable failure messages for record comparisons: only the values that are not the defaults.
inline void PrintTo(const ProgressRecord& r, std::ostream* os) {
  *os << "{won " << r.EstrellasGanadas << ", lost " << r.EstrellasPerdidas;
  for (int n = 1; n <= kQuestionCount; ++n) {
    const QuestionState& s = r.states[static_cast<std::size_t>(n - 1)];
    if (!s) *os << ", " << n << ":null";
    else if (!s->empty()) *os << ", " << n << ":\"" << *s << '"';
  }
  for (std::size_t a = 0; a < r.achievements.size(); ++a)
    if (r.achievements[a]) *os << ", " << achievement(a).recordFlag;
  *os << "}";
}
}  // namespace estrellas

namespace estrellas::testing {

// Stands in for the minigame on its canvas: counts the "ResetearVecesTocado" messages.
class MinigameStandIn final : public Behaviour<MinigameStandIn> {
 public:
  static constexpr std::string_view kKind = "MinigameStandIn";
  static void describe(OperationsOf<MinigameStandIn>& ops) {
    ops.add("ResetearVecesTocado", &MinigameStandIn::ResetearVecesTocado);
  }
  void ResetearVecesTocado() { ++resets; }
  int resets = 0;
};

inline constexpr const char* kSceneLabelText = "texto de escena";
inline constexpr const char* kStoreAddress = "https://tienda.invalid/estrellas";
inline constexpr const char* kPrivacyAddress = "https://tienda.invalid/privacidad";

// Names of the seven menu panels, in panel order.
inline const std::array<std::string, kPanelCount> kMenuPanelNames = [] {
  std::array<std::string, kPanelCount> names{"MenuPrincipal", "SelectorDeDificultad"};
  for (std::size_t t = 0; t < kTiers.size(); ++t) names[2 + t] = std::string(kTiers[t].panel);
  return names;
}();
inline std::string announcementName(std::size_t a) { return std::string(achievement(a).announcement); }

inline std::string correctMark(int n) { return "Pregunta" + std::to_string(n) + "PalomaCorrecto"; }
inline std::string wrongMark(int n) { return "Pregunta" + std::to_string(n) + "PalomaIncorrecto"; }
inline std::string lockedCorrect(int n) { return "Pantalla" + std::to_string(n) + "BloqueadaCorrecto"; }
inline std::string lockedWrong(int n) { return "Pantalla" + std::to_string(n) + "BloqueadaIncorrecto"; }
inline std::string detail(int n) { return "Pregunta" + std::to_string(n) + "Detallada"; }
inline std::string answerButton(int n, const char* outcome) { return "Respuesta" + std::to_string(n) + outcome; }

struct QuizSceneOptions {
  bool panelLogrosActive = false;
  bool panelLogrosHasScript = true;
  bool withPersistence = true;
  bool withCompletedPanel = true;
  std::string urlPlayStore = kStoreAddress;
  std::string urlPrivacidad = kPrivacyAddress;
  // Which of the seven menu panels the scene content opens, in panel order.
  std::array<bool, kPanelCount> panelsOpenAtLoad = {true, false, false, false, false, false, false};
};

inline Object& addButton(Object& parent, const std::string& name, Layout layout, Binding binding) {
  Object& o = parent.addChild(name, layout);
  o.add<Image>(Color::rgb(0x3366CC));
  o.add<Button>().on(std::move(binding));
  return o;
}

inline Object& addInactive(Object& parent, const std::string& name, Layout layout = Layout::fill()) {
  Object& o = parent.addChild(name, layout);
  o.setActive(false);
  return o;
}

inline void buildQuizScene(Object& root, const QuizSceneOptions& options) {
  Object& gmObject = root.addChild("GameManager");
  GameManager& gm = gmObject.add<GameManager>();
  if (options.withPersistence) gmObject.add<CargarYGuardar>();
  gm.URLPlayStore = options.urlPlayStore;
  gm.URLPrivacidad = options.urlPrivacidad;

  Object& canvas = root.addChild("Canvas");
  gm.EstrellasGanadasText = canvas.addChild("EstrellasGanadasText", Layout::box(0, 0, 300, 80)).add<Text>(kSceneLabelText);
  gm.EstrellasPerdidasText = canvas.addChild("EstrellasPerdidasText", Layout::box(300, 0, 300, 80)).add<Text>(kSceneLabelText);

  std::array<Ref<Object>*, kPanelCount> panels{&gm.MenuPrincipal, &gm.SelectorDeDificultad};
  for (std::size_t t = 0; t < kTiers.size(); ++t) panels[2 + t] = &gm.Dificultad[t];
  for (std::size_t p = 0; p < panels.size(); ++p) {
    Object& panel = canvas.addChild(kMenuPanelNames[p], Layout::row(100, 200));
    panel.setActive(options.panelsOpenAtLoad[p]);
    *panels[p] = panel;
  }
  Object& menu = *gm.MenuPrincipal;
  addButton(menu, "BotonGuardar", Layout::box(0, 0, 200, 200), Binding::call(gmObject, "GuardadoManual"));
  addButton(menu, "BotonDesbloquear", Layout::box(220, 0, 200, 200), Binding::call(gmObject, "DesbloquearTodasLasEstrellas"));
  addButton(menu, "BotonMinijuego", Layout::box(440, 0, 200, 200), Binding::call(gmObject, "IniciarMinijuego"));
  addButton(menu, "BotonBorrar", Layout::box(660, 0, 200, 200), Binding::call(gmObject, "BorrarPartida"));

  Object& questions = canvas.addChild("Preguntas", Layout::row(600, 800));
  for (int n = 1; n <= kQuestionCount; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    questions.addChild("Pregunta" + std::to_string(n), Layout::box(0, 0, 10, 10));
    gm.PreguntaPalomaCorrecto[i] = addInactive(questions, correctMark(n));
    gm.PreguntaPalomaIncorrecto[i] = addInactive(questions, wrongMark(n));
    Object& detailView = addInactive(questions, detail(n));
    const std::string number = std::to_string(n);
    addButton(detailView, answerButton(n, "co"), Layout::box(100, 100, 400, 200),
              Binding::call(gmObject, "Respuesta", number + "co"));
    addButton(detailView, answerButton(n, "in"), Layout::box(580, 100, 400, 200),
              Binding::call(gmObject, "Respuesta", number + "in"));
    // The locked screens lie over the answer controls and catch their touches.
    Object& wrong = addInactive(detailView, lockedWrong(n));
    wrong.add<Image>(Color::rgb(0x000000, 0.5f));
    gm.PantallaBloqueadaIncorrecto[i] = wrong;
    Object& right = addInactive(detailView, lockedCorrect(n));
    right.add<Image>(Color::rgb(0x000000, 0.5f));
    gm.PantallaBloqueadaCorrecto[i] = right;
  }

  gm.PanelNoHayEstrellasParaRecuperar = addInactive(canvas, "PanelNoHayEstrellasParaRecuperar");
  gm.PanelFaltanEstrellas = addInactive(canvas, "PanelFaltanEstrellas");
  if (options.withCompletedPanel) gm.PanelJuegoCompletado = addInactive(canvas, "PanelJuegoCompletado");
  for (std::size_t t = 1; t < kTiers.size(); ++t) {
    gm.Desbloqueado[t] = addInactive(canvas, std::string(kTiers[t].openBadge));
    gm.Bloqueado[t] = canvas.addChild(std::string(kTiers[t].lockedBadge));
  }

  Object& minigame = addInactive(root, "CanvasMiniJuego");
  minigame.add<MinigameStandIn>();
  gm.CanvasMiniJuego = minigame;

  Object& panelLogros = root.addChild("PanelLogros");
  panelLogros.setActive(options.panelLogrosActive);
  gm.PanelLogros = panelLogros;
  if (options.panelLogrosHasScript) {
    LogrosScript& logros = panelLogros.add<LogrosScript>();
    for (std::size_t a = 0; a < kAchievementCount; ++a) {
      logros.Anuncio[a] = addInactive(panelLogros, announcementName(a));
      logros.Logro[a] = addInactive(panelLogros, "Logro" + std::to_string(a + 1));
      logros.BloqueadoLogro[a] = panelLogros.addChild("BloqueadoLogro" + std::to_string(a + 1));
    }
    // Scene content may give the flags any value; start-up overwrites them from the record.
    logros.Conseguido.fill(true);
    addButton(panelLogros, "BotonLogros", Layout::box(0, 1700, 200, 200),
              Binding::call(panelLogros, "ComprobarLosLogrosEnLAUI"));
  }
}

// A process with the quiz scene: loads it, runs operations as controls do, reads the save file.
class QuizFixture : public ::testing::Test {
 protected:
  void load(QuizSceneOptions options = {}) {
    options_ = std::move(options);
    world.loadScene(std::string(kQuizSceneName), [this](Object& root) { buildQuizScene(root, options_); });
  }
  // Loads the scene again in the same process, as the quiz core's reloads do.
  void reload() { world.engine->loadScene(std::string(kQuizSceneName)); }
  // A new process on the same data directory, with the scene loaded.
  void restartProcess() {
    world.restart();
    load(options_);
  }

  Object& object(const std::string& name) { return world.object(name); }
  bool active(const std::string& name) { return world.object(name).activeSelf(); }
  std::string text(const std::string& name) { return world.object(name).require<Text>().text; }
  Object& gmObject() { return world.object("GameManager"); }
  GameManager& gm() { return gmObject().require<GameManager>(); }
  LogrosScript& logros() { return world.object("PanelLogros").require<LogrosScript>(); }
  ProgressRecord& record() { return world.runtime->state<ProgressRecord>(); }
  std::array<bool, kPanelCount>& rememberedPanels() { return world.runtime->state<RememberedPanels>().open; }

  // Runs an operation of the quiz core as a control does (one event) and returns the errors the
  // engine reported for it.
  std::vector<std::string> run(std::string_view operation, Argument argument = std::nullopt) {
    return runOn(gmObject(), operation, std::move(argument));
  }
  std::vector<std::string> runOn(Object& target, std::string_view operation, Argument argument = std::nullopt) {
    world.engine->takeNotices();
    world.engine->runEvent(operation, &target, [&] { world.engine->call(target, operation, argument); });
    return world.engine->takeNotices();
  }

  // Number of marks and locked screens active over every question.
  int activeQuestionElements() {
    int n = 0;
    for (int q = 1; q <= kQuestionCount; ++q)
      for (const std::string& name : {correctMark(q), wrongMark(q), lockedCorrect(q), lockedWrong(q)})
        n += active(name) ? 1 : 0;
    return n;
  }

  std::string savePath() const { return world.dataDirectory + "/datos.dat"; }
  bool saveFileExists() { return world.posix.exists(savePath()); }
  std::vector<std::uint8_t> saveFileBytes() { return world.posix.readFile(savePath(), std::size_t{1} << 26); }
  void writeSaveFile(const std::vector<std::uint8_t>& bytes) { world.posix.writeAtomically(savePath(), bytes); }
  void writeSaveFile(const ProgressRecord& values) { writeSaveFile(encodeSaveRecord(values)); }
  // The record in the save file; fails the test when there is none or it does not decode.
  ProgressRecord savedRecord() {
    if (!saveFileExists()) {
      ADD_FAILURE() << "no save file at " << savePath();
      return {};
    }
    const DecodeResult decoded = decodeSaveRecord(saveFileBytes());
    if (!decoded.ok()) {
      ADD_FAILURE() << "save file does not decode: " << decoded.problem().message << " at byte " << decoded.problem().offset;
      return {};
    }
    return decoded.value().record;
  }

  TestWorld world;

 private:
  QuizSceneOptions options_;
};

}  // namespace estrellas::testing
