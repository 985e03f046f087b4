#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/tiers.h"

namespace estrellas {

// Names of scene objects that the builder gives and that the headless driver and the tests
// look up. Per-question names take the question number N (1 to kQuestionCount).

// Tier names, tier panels, badges and achievement announcements are in model/tiers.h.

inline constexpr std::string_view kCanvas = "Canvas";
inline constexpr std::string_view kMenuPrincipal = "MenuPrincipal";
inline constexpr std::string_view kSelector = "SelectorDeDificultad";
inline constexpr std::string_view kBotonJugar = "BotonJugar";
inline constexpr std::string_view kBotonLogros = "BotonLogros";
inline constexpr std::string_view kBotonBorrarPartida = "BotonBorrarPartida";
inline constexpr std::string_view kPanelConfirmarBorrado = "PanelConfirmarBorrado";
inline constexpr std::string_view kBotonConfirmarBorrado = "BotonConfirmarBorrado";  // "Sí, borrar"
inline constexpr std::string_view kBotonMinijuego = "BotonMinijuego";
inline constexpr std::string_view kTituloJuego = "TituloJuego";  // the hidden unlock-all control
inline constexpr std::string_view kListaLogros = "ListaLogros";  // the achievements list view
inline constexpr std::string_view kCanvasMiniJuego = "CanvasMiniJuego";
inline constexpr std::string_view kGusano = "Gusano";  // the grub (bound to TocarGrub)
inline constexpr std::string_view kBotonRecuperarMonedas = "BotonRecuperarMonedas";
inline constexpr std::string_view kSoundTemplates = "PlantillasDeSonido";
// The main menu's links: Privacidad opens the privacy statement's panel (with a link to its web
// page when the build has one); Valorar opens the rating page and exists only when the build has one.
inline constexpr std::string_view kBotonPrivacidad = "BotonPrivacidad";
inline constexpr std::string_view kBotonValorar = "BotonValorar";
inline constexpr std::string_view kPanelPrivacidad = "PanelPrivacidad";
inline constexpr std::string_view kBotonPrivacidadEnLaWeb = "BotonPrivacidadEnLaWeb";
inline constexpr std::string_view kBotonCerrarPrivacidad = "BotonCerrarPrivacidad";

inline std::string preguntaName(int n) { return "Pregunta" + std::to_string(n); }
inline std::string detalladaName(int n) { return preguntaName(n) + "Detallada"; }
inline std::string palomaCorrectoName(int n) { return preguntaName(n) + "PalomaCorrecto"; }
inline std::string palomaIncorrectoName(int n) { return preguntaName(n) + "PalomaIncorrecto"; }
inline std::string bloqueadaCorrectoName(int n) { return "Pantalla" + std::to_string(n) + "BloqueadaCorrecto"; }
inline std::string bloqueadaIncorrectoName(int n) { return "Pantalla" + std::to_string(n) + "BloqueadaIncorrecto"; }
// Answer control k (1-4, in the order of the data) of question n.
inline std::string respuestaName(int n, int k) { return preguntaName(n) + "Respuesta" + std::to_string(k); }
inline std::string botonPistaName(int n) { return preguntaName(n) + "BotonPista"; }
// The hint panel of question n and its parts (children 0 to 4 in this order).
inline std::string pistaName(int n) { return "Pista" + std::to_string(n); }
inline std::string pistaTarjetaName(int n) { return pistaName(n) + "Tarjeta"; }
inline std::string pistaRespuestaName(int n) { return pistaName(n) + "Respuesta"; }
inline std::string pistaAvisoName(int n) { return pistaName(n) + "Aviso"; }
inline std::string pistaBotonVerName(int n) { return pistaName(n) + "BotonVer"; }
inline std::string pistaBotonCerrarName(int n) { return pistaName(n) + "BotonCerrar"; }
// The question whose detail view holds an object of this name (its parts, the locked screens'
// and the hint panel's), or 0: the view a lookup builds when it is not built yet. The view itself,
// the grid button and its marks are built with the scene and are no part of it.
inline int questionOfViewPart(std::string_view name) {
  // The number after prefix when one of tails follows it (an empty tail: anything), or 0.
  const auto after = [&](std::string_view prefix, std::initializer_list<std::string_view> tails) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    std::size_t end = prefix.size();
    int n = 0;
    while (end < name.size() && end - prefix.size() < 4 && name[end] >= '0' && name[end] <= '9') n = n * 10 + (name[end++] - '0');
    if (n < 1 || n > kQuestionCount) return 0;
    const std::string_view rest = name.substr(end);
    for (std::string_view tail : tails)
      if (rest.substr(0, tail.size()) == tail) return n;
    return 0;
  };
  if (const int n = after("Pregunta", {"Detallada", "Respuesta", "BotonPista"}); n != 0)
    return name == detalladaName(n) ? 0 : n;  // the view itself is built with the scene
  if (const int n = after("BotonVolverPregunta", {"Detallada"})) return n;
  if (const int n = after("Pantalla", {"Bloqueada"})) return n;
  return after("Pista", {""});
}

// On a result screen: answer row k (1-4), its tick when it is the right one, and the option
// chosen drawn again over it (on a wrong answer's screen).
inline std::string resultOptionName(const std::string& screen, int k) { return screen + "Opcion" + std::to_string(k); }
inline std::string resultRightMarkName(const std::string& screen, int k) { return resultOptionName(screen, k) + "Correcta"; }
inline std::string chosenOptionName(const std::string& screen, int k) { return resultOptionName(screen, k) + "Elegida"; }
// The achievements list: slot a (1 to kAchievementCount) and the badge in it shown once the
// achievement is earned.
inline constexpr std::string_view kHuecoLogro = "HuecoLogro";
inline std::string logroSlotName(int a) { return std::string(kHuecoLogro) + std::to_string(a); }
inline std::string logroName(int a) { return "Logro" + std::to_string(a); }
// The caption of achievement a (0-based) on its badge and on its placeholder, named after the
// achievement's key in the table ("ConseguidoFacilCompleto", "PendienteFacilCompleto"), so that
// scripts name an achievement rather than its place in the list.
inline std::string earnedCaptionName(std::size_t a) { return "Conseguido" + std::string(achievement(a).key); }
inline std::string pendingCaptionName(std::size_t a) { return "Pendiente" + std::string(achievement(a).key); }
inline constexpr std::string_view kAvisoPartidaGuardada = "AvisoPartidaGuardada";  // a manual save went well
inline constexpr std::string_view kMiniJuegoCompletado = "TextoMiniJuegoCompletado";  // the grub has burst

}  // namespace estrellas
