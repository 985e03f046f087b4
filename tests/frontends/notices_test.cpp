// What the player is told about each kind of trouble with their progress: the catalogue's
// sentence, in the window's strip, the page's strip and the live region alike (they all show the
// engine's notices), never the technical line, which goes to the log. Each kind is made by the
// fault-injecting file system under the real game.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "frontends/app.h"
#include "frontends/notices.h"
#include "persistence/nrbf_writer.h"
#include "persistence/save_record.h"
#include "text/catalogue.h"
#include "tests/robustness/param_name.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

using Step = FaultyFileSystem::Step;

// Words of the log lines that must never reach the player.
const char* const kEnglishWords[] = {"the", "cannot", "failed", "file", "save", "saved", "error", "load", "loaded",
                                     "progress", "directory", "byte", "at", "is", "on", "to", "of", "and", "was", "it"};

// What is wrong with a text for the player's eyes: empty when it is fine.
std::string unfitForThePlayer(const std::string& shown) {
  if (shown.find('/') != std::string::npos) return "a path";
  if (shown.find("::") != std::string::npos) return "a '::'";
  if (std::regex_search(shown, std::regex(R"(['"][A-Za-z_][A-Za-z0-9_.]*['"])"))) return "a quoted identifier";
  for (const char* word : kEnglishWords)
    if (std::regex_search(shown, std::regex(std::string("\\b") + word + "\\b", std::regex::icase)))
      return std::string("the English word '") + word + "'";
  return {};
}

struct Game {
  explicit Game(TempDir& dir) : files(posix) {
    options.dataDirectory = dir.path();
  }
  void start() {
    app = std::make_unique<App>(options, log, web, audio, &files);
    app->start();
  }
  std::vector<std::string> save() {
    Engine& engine = app->engine();
    engine.takeNotices();
    Object& game = *engine.find("GameManager");
    engine.runEvent("GuardadoManual", &game, [&] { engine.call(game, "GuardadoManual"); });
    return engine.takeNotices();
  }
  bool logged(const std::string& fragment) const {
    for (const MemoryLog::Line& line : log.lines)
      if (line.text.find(fragment) != std::string::npos) return true;
    return false;
  }
  std::string savePath() const { return options.dataDirectory + "/datos.dat"; }

  AppOptions options;
  MemoryLog log;
  PosixFileSystem posix;
  FaultyFileSystem files;
  RecordingAudio audio;
  RecordingWebAddressOpener web{log};
  std::unique_ptr<App> app;
};

struct Kind {
  const char* name;
  std::function<void(Game&)> beforeStart;
  std::function<void(Game&)> beforeSave;  // null: the notice comes at the start
  TextId told;
  const char* logged;  // part of the technical line, in the log only
};

void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

std::vector<std::uint8_t> aSaveFile() { return encodeSaveRecord(emptyProgress()); }

const Kind kKinds[] = {
    {"damaged save, kept aside", [](Game& g) { g.posix.writeAtomically(g.savePath(), {'n', 'o', 'p', 'e'}); }, nullptr,
     TextId::NoticeSaveDamaged, "cannot load the progress"},
    {"unreadable for now", [](Game& g) {
       g.posix.writeAtomically(g.savePath(), aSaveFile());
       g.files.failAt(Step::Read, EIO, true);
     },
     nullptr, TextId::NoticeSaveUnreadableForNow, "cannot load the progress"},
    {"save while unreadable", [](Game& g) {
       g.posix.writeAtomically(g.savePath(), aSaveFile());
       g.files.failAt(Step::Read, EIO, true);
     },
     [](Game&) {}, TextId::SavingWaitsForTheFile, "while it cannot be read"},
    {"full disk", nullptr, [](Game& g) { g.files.shortWrite(100); }, TextId::NoticeDiskFull, "No space left on device"},
    {"read-only directory", nullptr, [](Game& g) { g.files.failAt(Step::Open, EROFS); }, TextId::NoticeReadOnly,
     "Read-only file system"},
    {"no permission", nullptr, [](Game& g) { g.files.failAt(Step::Open, EACCES); }, TextId::NoticeNoPermission,
     "Permission denied"},
    {"another fault of the disk", nullptr, [](Game& g) { g.files.failAt(Step::Sync, EIO); }, TextId::NoticeSaveFailed,
     "Input/output error"},
    {"odd file loaded with a warning", [](Game& g) {
       std::vector<std::uint8_t> bytes = aSaveFile();
       bytes.insert(bytes.end(), {1, 2, 3});
       g.posix.writeAtomically(g.savePath(), bytes);
     },
     nullptr, TextId::NoticeLoadedWithWarning, "bytes after the end of the record"},
};

class PlayerNotices : public ::testing::TestWithParam<Kind> {};

TEST_P(PlayerNotices, EachKindOfTroubleIsToldInTheCataloguesWords) {
  const Kind& kind = GetParam();
  TempDir dir;
  Game game(dir);
  if (kind.beforeStart) kind.beforeStart(game);
  game.start();
  std::vector<std::string> shown = game.app->engine().takeNotices();
  if (kind.beforeSave) {
    if (!kind.beforeStart) {
      EXPECT_TRUE(game.save().empty()) << "a first save that goes well";
      // A save of the bytes in place writes nothing: with the file gone, the next save has to.
      game.posix.remove(game.savePath());
    }
    kind.beforeSave(game);
    shown = game.save();
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], say(kind.told));
  EXPECT_EQ(unfitForThePlayer(shown[0]), "") << shown[0];
  // Only saves that wait are told in the standing strip's words (and so not in a toast as well).
  EXPECT_EQ(standingStripShows(shown[0]), kind.told == TextId::SavingWaitsForTheFile) << shown[0];
  EXPECT_TRUE(game.logged(kind.logged)) << "the technical line is in the log";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerNotices, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& row) { return paramName(row.param.name); });

TEST(PlayerNotices, ASecondCopyIsToldInTheCataloguesWords) {
  TempDir dir;
  Game first(dir), second(dir);
  first.start();
  try {
    second.start();
    FAIL() << "a second copy started on the same data directory";
  } catch (const NoDataDirectoryLock& e) {
    ASSERT_TRUE(e.busy());
    EXPECT_EQ(noticeForNoLock(e), say(TextId::NoticeAnotherCopy));
  }
}

// Every notice the catalogue holds, including those only the web page shows, reads as a sentence
// for the player.
TEST(PlayerNotices, EveryNoticeOfTheCatalogueIsFitForThePlayer) {
  for (const CatalogueEntry& entry : catalogue()) {
    const std::string name(entry.name);
    if (name.rfind("Notice", 0) != 0 && name.rfind("Storage", 0) != 0 && name.rfind("Page", 0) != 0 &&
        name.rfind("Saving", 0) != 0)
      continue;
    EXPECT_EQ(unfitForThePlayer(std::string(entry.pattern)), "") << name << ": " << entry.pattern;
  }
  EXPECT_NE(unfitForThePlayer("cannot save the progress"), "");
  EXPECT_NE(unfitForThePlayer("CargarYGuardar::Guardar"), "");
  EXPECT_NE(unfitForThePlayer("No se pudo abrir 'datos'"), "");
  EXPECT_NE(unfitForThePlayer("en data/datos.dat"), "");
}

}  // namespace
}  // namespace estrellas::testing
