#pragma once
#include "text/catalogue.h"

// What the page tells the player about where their progress is kept in the browser (the
// sentences are in the text catalogue, text/texts.def).
namespace estrellas::storage_notices {

// IndexedDB does not take (or did not answer for) the latest change; the reserve has it.
inline constexpr TextId kReserveOnly = TextId::StorageReserveOnly;
// Neither store took the latest change.
inline constexpr TextId kNotKept = TextId::StorageNotKept;
// IndexedDB cannot be opened at all (another version of it, refused by the browser): the
// reserve in localStorage is the only store. Said once, not at every visit.
inline constexpr TextId kReserveAlone = TextId::StorageReserveAlone;
// Neither store can be used.
inline constexpr TextId kNoStore = TextId::StorageNone;
// The last visit drew progress that neither store had kept when the browser closed.
inline constexpr TextId kShownMissing = TextId::StorageShownMissing;
// The last visit ended with progress kept nowhere.
inline constexpr TextId kLostLastTime = TextId::StorageLostLastTime;
// IndexedDB's copy of the save was damaged; the reserve's was used (the damaged one is kept).
inline constexpr TextId kFromReserve = TextId::StorageFromReserve;
// The reserve's copy was damaged; IndexedDB's was used.
inline constexpr TextId kFromMain = TextId::StorageFromMain;
// IndexedDB answered late with newer progress than the reserve's: the game went on from it.
inline constexpr TextId kNewerArrived = TextId::StorageNewerArrived;
// A visit that could not read the saved progress played from nothing; what it played is kept
// aside and the saved progress goes on.
inline constexpr TextId kBlindKeptAside = TextId::StorageBlindKeptAside;

}  // namespace estrellas::storage_notices
