#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/progress_record.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/text.h"

namespace estrellas {

class CargarYGuardar;

// The scene the quiz core reloads to rebuild the screen.
inline constexpr std::string_view kQuizSceneName = "JuegoQuiz";

// The seven menu panels, in panel order: main menu, difficulty selector, then the five tiers.
inline constexpr int kPanelCount = 2 + kTierCount;

// The menu panels that were open when the quiz core last reloaded the scene, in panel order.
// Process-wide like the progress record, but never saved: the next start-up reopens them.
struct RememberedPanels {
  std::array<bool, kPanelCount> open{};
};

// What the quiz core needs of the achievements panel (LogrosScript, one layer up): to take the
// recorded achievement flags as its own.
class AchievementsPanel : public Component {
 public:
  virtual void setPanelFlags(const std::array<bool, kAchievementCount>& flags) = 0;
};

// The quiz core: shows the progress record on the screen, records answers, gives lost stars back,
// erases the progress, gates the harder tiers and records achievements. The record itself is
// process-wide (Runtime state ProgressRecord); this component is created anew at every scene load.
// Per-question element arrays hold question N at index N-1.
class GameManager final : public Behaviour<GameManager> {
 public:
  static constexpr std::string_view kKind = "GameManager";
  static void describe(OperationsOf<GameManager>& ops);

  // --- scene content ---
  std::string URLPlayStore;
  // The privacy statement's web page that AbrirUrl opens: the address the build was configured
  // with, set by the scene content (empty when the build names none; the game shows the
  // statement itself).
  std::string URLPrivacidad;
  Ref<Text> EstrellasGanadasText, EstrellasPerdidasText;
  Ref<Object> CanvasMiniJuego, PanelLogros;
  std::array<Ref<Object>, kQuestionCount> PreguntaPalomaCorrecto, PreguntaPalomaIncorrecto;
  std::array<Ref<Object>, kQuestionCount> PantallaBloqueadaIncorrecto, PantallaBloqueadaCorrecto;
  Ref<Object> PanelNoHayEstrellasParaRecuperar;
  Ref<Object> MenuPrincipal, SelectorDeDificultad;
  Ref<Object> PanelFaltanEstrellas, PanelJuegoCompletado;
  // Per tier, in the order of kTiers: its question grid (DificultadPrincipiante, ...) and, for the
  // gated tiers 1-4, the selector's open and locked badges (NormalDesbloqueado, NormalBloqueado, ...).
  std::array<Ref<Object>, kTierCount> Dificultad, Desbloqueado, Bloqueado;

  // --- answers ---
  void Respuesta(const Argument& TipoDeRespuesta);

  // --- start-up and board restore ---
  void VerificadorAlCargarPartida();
  void ReactivarCanvasAnterior();
  void VerificarCanvasActivo();

  // --- gating, completion and shortcuts ---
  // IniciarDificultadNormal, ... (kTiers[tier].gate): opens the tier's grid if enough stars are won.
  void openTier(std::size_t tier);
  void VerificarDificultadDesbloqueada();
  void DestruirPantallaJuegoCompletado();
  void GuardadoManual();
  void AbrirUrl();
  void AbrirUrlPlayStore();
  void DesbloquearTodasLasEstrellas();

  // --- achievements ---
  void LogrosDesbloqueados(const Argument& Logro);
  void CargarLogros();

  // --- lost-star recovery and reset ---
  void RestablecerEstrellasPerdidas();
  void ActivaBoolRestablecer();
  void BorrarPartida();
  void IniciarMinijuego();

  ProgressRecord& progress() const;
  RememberedPanels& rememberedPanels() const;

 protected:
  void onStart() override;

 private:
  // The seven menu panels in panel order: main menu, selector, then the five tiers.
  std::array<Ref<Object>*, kPanelCount> menuPanels();
  void save();
  // The grid mark and the locked screen of question index i for a right or a wrong answer.
  void showMarks(std::size_t i, bool correct, bool shown);

  Ref<CargarYGuardar> cargarYGuardar;
  bool SeMostroPanelJuegoCompletado = false;
  std::int32_t ContadorDesbloquearTodo = 0;
};

}  // namespace estrellas
