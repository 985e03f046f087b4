#include "frontends/notices.h"

#include <cerrno>

#include "engine/file_system.h"
#include "frontends/app.h"
#include "persistence/cargar_y_guardar.h"
#include "persistence/unreadable_save_file.h"
#include "text/catalogue.h"

namespace estrellas {

namespace {

TextId saveFailure(const FileError& error, const SaveFileState& state) {
  if (dynamic_cast<const DirectoryMoved*>(&error) != nullptr) return TextId::SavingWaitsForTheDirectory;
  switch (error.code()) {
    case EAGAIN:
      return state.waiting() == SaveFileState::Waiting::ForTheDirectory ? TextId::SavingWaitsForTheDirectory
                                                                          : TextId::SavingWaitsForTheFile;
    case ENOSPC:
    case EDQUOT:
      return TextId::NoticeDiskFull;
    case EROFS:
      return TextId::NoticeReadOnly;
    case EACCES:
    case EPERM:
      return TextId::NoticeNoPermission;
    default:
      return TextId::NoticeSaveFailed;
  }
}

}  // namespace

std::string noticeFor(const std::exception* error, Runtime& runtime) {
  const SaveFileState& state = runtime.state<SaveFileState>();
  if (dynamic_cast<const SaveFileUnreadable*>(error) != nullptr)
    return say(state.inPlace == SaveFileState::InPlace::CannotRead ? TextId::NoticeSaveUnreadableForNow
                                                                   : TextId::NoticeSaveDamaged);
  if (const auto* file = dynamic_cast<const FileError*>(error)) return say(saveFailure(*file, state));
  return say(TextId::NoticeSomethingFailed);
}

bool standingStripShows(const std::string& notice) {
  return notice == say(TextId::SavingWaitsForTheFile) || notice == say(TextId::SavingWaitsForTheDirectory);
}

std::string noticeForNoLock(const NoDataDirectoryLock& error) {
  return say(error.busy() ? TextId::NoticeAnotherCopy : TextId::NoticeNoDataFolder);
}

void useCatalogueNotices(Engine& engine, Runtime& runtime) {
  engine.setNoticeWording([&runtime](const std::exception* error) { return noticeFor(error, runtime); });
}

void tellAboutTheLoad(Engine& engine, Runtime& runtime) {
  if (runtime.state<SaveFileState>().inPlace == SaveFileState::InPlace::Tolerated)
    engine.tell(say(TextId::NoticeLoadedWithWarning));
}

}  // namespace estrellas
