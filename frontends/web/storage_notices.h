#pragma once

// What the page tells the player about where their progress is kept in the browser. One place
// for these sentences until they join the game's text catalogue.
namespace estrellas::storage_notices {

// IndexedDB does not take (or did not answer for) the latest change; the reserve has it.
inline constexpr const char* kReserveOnly =
    "El almacenamiento del navegador no responde (¿está lleno?). Tu progreso queda en una copia de reserva.";
// Neither store took the latest change.
inline constexpr const char* kNotKept =
    "No se pudo guardar el progreso en este navegador. Se sigue intentando; no cierres la página todavía.";
// IndexedDB cannot be opened at all (another version of it, refused by the browser): the
// reserve in localStorage is the only store. Said once, not at every visit.
inline constexpr const char* kReserveAlone =
    "Este navegador no deja usar su almacenamiento principal. Tu progreso se guarda en una copia de reserva de "
    "este navegador.";
// Neither store can be used.
inline constexpr const char* kNoStore =
    "Este navegador no deja guardar datos: el progreso se perderá al cerrar la página.";
// The last visit ended with progress kept nowhere.
inline constexpr const char* kLostLastTime =
    "La última vez no se pudo guardar todo tu progreso en este navegador: puede faltar lo último que hiciste.";
// IndexedDB's copy of the save was damaged; the reserve's was used (the damaged one is kept).
inline constexpr const char* kFromReserve =
    "La copia de tu progreso en el almacenamiento del navegador estaba dañada: se ha recuperado de la copia de "
    "reserva.";
// The reserve's copy was damaged; IndexedDB's was used.
inline constexpr const char* kFromMain =
    "La copia de reserva de tu progreso estaba dañada: se ha usado la del almacenamiento del navegador.";
// IndexedDB answered late with newer progress than the reserve's: the game went on from it.
inline constexpr const char* kNewerArrived =
    "El almacenamiento del navegador tenía un progreso más reciente: se ha cargado.";
// A visit that could not read the saved progress played from nothing; what it played is kept aside
// and the saved progress goes on.
inline constexpr const char* kBlindKeptAside =
    "Se ha recuperado tu progreso guardado. Lo que jugaste cuando no se pudo leer se ha guardado aparte.";

}  // namespace estrellas::storage_notices
