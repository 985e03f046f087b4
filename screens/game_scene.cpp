#include "screens/game_scene.h"

#include "results/momento_de_respuesta.h"
#include "content/questions.h"
#include "screens/scene_build.h"
#include "screens/scene_names.h"
#include "persistence/cargar_y_guardar.h"
#include "text/catalogue.h"
#include "ui/aviso_de_guardado_en_espera.h"
#include "ui/cambiar_fuente_script.h"
#include "hint/dar_respuesta_por_ver_anuncio.h"

namespace estrellas {

namespace {

void buildQuizScene(Object& root, const WebAddresses& addresses) {
  const std::vector<Question>& questions = gameQuestions();

  Object& gameObject = root.addChild("GameManager");
  GameManager& game = gameObject.add<GameManager>();
  gameObject.add<CargarYGuardar>();
  game.URLPlayStore = addresses.rating;
  game.URLPrivacidad = addresses.privacy;
  Object& soundsObject = root.addChild("SoundsManager");
  DarRespuestaPorVerAnuncio& hints = root.addChild("DarRespuestaPorVerAnuncio").add<DarRespuestaPorVerAnuncio>();

  Object& canvas = root.addChild(std::string(kCanvas));
  canvas.add<Image>(ui::colour::kBackground);

  // Top-level objects in drawing order: the screens, the hint's follow-up control, the stars
  // bar, the modal panels, the achievements (announcements on top of everything) and, over
  // the whole main canvas, the minigame.
  auto shared = std::make_shared<SceneBuild>(root, canvas, game, gameObject, soundsObject, hints);
  SceneBuild& scene = *shared;
  const Layout& screenArea = ui::kScreenArea;
  scene.menu = &ui::screen(canvas, std::string(kMenuPrincipal), screenArea, true);
  scene.selector = &ui::screen(canvas, std::string(kSelector), screenArea, false);
  for (std::size_t t = 0; t < kTiers.size(); ++t)
    scene.tierPanels[t] = &ui::screen(canvas, std::string(kTiers[t].panel), screenArea, false);
  scene.recuperarMonedas = &canvas.addChild(std::string(kBotonRecuperarMonedas));
  scene.bar = &canvas.addChild("BarraSuperior", Layout::row(0, ui::kBarHeight));
  scene.bar->frame = ContentFrame{{kCanvasWidth, ui::kBarHeight}, {kWideCanvasWidth, ui::kBarHeight}, {0.5f, 0.5f}, std::nullopt};
  // While saves wait (the save file cannot be read, the data directory is gone from its path),
  // a standing notice along the bottom says so on every screen; presses go through it.
  Object& waits = ui::shape(canvas, "AvisoGuardadoEnEspera", Layout{{0, 1}, {1, 1}, {0, -130}, {0, 0}},
                            ui::colour::kRedDeep);
  Text& waitsText = ui::label(waits, "AvisoGuardadoEnEsperaTexto", Layout::fill(10),
                              say(TextId::SavingWaitsForTheDirectory), ui::kSmallestText, ui::colour::kRedLight);
  waits.wideLayout = Layout{{0, 1}, {1, 1}, {0, -70}, {0, 0}};  // one line across the width
  waits.setActive(false);
  AvisoDeGuardadoEnEspera& waiting = canvas.add<AvisoDeGuardadoEnEspera>();
  waiting.notice = waits;
  waiting.text = waitsText;
  scene.faltanEstrellas = &ui::modal(canvas, "PanelFaltanEstrellas");
  scene.noHayEstrellas = &ui::modal(canvas, "PanelNoHayEstrellasParaRecuperar");
  scene.confirmarBorrado = &ui::modal(canvas, std::string(kPanelConfirmarBorrado));
  scene.partida = &ui::modal(canvas, "PanelPartida");
  scene.confirmarImportacion = &ui::modal(canvas, "PanelConfirmarImportacion");
  scene.avisoPartida = &ui::modal(canvas, "PanelAvisoPartida");
  scene.privacidad = &ui::modal(canvas, std::string(kPanelPrivacidad));
  scene.juegoCompletado = &ui::modal(canvas, "PanelJuegoCompletado");
  scene.logros = &canvas.addChild("PanelLogros");
  scene.listaLogros = &ui::screen(*scene.logros, std::string(kListaLogros), screenArea, false);
  scene.momentLayer = &root.addChild("MomentoDeRespuesta");
  scene.momento = &scene.momentLayer->add<MomentoDeRespuesta>();
  scene.miniJuego = &root.addChild(std::string(kCanvasMiniJuego));

  buildSoundTemplates(scene);
  buildMainMenu(scene);
  buildSelector(scene);
  buildTierPanels(scene, questions);
  buildHintFollowUp(scene);
  buildStarsBar(scene);
  buildModals(scene);
  buildProgressTransfer(scene);
  buildPrivacy(scene);
  buildAchievements(scene);
  buildMinigame(scene);
  buildAnswerMoment(scene);

  CambiarFuenteScript& fonts = canvas.add<CambiarFuenteScript>();
  fonts.Fuente = std::string(kBoldFace);
  fonts.CamposDeTexto = std::move(scene.fonts.bold);
  scene.fonts.bold.clear();
}

}  // namespace

WebAddresses configuredWebAddresses() { return {ESTRELLAS_PRIVACY_ADDRESS, ESTRELLAS_RATING_ADDRESS}; }

void registerGameScenes(SceneRegistry& registry, WebAddresses addresses) {
  registry.add(std::string(kGameSceneName), [addresses = std::move(addresses)](Object& root) { buildQuizScene(root, addresses); });
}

}  // namespace estrellas
