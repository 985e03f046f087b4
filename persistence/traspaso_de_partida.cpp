#include "persistence/traspaso_de_partida.h"

#include <utility>

#include "engine/engine.h"
#include "engine/runtime.h"
#include "engine/singleton.h"
#include "persistence/cargar_y_guardar.h"
#include "persistence/date_stamp.h"
#include "persistence/save_exchange.h"
#include "persistence/unreadable_save_file.h"
#include "text/catalogue.h"

namespace estrellas {

namespace {

// «Esta partida tiene 34 estrellas ganadas, 5 perdidas, 2 logros — ¿sustituir la tuya (12 ganadas)?»
std::string confirmation(const ProgressSummary& offered, std::int32_t current) {
  return say(TextId::ImportConfirm, {{"won", offered.won},
                                     {"lost", offered.lost},
                                     {"achievements", offered.achievements},
                                     {"current", current}});
}

std::string importedNotice(const ProgressSummary& now) {
  return say(TextId::ImportDone, {{"won", now.won}, {"lost", now.lost}, {"achievements", now.achievements}});
}

}  // namespace

void TraspasoDePartida::describe(OperationsOf<TraspasoDePartida>& ops) {
  ops.add("ExportarPartida", &TraspasoDePartida::ExportarPartida)
      .add("ImportarPartida", &TraspasoDePartida::ImportarPartida)
      .add("SustituirPartida", &TraspasoDePartida::SustituirPartida)
      .add("CancelarImportacion", &TraspasoDePartida::CancelarImportacion)
      .add("DeshacerImportacion", &TraspasoDePartida::DeshacerImportacion)
      .add("CerrarAvisoPartida", &TraspasoDePartida::CerrarAvisoPartida);
}

SaveTransferState& TraspasoDePartida::transfer() const { return runtime().state<SaveTransferState>(); }

std::string TraspasoDePartida::exportFileName(std::time_t now) {
  std::tm local{};
  const std::string date = ::localtime_r(&now, &local) != nullptr ? dashedDate(local) : "0000-00-00";
  return "estrellas-" + date + ".dat";
}

void TraspasoDePartida::onStart() {
  singletonSlot<TraspasoDePartida>(runtime()) = Ref<TraspasoDePartida>(*this);
  for (const Ref<Object>& control : ControlesDeshacer)
    if (control) control->setActive(transfer().previous.has_value());
  showPending();
}

void TraspasoDePartida::notify(std::string_view text, bool offerUndo) {
  TextoAvisoPartida->setText(std::string(text));
  if (DeshacerEnAviso) DeshacerEnAviso->setActive(offerUndo && transfer().previous.has_value());
  PanelAvisoPartida->setActive(true);
}

void TraspasoDePartida::showPending() {
  SaveTransferState& t = transfer();
  if (!t.afterReload.empty()) {
    notify(t.afterReload, true);
    t.afterReload.clear();
  }
  if (!t.offered) return;
  const DecodeResult& offer = *t.offered;
  if (!offer.ok()) {
    runtime().log().warning("the file offered for import was refused, nothing was changed: " + offer.problem().message);
    PanelConfirmarImportacion->setActive(false);
    notify(t.offerUnread ? say(TextId::ImportFileUnreadable) : say(TextId::ImportNotASave));
    t.offered.reset();
    return;
  }
  for (const std::string& warning : offer.value().warnings)
    runtime().log().warning("the file offered for import was read, but " + warning);
  TextoConfirmarImportacion->setText(
      confirmation(summarize(offer.value().record), runtime().state<ProgressRecord>().EstrellasGanadas));
  if (TextoAdvertenciaImportacion)
    TextoAdvertenciaImportacion->setText(offer.value().warnings.empty() ? std::string() : say(TextId::ImportTolerated));
  if (PanelAvisoPartida) PanelAvisoPartida->setActive(false);
  PanelConfirmarImportacion->setActive(true);
}

void TraspasoDePartida::ExportarPartida() {
  SaveFileExchange* exchange = runtime().services().exchange;
  if (exchange == nullptr) {
    notify(say(TextId::TransferUnavailable));
    return;
  }
  // Exactly what a save would write now.
  const Result<std::vector<std::uint8_t>> bytes = saveFileBytes(runtime().state<ProgressRecord>());
  if (!bytes.ok()) {
    runtime().log().error("cannot export the progress: " + bytes.problem().message);
    notify(say(TextId::ExportFailed));
    return;
  }
  const Result<std::string> where = exchange->deliver(bytes.value(), exportFileName(std::time(nullptr)));
  if (!where.ok()) {
    runtime().log().error("cannot export the progress: " + where.problem().message);
    notify(say(TextId::ExportFailed));
    return;
  }
  runtime().log().info("exported the progress (" + std::to_string(bytes.value().size()) + " bytes) to " +
                       where.value());
  notify(say(TextId::ExportDone, {{"place", where.value()}}));
}

void TraspasoDePartida::ImportarPartida() {
  SaveFileExchange* exchange = runtime().services().exchange;
  if (exchange == nullptr) {
    notify(say(TextId::TransferUnavailable));
  } else if (!exchange->chooseFile()) {
    notify(say(TextId::ImportHowOnDesktop));
  }
}

void TraspasoDePartida::CancelarImportacion() {
  transfer().offered.reset();
  PanelConfirmarImportacion->setActive(false);
}

void TraspasoDePartida::CerrarAvisoPartida() { PanelAvisoPartida->setActive(false); }

void TraspasoDePartida::replaceProgress(const ProgressRecord& record, bool keepOld) {
  CargarYGuardar* save = object().get<CargarYGuardar>();
  if (save == nullptr) throw MissingReference("'" + object().name() + "' has no CargarYGuardar to save the progress with");
  FileSystem& files = *runtime().services().files;
  const std::string& path = save->filePath();
  // A damaged or partly read file in place is kept aside by the save itself.
  std::string kept;
  if (keepOld && runtime().state<SaveFileState>().inPlace == SaveFileState::InPlace::Nothing)
    kept = keepAside(files, path, std::string(kBeforeImportLabel), std::time(nullptr));
  try {
    save->Guardar(record);
  } catch (...) {
    // The save left the file in place as it was: drop the second name, or give the name back
    // where the entry had to be renamed.
    if (!kept.empty()) {
      try {
        if (files.exists(path)) {
          files.remove(kept);
        } else {
          files.rename(kept, path);
        }
      } catch (const FileError& e) {
        runtime().log().warning(std::string("after a failed import: ") + e.what());
      }
    }
    throw;
  }
  if (!kept.empty()) runtime().log().info("the save file was kept as '" + kept + "' before an import replaced it");
  runtime().state<ProgressRecord>() = record;
  ++transfer().replacements;
}

void TraspasoDePartida::SustituirPartida() {
  SaveTransferState& t = transfer();
  PanelConfirmarImportacion->setActive(false);
  if (!t.offered || !t.offered->ok()) return;
  const ProgressRecord offered = std::move(t.offered->value().record);
  t.offered.reset();
  // A save file that cannot be read now may hold more than memory does, and a data directory
  // gone from its path takes no save: nothing is replaced while saves wait.
  if (runtime().state<SaveFileState>().waiting() != SaveFileState::Waiting::No) {
    runtime().log().warning("an import was refused: saves wait for the save file or the data directory");
    notify(say(TextId::ImportSaveUnreadable));
    return;
  }
  ProgressRecord before = runtime().state<ProgressRecord>();
  try {
    replaceProgress(offered, true);
  } catch (const FileError& e) {
    runtime().log().error(std::string("cannot import the progress: ") + e.what());
    notify(say(TextId::ImportSaveFailed));
    return;
  }
  runtime().log().info("imported a save file in place of the progress");
  t.previous = std::move(before);
  t.afterReload = importedNotice(summarize(offered));
  engine().loadScene(engine().sceneName());
}

void TraspasoDePartida::DeshacerImportacion() {
  SaveTransferState& t = transfer();
  if (!t.previous) return;
  try {
    replaceProgress(*t.previous, false);
  } catch (const FileError& e) {
    runtime().log().error(std::string("cannot undo the import: ") + e.what());
    notify(say(TextId::ImportUndoFailed));
    return;
  }
  runtime().log().info("the progress from before the import was saved again");
  t.previous.reset();
  t.afterReload = say(TextId::ImportUndone);
  engine().loadScene(engine().sceneName());
}

namespace {

void deliverOffer(Engine& engine) {
  const Ref<TraspasoDePartida>& slot = singletonSlot<TraspasoDePartida>(engine.runtime());
  // Before the scene has started, its start shows the offer.
  if (TraspasoDePartida* transfer = slot.get())
    engine.runEvent("offer a save file", &transfer->object(), [transfer] { transfer->showPending(); });
}

}  // namespace

void offerSaveFile(Engine& engine, const std::string& path) {
  Runtime& runtime = engine.runtime();
  SaveTransferState& t = runtime.state<SaveTransferState>();
  t.offerUnread = false;
  try {
    t.offered = decodeOfferedSave(runtime.services().files->readFile(path, kMaxSaveFileBytes));
  } catch (const FileTooLarge& e) {
    t.offered = DecodeResult(Problem{e.what()});  // read far enough to know it is no save file
  } catch (const FileError& e) {
    t.offered = DecodeResult(Problem{e.what()});
    t.offerUnread = true;
  }
  runtime.log().info("a save file was offered for import: " + path);
  deliverOffer(engine);
}

void offerSaveBytes(Engine& engine, const std::vector<std::uint8_t>& bytes) {
  SaveTransferState& t = engine.runtime().state<SaveTransferState>();
  t.offerUnread = false;
  t.offered = decodeOfferedSave(bytes);
  engine.runtime().log().info("a save file of " + std::to_string(bytes.size()) + " bytes was offered for import");
  deliverOffer(engine);
}

void offerUnreadSave(Engine& engine, const std::string& reason) {
  SaveTransferState& t = engine.runtime().state<SaveTransferState>();
  t.offered = DecodeResult(Problem{reason});
  t.offerUnread = true;
  deliverOffer(engine);
}

}  // namespace estrellas
