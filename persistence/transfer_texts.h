#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "persistence/save_exchange.h"

namespace estrellas::transfer_texts {

// Every sentence the player reads about exporting and importing progress, in one place.

// Control captions.
inline constexpr std::string_view kPartida = "Partida";
inline constexpr std::string_view kExportar = "Exportar partida";
inline constexpr std::string_view kImportar = "Importar partida";
inline constexpr std::string_view kSustituir = "Sustituir";
inline constexpr std::string_view kCancelar = "Cancelar";
inline constexpr std::string_view kDeshacer = "Deshacer";
inline constexpr std::string_view kEntendido = "Entendido";

// «Esta partida tiene 34 estrellas ganadas, 5 perdidas, 2 logros — ¿sustituir la tuya (12 ganadas)?»
std::string confirmImport(const ProgressSummary& offered, std::int32_t currentWon);
// Added below the question when the reader ignored or defaulted parts of the file.
inline constexpr std::string_view kTolerated =
    "El archivo tiene partes que este juego no usa o le faltan datos: se importa lo que el juego sabe leer.";
// «Partida importada: 34 estrellas ganadas, 5 perdidas, 2 logros.»
std::string imported(const ProgressSummary& now);
inline constexpr std::string_view kRestored = "Has vuelto a tu partida anterior.";
inline constexpr std::string_view kNotASave =
    "Este archivo no es una partida de Estrellas o está dañado. Tu partida no ha cambiado.";
inline constexpr std::string_view kFileUnreadable = "No se ha podido leer el archivo. Tu partida no ha cambiado.";
inline constexpr std::string_view kSaveUnreadable =
    "Ahora no se puede leer tu partida guardada, así que no se sustituye. Tu partida no ha cambiado.";
inline constexpr std::string_view kReplaceFailed =
    "No se ha podido guardar la partida importada. Tu partida no ha cambiado.";
inline constexpr std::string_view kUndoFailed =
    "No se ha podido volver a tu partida anterior. Sigues con la importada.";
// «Partida exportada: /home/ana/Descargas/estrellas-2026-12-25.dat»
std::string exported(const std::string& place);
inline constexpr std::string_view kExportFailed =
    "No se ha podido exportar la partida. Tu progreso sigue guardado en el juego.";
inline constexpr std::string_view kImportHowOnDesktop =
    "Para importar una partida, arrastra su archivo .dat a esta ventana o abre el juego con "
    "estrellas --import ARCHIVO.";
inline constexpr std::string_view kNoExchange = "Aquí no se puede exportar ni importar la partida.";

}  // namespace estrellas::transfer_texts
