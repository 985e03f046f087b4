#pragma once
#include <string>

#include "engine/file_system.h"
#include "engine/log.h"
#include "frontends/web/save_copy_choice.h"

namespace estrellas {

// Settles the save file in the data directory against a copy of it from the other store, put
// beside it by the page (the reserve's at start, IndexedDB's when it answers late): each is
// decoded with the game's own reader and chooseSaveCopy says which one the game goes on from.
// The one in place is replaced only by a copy that wins; a damaged copy that loses is kept in the
// data directory under the name a damaged save file gets ("datos.dat.unreadable-<UTC time>").
// The copy beside is removed (through staging, which counts no change).
//
// A blind copy (made in visits that never read the other store's) does not compete with one that
// decodes: it is kept aside ("datos.dat.reserve-<UTC time>") and the other one used.
enum class Blind { Neither, Other, InPlace };
struct SettledCopies {
  bool replaced = false;    // the other copy is in place now
  bool told = false;        // a copy that decodes was used instead of one that does not
  bool keptBlind = false;   // the blind copy was kept aside
};
SettledCopies settleSaveCopies(FileSystem& files, FileSystem& staging, Log& log, const std::string& inPlace,
                               const std::string& other, Blind blind = Blind::Neither);

}  // namespace estrellas
