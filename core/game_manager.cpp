#include "core/game_manager.h"

#include <string>

#include "core/answer_token.h"
#include "persistence/cargar_y_guardar.h"
#include "engine/engine.h"
#include "engine/runtime.h"
#include "engine/singleton.h"

namespace estrellas {

void GameManager::describe(OperationsOf<GameManager>& ops) {
  ops.add("Respuesta", &GameManager::Respuesta)
      .add("VerificadorAlCargarPartida", &GameManager::VerificadorAlCargarPartida)
      .add("ReactivarCanvasAnterior", &GameManager::ReactivarCanvasAnterior)
      .add("VerificarCanvasActivo", &GameManager::VerificarCanvasActivo)
      .add("VerificarDificultadDesbloqueada", &GameManager::VerificarDificultadDesbloqueada)
      .add("DestruirPantallaJuegoCompletado", &GameManager::DestruirPantallaJuegoCompletado)
      .add("GuardadoManual", &GameManager::GuardadoManual)
      .add("AbrirUrl", &GameManager::AbrirUrl)
      .add("AbrirUrlPlayStore", &GameManager::AbrirUrlPlayStore)
      .add("DesbloquearTodasLasEstrellas", &GameManager::DesbloquearTodasLasEstrellas)
      .add("LogrosDesbloqueados", &GameManager::LogrosDesbloqueados)
      .add("CargarLogros", &GameManager::CargarLogros)
      .add("RestablecerEstrellasPerdidas", &GameManager::RestablecerEstrellasPerdidas)
      .add("ActivaBoolRestablecer", &GameManager::ActivaBoolRestablecer)
      .add("BorrarPartida", &GameManager::BorrarPartida)
      .add("IniciarMinijuego", &GameManager::IniciarMinijuego);
  for (std::size_t t = 1; t < kTiers.size(); ++t)
    ops.add(std::string(kTiers[t].gate), [t](GameManager& game) { game.openTier(t); });
}

ProgressRecord& GameManager::progress() const { return runtime().state<ProgressRecord>(); }
RememberedPanels& GameManager::rememberedPanels() const { return runtime().state<RememberedPanels>(); }

std::array<Ref<Object>*, kPanelCount> GameManager::menuPanels() {
  std::array<Ref<Object>*, kPanelCount> panels{&MenuPrincipal, &SelectorDeDificultad};
  for (std::size_t t = 0; t < Dificultad.size(); ++t) panels[2 + t] = &Dificultad[t];
  return panels;
}

void GameManager::showMarks(std::size_t i, bool correct, bool shown) {
  (correct ? PreguntaPalomaCorrecto : PreguntaPalomaIncorrecto)[i]->setActive(shown);
  // A question's view not built yet has no result screens; it takes its grid mark's state when
  // it is built.
  Ref<Object>& locked = (correct ? PantallaBloqueadaCorrecto : PantallaBloqueadaIncorrecto)[i];
  if (locked.wasSet()) locked->setActive(shown);
}

void GameManager::save() {
  if (!cargarYGuardar)
    throw MissingReference("'" + object().name() + "' has no CargarYGuardar to save the progress with");
  cargarYGuardar->Guardar(progress());
}

// --- start-up ---

void GameManager::onStart() {
  FramePacing& pacing = runtime().services().pacing;
  pacing.vSyncCount = 0;
  pacing.targetFrameRate = 120;
  // A missing persistence component is reported by the first save that needs it.
  if (CargarYGuardar* persistence = object().get<CargarYGuardar>()) cargarYGuardar = Ref<CargarYGuardar>(*persistence);
  singletonSlot<GameManager>(runtime()) = Ref<GameManager>(*this);
  CargarLogros();
  VerificadorAlCargarPartida();
  ReactivarCanvasAnterior();
  VerificarDificultadDesbloqueada();
}

void GameManager::VerificadorAlCargarPartida() {
  const ProgressRecord& record = progress();
  for (int n = 1; n <= kQuestionCount; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    const QuestionState& state = record.state(n);
    if (stateIs(state, "in")) {
      EstrellasPerdidasText->setText(std::to_string(record.EstrellasPerdidas));
      showMarks(i, false, true);
    }
    if (stateIs(state, "co")) {
      EstrellasGanadasText->setText(std::to_string(record.EstrellasGanadas));
      showMarks(i, true, true);
    }
  }
}

void GameManager::ReactivarCanvasAnterior() {
  std::array<bool, kPanelCount>& remembered = rememberedPanels().open;
  const auto panels = menuPanels();
  for (std::size_t flag = 0; flag < panels.size(); ++flag) {
    if (!remembered[flag]) continue;
    for (std::size_t p = 0; p < panels.size(); ++p) (*panels[p])->setActive(p == flag);
  }
  remembered.fill(false);
}

void GameManager::VerificarCanvasActivo() {
  std::array<bool, kPanelCount>& remembered = rememberedPanels().open;
  const auto panels = menuPanels();
  for (std::size_t p = 0; p < panels.size(); ++p)
    if ((*panels[p])->activeInHierarchy()) remembered[p] = true;
  engine().loadScene(std::string(kQuizSceneName));
}

// --- answers ---

void GameManager::Respuesta(const Argument& TipoDeRespuesta) {
  if (!TipoDeRespuesta) return;
  const std::optional<Answer> answer = parseAnswerToken(*TipoDeRespuesta);
  if (!answer) return;
  ProgressRecord& record = progress();
  const auto i = static_cast<std::size_t>(answer->question - 1);
  if (answer->outcome == Outcome::Correct) {
    record.EstrellasGanadas = wrappingAdd(record.EstrellasGanadas, 1);
    EstrellasGanadasText->setText(std::to_string(record.EstrellasGanadas));
    showMarks(i, true, true);
    record.state(answer->question) = "co";
  } else {
    record.EstrellasPerdidas = wrappingAdd(record.EstrellasPerdidas, 1);
    EstrellasPerdidasText->setText(std::to_string(record.EstrellasPerdidas));
    showMarks(i, false, true);
    record.state(answer->question) = "in";
  }
  save();
}

// --- gating, completion and shortcuts ---

void GameManager::openTier(std::size_t tier) {
  if (kTiers[tier].opensWith(progress().EstrellasGanadas)) {
    Dificultad[tier]->setActive(true);
    SelectorDeDificultad->setActive(true);
  } else {
    PanelFaltanEstrellas->setActive(true);
  }
}

void GameManager::VerificarDificultadDesbloqueada() {
  const std::int32_t stars = progress().EstrellasGanadas;
  for (std::size_t t = 1; t < kTiers.size(); ++t) {
    const bool open = kTiers[t].opensWith(stars);
    Desbloqueado[t]->setActive(open);
    Bloqueado[t]->setActive(!open);
  }
  if (stars < kStarsToCompleteGame) return;
  // Once the player has removed the panel it stays gone for this scene load; a panel the scene
  // never named is a content error.
  if (!PanelJuegoCompletado.wasSet()) throw MissingReference("PanelJuegoCompletado is not set");
  Object* panel = PanelJuegoCompletado.get();
  if (panel == nullptr) return;
  if (SeMostroPanelJuegoCompletado) {
    panel->setActive(false);
    return;
  }
  panel->setActive(true);
  SeMostroPanelJuegoCompletado = true;
}

void GameManager::DestruirPantallaJuegoCompletado() { engine().destroy(*PanelJuegoCompletado); }

void GameManager::GuardadoManual() { save(); }

void GameManager::AbrirUrl() { runtime().services().web->open(URLPrivacidad); }

void GameManager::AbrirUrlPlayStore() { runtime().services().web->open(URLPlayStore); }

void GameManager::DesbloquearTodasLasEstrellas() {
  ContadorDesbloquearTodo = wrappingAdd(ContadorDesbloquearTodo, 1);
  if (ContadorDesbloquearTodo != 20) return;
  progress().EstrellasGanadas = kStarsToCompleteGame;
  engine().loadScene(std::string(kQuizSceneName));
}

// --- achievements ---

void GameManager::LogrosDesbloqueados(const Argument& Logro) {
  ProgressRecord& record = progress();
  for (std::size_t a = 0; a < record.achievements.size(); ++a)
    if (Logro && *Logro == achievement(a).key) record.achievements[a] = true;
  save();
}

void GameManager::CargarLogros() {
  AchievementsPanel* logros = PanelLogros->get<AchievementsPanel>();
  if (logros == nullptr) throw MissingReference("'" + PanelLogros->name() + "' has no LogrosScript to show the achievements");
  logros->setPanelFlags(progress().achievements);
}

// --- lost-star recovery and reset ---

void GameManager::RestablecerEstrellasPerdidas() {
  ProgressRecord& record = progress();
  for (int n = 1; n <= kQuestionCount; ++n) {
    if (!stateIs(record.state(n), "in")) continue;
    showMarks(static_cast<std::size_t>(n - 1), false, false);
    record.state(n) = "";
  }
}

void GameManager::ActivaBoolRestablecer() {
  RestablecerEstrellasPerdidas();
  ProgressRecord& record = progress();
  record.EstrellasPerdidas = 0;
  EstrellasPerdidasText->setText(std::to_string(record.EstrellasPerdidas));
  save();
}

void GameManager::BorrarPartida() {
  progress() = emptyProgress();
  save();
  engine().loadScene(std::string(kQuizSceneName));
}

void GameManager::IniciarMinijuego() {
  if (progress().EstrellasPerdidas >= 1) {
    CanvasMiniJuego->setActive(true);
    engine().send(*CanvasMiniJuego, "ResetearVecesTocado");
  } else {
    PanelNoHayEstrellasParaRecuperar->setActive(true);
  }
}

}  // namespace estrellas
