#include "persistence/cargar_y_guardar.h"

#include <cerrno>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "persistence/interrupted_save.h"
#include "persistence/nrbf_reader.h"
#include "persistence/nrbf_writer.h"
#include "persistence/unreadable_save_file.h"
#include "engine/runtime.h"

namespace estrellas {

namespace {
const char* const kRetryNote = "; the progress was left as it was and the load is tried again at the next scene load";
}  // namespace

void CargarYGuardar::onCreate() {
  rutaArchivo = runtime().services().dataDirectory + "/datos.dat";
  SaveFileState& state = runtime().state<SaveFileState>();
  if (state.primeraVez) {
    Cargar(runtime().state<ProgressRecord>());
    // A file that cannot be read yet is tried again at the next creation.
    if (state.inPlace != SaveFileState::InPlace::CannotRead) state.primeraVez = false;
  }
}

namespace {

// The load failed for a reason that says nothing about the bytes of the file. The player is
// told once (SaveFileUnreadable); the same failure at later attempts is only logged.
void cannotRead(SaveFileState& state, Log& log, const std::string& path, const std::string& reason) {
  const bool again = state.inPlace == SaveFileState::InPlace::CannotRead && state.problem == reason;
  state.inPlace = SaveFileState::InPlace::CannotRead;
  state.problem = reason;
  const std::string message = "cannot load the progress: " + reason + "; the file '" + path +
                              "' is left as it is and progress cannot be saved until it can be read" + kRetryNote;
  if (!again) throw SaveFileUnreadable(message);
  log.warning(message);
}

}  // namespace

void CargarYGuardar::Cargar(ProgressRecord& record) {
  FileSystem& files = *runtime().services().files;
  SaveFileState& state = runtime().state<SaveFileState>();
  Log& log = runtime().log();

  // Only this copy of the game writes here (it holds the data directory's lock), so whatever
  // temporary files are beside the save now were left by an interrupted save. A complete one
  // with no save file beside it is the newest progress and takes its place.
  for (const std::string& line : restoreCompleteTemporary(files, rutaArchivo)) log.warning(line);
  for (const std::string& line : removeLeftoverTemporaries(files, rutaArchivo)) {
    if (line.rfind("removed", 0) == 0) {
      log.info(line);
    } else {
      log.warning(line);
    }
  }

  bool present = false;
  try {
    present = files.exists(rutaArchivo);
  } catch (const FileError& e) {
    // The file may well be there: treat it as one that cannot be read, never as a fresh start.
    cannotRead(state, log, rutaArchivo, e.what());
    return;
  }

  if (!present) {
    // A file that could not be read before and is gone now leaves the progress made meanwhile.
    if (state.inPlace == SaveFileState::InPlace::Nothing) record = emptyProgress();
    state.inPlace = SaveFileState::InPlace::Nothing;
    return;
  }

  std::vector<std::uint8_t> bytes;
  try {
    bytes = files.readFile(rutaArchivo, kMaxSaveFileBytes);
  } catch (const NotARegularFile& e) {
    // A directory, a pipe or a device: no save can be in it, so it is kept aside like damage.
    state.inPlace = SaveFileState::InPlace::Damaged;
    throw SaveFileUnreadable("cannot load the progress: " + std::string(e.what()) + kRetryNote);
  } catch (const FileTooLarge& e) {
    state.inPlace = SaveFileState::InPlace::Damaged;
    throw SaveFileUnreadable("cannot load the progress: " + std::string(e.what()) + kRetryNote);
  } catch (const FileError& e) {
    cannotRead(state, log, rutaArchivo, e.what());
    return;
  }
  DecodeResult decoded = decodeSaveRecord(bytes);
  if (!decoded.ok()) {
    state.inPlace = SaveFileState::InPlace::Damaged;
    throw SaveFileUnreadable("cannot load the progress from '" + rutaArchivo + "': " + decoded.problem().message +
                             " (at byte " + std::to_string(decoded.problem().offset) + ")" + kRetryNote);
  }

  // The whole stream is read and recognised: replace the record in one go (moved, not copied:
  // its texts may take hundreds of KiB).
  record = std::move(decoded.value().record);
  const std::vector<std::string>& warnings = decoded.value().warnings;
  state.inPlace = warnings.empty() ? SaveFileState::InPlace::Nothing : SaveFileState::InPlace::Tolerated;
  if (state.told == SaveFileState::Waiting::ForTheFile) state.told = SaveFileState::Waiting::No;
  for (const std::string& warning : warnings) {
    log.warning("the save file '" + rutaArchivo + "' was loaded, but " + warning +
                "; the file as it was is kept under another name before the first save replaces it");
  }
}

void CargarYGuardar::Guardar(const ProgressRecord& record) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = encodeSaveRecord(record);
  } catch (const std::invalid_argument& e) {
    throw FileError("cannot save the progress to '" + rutaArchivo + "': " + e.what(), EINVAL);
  }
  // A file the next start would refuse is never written in place of one it can read.
  if (bytes.size() > kMaxSaveFileBytes) {
    throw FileError("cannot save the progress to '" + rutaArchivo + "': it needs " + std::to_string(bytes.size()) +
                        " bytes, more than the " + std::to_string(kMaxSaveFileBytes) + " a save file may hold",
                    EFBIG);
  }
  FileSystem& files = *runtime().services().files;
  SaveFileState& state = runtime().state<SaveFileState>();
  using InPlace = SaveFileState::InPlace;

  // Every refused save fails; the player is told once per suspension.
  const auto refuse = [&state](const std::string& message) {
    const SaveFileState::Waiting why = state.waiting();
    if (state.told == why) throw SavingSuspended(message, EAGAIN);
    state.told = why;
    throw FileError(message, EAGAIN);
  };
  if (state.inPlace == InPlace::CannotRead) {
    // The file may hold more progress than memory does: it is never replaced before it is read.
    refuse("cannot save the progress to '" + rutaArchivo + "' while it cannot be read (" + state.problem +
           "); it is saved again once a scene load has read the file");
  }

  std::function<void()> keep;
  if ((state.inPlace == InPlace::Damaged || state.inPlace == InPlace::Tolerated) && state.keptAs.empty()) {
    const std::string label = state.inPlace == InPlace::Damaged ? "unreadable" : "original";
    keep = [&files, &state, this, label] {
      state.keptAs = keepAside(files, rutaArchivo, label, std::time(nullptr));
    };
  }
  try {
    files.writeAtomically(rutaArchivo, bytes, keep);
  } catch (const DirectoryMoved& e) {
    // Another copy may have made a new directory at the path: this one never writes there.
    state.directoryMoved = true;
    refuse("cannot save the progress to '" + rutaArchivo + "': " + e.what() +
           "; saving waits until the data directory is back where it was");
  } catch (const FileError& e) {
    throw FileError("cannot save the progress to '" + rutaArchivo + "': " + e.what(), e.code());
  }
  state.directoryMoved = false;
  state.told = SaveFileState::Waiting::No;
  if (!state.keptAs.empty()) {
    runtime().log().warning("the save file '" + rutaArchivo + "' was " +
                            (state.inPlace == InPlace::Damaged ? "damaged" : "loaded only in part") +
                            "; it was kept as '" + state.keptAs + "' before saving the current progress");
  }
  if (state.inPlace != InPlace::Nothing) {
    // The file in place is kept aside: from now on the record in memory is the master copy, as
    // after a completed load.
    state.primeraVez = false;
  }
  state.inPlace = InPlace::Nothing;
  state.keptAs.clear();
}

}  // namespace estrellas
