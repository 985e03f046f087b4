#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "persistence/nrbf_reader.h"
#include "persistence/save_record.h"
#include "engine/already_shown.h"
#include "engine/component.h"
#include "engine/file_system.h"

namespace estrellas {

// Process-wide state of the save component.
struct SaveFileState {
  // Set until the first load of the process has completed; the creation step loads only then.
  bool primeraVez = true;
  // What the last load attempt left at the save path.
  enum class InPlace {
    Nothing,     // no file, or one that was loaded as it is
    Damaged,     // bytes that were read and are no save record (or cannot be one): kept aside, then replaced
    CannotRead,  // a file that is there but cannot be opened or read now: never replaced
    Tolerated,   // loaded with parts ignored or defaulted: kept aside, then replaced
  };
  InPlace inPlace = InPlace::Nothing;
  std::string problem;        // why the last load did not complete (CannotRead)
  std::string keptAs;         // where the file in place was kept by a save that then failed

  // Why saves are refused for now, until the reason goes away; each refused save fails.
  enum class Waiting {
    No,
    ForTheFile,       // the file in place cannot be read (CannotRead)
    ForTheDirectory,  // the data directory's path no longer leads to the directory this copy holds
  };
  Waiting waiting() const {
    if (directoryMoved) return Waiting::ForTheDirectory;
    return inPlace == InPlace::CannotRead ? Waiting::ForTheFile : Waiting::No;
  }
  bool directoryMoved = false;      // the last save found the data directory gone from its path
  Waiting told = Waiting::No;       // the suspension the player was last told about with a notice
};

// A save refused while saves wait (SaveFileState::waiting) after the player has been told why:
// it fails like any other, and shows no notice again.
class SavingSuspended : public FileError, public AlreadyShownToThePlayer {
 public:
  using FileError::FileError;
};

// Keeps the progress record in the file "<data directory>/datos.dat": loads it on the first
// creation of the process and writes the whole record whenever the quiz core asks.
class CargarYGuardar final : public Behaviour<CargarYGuardar> {
 public:
  static constexpr std::string_view kKind = "CargarYGuardar";
  // A save file is a few kilobytes; anything larger than this is refused as unreadable.
  static constexpr std::size_t kMaxSaveFileBytes = estrellas::kMaxSaveFileBytes;

  // The save record the file holds is the progress record itself.
  using DatosAGuardar = ProgressRecord;

  // Loads the save file into the record, or gives the record its empty values when there is no
  // file. A file that cannot be loaded leaves the record as it was and throws SaveFileUnreadable;
  // the load is then tried again at the next creation (which loads the process-wide record). Only
  // bytes that were
  // read and failed to decode count as damage; a file that cannot be opened or read for now
  // (permission, too many open files, an I/O error, a link to a missing target) blocks saves
  // until a later load reads it.
  void Cargar(ProgressRecord& record);
  // Writes the whole record, atomically: on failure the previous file is intact and a
  // FileError is thrown, also for every save refused while saves wait (SaveFileState::waiting):
  // the first one of a suspension as a plain FileError, the later ones as SavingSuspended. A
  // data directory that is no longer at its path is never made again; saves wait until it is
  // back. A damaged or tolerated file in place is kept under another name, once
  // the new file is on disk and before it replaces it.
  void Guardar(const ProgressRecord& record);

  const std::string& filePath() const { return rutaArchivo; }

 protected:
  void onCreate() override;

 private:
  std::string rutaArchivo;
};

}  // namespace estrellas
