#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/questions.h"
#include "screens/scene_style.h"
#include "core/game_manager.h"
#include "engine/object.h"

namespace estrellas {

class DarRespuestaPorVerAnuncio;
class MomentoDeRespuesta;
class Celebracion;

// The face CambiarFuenteScript gives the labels made bold.
inline constexpr std::string_view kBoldFace = "DejaVuSans-Bold";

// What the parts of the scene builder share while the scene "JuegoQuiz" is laid out. The
// top-level objects are made first, in drawing order (later siblings sit on top), so that any
// part can bind controls to any of them; each part then fills its own. It is shared with the
// question views built after the scene (buildTierPanels).
struct SceneBuild : std::enable_shared_from_this<SceneBuild> {
  SceneBuild(Object& rootObject, Object& mainCanvas, GameManager& quiz, Object& quizObject, Object& sounds,
             DarRespuestaPorVerAnuncio& hintRevealer)
      : root(rootObject), canvas(mainCanvas), game(quiz), gameObject(quizObject), soundsObject(sounds),
        hints(hintRevealer) {}

  Object& root;
  Object& canvas;       // the main canvas
  GameManager& game;    // on the object "GameManager", beside CargarYGuardar
  Object& gameObject;
  Object& soundsObject;  // carries the SoundsManager
  DarRespuestaPorVerAnuncio& hints;
  ui::Fonts fonts;

  // Sound templates, under an inactive holder so that they never play themselves.
  Object* sonidoCorrecto = nullptr;
  Object* sonidoIncorrecto = nullptr;
  Object* sonidoToque = nullptr;

  Object* menu = nullptr;
  Object* selector = nullptr;
  std::array<Object*, kTierCount> tierPanels{};
  Object* recuperarMonedas = nullptr;
  Object* bar = nullptr;
  Object* faltanEstrellas = nullptr;
  Object* noHayEstrellas = nullptr;
  Object* confirmarBorrado = nullptr;
  Object* partida = nullptr;               // export and import
  Object* confirmarImportacion = nullptr;
  Object* avisoPartida = nullptr;
  Object* privacidad = nullptr;            // the privacy statement
  Object* juegoCompletado = nullptr;
  Celebracion* juegoCompletadoParty = nullptr;
  Object* logros = nullptr;
  Object* listaLogros = nullptr;
  Object* miniJuego = nullptr;
  Object* momentLayer = nullptr;  // over the whole scene, with its MomentoDeRespuesta
  MomentoDeRespuesta* momento = nullptr;

};

void buildSoundTemplates(SceneBuild& scene);
void buildStarsBar(SceneBuild& scene);
void buildMainMenu(SceneBuild& scene);
void buildSelector(SceneBuild& scene);
void buildTierPanels(SceneBuild& scene, const std::vector<Question>& questions);
void buildHintFollowUp(SceneBuild& scene);
void buildModals(SceneBuild& scene);
void buildProgressTransfer(SceneBuild& scene);
void buildPrivacy(SceneBuild& scene);
void buildAchievements(SceneBuild& scene);
void buildMinigame(SceneBuild& scene);
void buildAnswerMoment(SceneBuild& scene);

// Binds the button-click sound to a control, before its other bindings; returns the control.
Object& withClick(SceneBuild& scene, Object& control);

}  // namespace estrellas
