#pragma once
#include <array>
#include <string>
#include <string_view>

namespace estrellas {

// Names of scene objects that the builder gives and that the headless driver and the tests
// look up. Per-question names take the question number N (1 to 125).

struct TierNames {
  std::string_view tier;     // "Principiante", ...
  std::string_view title;    // shown to the player
  std::string_view panel;    // the tier's menu panel
  std::string_view button;   // its control on the difficulty selector
  int threshold;             // stars won that open it (0: always open)
};

inline constexpr std::array<TierNames, 5> kTiers = {{
    {"Principiante", "Principiante", "DificultadPrincipiante", "BotonPrincipiante", 0},
    {"Normal", "Normal", "DificultadNormal", "BotonNormal", 20},
    {"Dificil", "Difícil", "DificultadDificil", "BotonDificil", 40},
    {"MuyDificil", "Muy difícil", "DificultadMuyDificil", "BotonMuyDificil", 60},
    {"Fanatico", "Fanático", "DificultadFanatico", "BotonFanatico", 100},
}};

// Tier (0-4) of question n (1-125).
inline constexpr int tierOfQuestion(int n) { return (n - 1) / 25; }

inline constexpr std::string_view kCanvas = "Canvas";
inline constexpr std::string_view kMenuPrincipal = "MenuPrincipal";
inline constexpr std::string_view kSelector = "SelectorDeDificultad";
inline constexpr std::string_view kBotonJugar = "BotonJugar";
inline constexpr std::string_view kBotonLogros = "BotonLogros";
inline constexpr std::string_view kBotonBorrarPartida = "BotonBorrarPartida";
inline constexpr std::string_view kPanelConfirmarBorrado = "PanelConfirmarBorrado";
inline constexpr std::string_view kBotonMinijuego = "BotonMinijuego";
inline constexpr std::string_view kTituloJuego = "TituloJuego";  // the hidden unlock-all control
inline constexpr std::string_view kListaLogros = "ListaLogros";  // the achievements list view
inline constexpr std::string_view kCanvasMiniJuego = "CanvasMiniJuego";
inline constexpr std::string_view kGusano = "Gusano";  // the grub (bound to TocarGrub)
inline constexpr std::string_view kBotonRecuperarMonedas = "BotonRecuperarMonedas";
inline constexpr std::string_view kSoundTemplates = "PlantillasDeSonido";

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

}  // namespace estrellas
