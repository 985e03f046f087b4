#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/text.h"
#include "persistence/nrbf_reader.h"

namespace estrellas {

class Engine;

// Process-wide state of exporting and importing progress.
struct SaveTransferState {
  // A file offered for import, decoded, waiting for the player to confirm or cancel; or why the
  // offer was refused, until the scene can say so.
  std::optional<DecodeResult> offered;
  bool offerUnread = false;  // the offered file itself could not be read (not its bytes)
  // The progress before the last import, while the game runs: one Deshacer puts it back.
  std::optional<ProgressRecord> previous;
  // What to tell the player once the scene has been reloaded after a replacement.
  std::string afterReload;
  // How many times the progress was replaced by an import or its undo; views that keep per-process
  // details of the progress (the option chosen on a question) start afresh when it changes.
  std::uint64_t replacements = 0;
};

// Exports the progress as a save file the player keeps and imports one in its place. It sits on
// the object of GameManager and CargarYGuardar and saves through that CargarYGuardar.
//   ExportarPartida      the bytes a save would write now, handed to the platform (a download, a
//                        file in the download folder); the notice says where they went
//   ImportarPartida      the platform's file chooser (the desktop says how to drop a file instead)
//   SustituirPartida     on the confirmation: keeps the current save aside, saves the offered
//                        progress and reloads the scene as at start
//   CancelarImportacion  on the confirmation: forgets the offer, nothing changes
//   DeshacerImportacion  saves the progress from before the import again and reloads the scene
//   CerrarAvisoPartida   puts the notice away
// A file is offered by the frontend (offerSaveFile, offerSaveBytes); it is read by the game's own
// reader with its limits, and one the reader refuses is refused here, with nothing changed.
class TraspasoDePartida final : public Behaviour<TraspasoDePartida> {
 public:
  static constexpr std::string_view kKind = "TraspasoDePartida";
  static void describe(OperationsOf<TraspasoDePartida>& ops);

  // --- scene content ---
  Ref<Object> PanelConfirmarImportacion;  // opens on its first control, Cancelar
  Ref<Text> TextoConfirmarImportacion;
  Ref<Text> TextoAdvertenciaImportacion;  // optional: says when the reader ignored or defaulted parts
  Ref<Object> PanelAvisoPartida;
  Ref<Text> TextoAvisoPartida;
  std::vector<Ref<Object>> ControlesDeshacer;  // shown while an import can be undone
  Ref<Object> DeshacerEnAviso;                 // optional: Deshacer on the notice that an import was made

  void ExportarPartida();
  void ImportarPartida();
  void SustituirPartida();
  void CancelarImportacion();
  void DeshacerImportacion();
  void CerrarAvisoPartida();

  // Shows what is waiting in the process-wide state: a confirmation, a refusal or the notice
  // that follows a reload.
  void showPending();

  // "estrellas-AAAA-MM-DD.dat" for the local date of now.
  static std::string exportFileName(std::time_t now);

 protected:
  void onStart() override;

 private:
  void notify(std::string_view text, bool offerUndo = false);
  // Saves record in place of the current save through CargarYGuardar (keeping the file in place
  // aside first when keepOld), then makes it the progress. Throws FileError with nothing changed.
  void replaceProgress(const ProgressRecord& record, bool keepOld);
  SaveTransferState& transfer() const;
};

// The frontends' ways in: a file named on the command line or dropped on the window (read with
// the save file's size limit through the game's file system), or the bytes of a file the
// browser's chooser picked. The offer is shown at once when the scene is loaded, else at its start.
void offerSaveFile(Engine& engine, const std::string& path);
void offerSaveBytes(Engine& engine, const std::vector<std::uint8_t>& bytes);
// A file the player chose that could not be read (the reason is logged).
void offerUnreadSave(Engine& engine, const std::string& reason);

}  // namespace estrellas
