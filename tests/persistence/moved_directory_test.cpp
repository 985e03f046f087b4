// The data directory moved, deleted or re-pointed while the game runs: saves reach only the
// directory this copy locked, are refused while the path leads elsewhere (never making a new
// directory there, which a second copy could lock and save into), and go on once it is back.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/directory_lock.h"
#include "tests/core/quiz_scene.h"

namespace estrellas::testing {
namespace {

namespace fs = std::filesystem;

class MovedDataDirectory : public QuizFixture {
 protected:
  // Locks the data directory and reaches it through the lock, as the game does.
  void lockAndLoad() {
    auto taken = DirectoryLock::take(world.dataDirectory);
    ASSERT_TRUE(taken.ok()) << taken.problem().message;
    lock = std::move(taken.value());
    world.posix.anchor(world.dataDirectory, lock->descriptor());
    load();
    ASSERT_TRUE(run("Respuesta", "1co").empty());
  }
  // The record in a save file found by its path now.
  static ProgressRecord recordAt(const std::string& path) {
    const DecodeResult decoded = decodeSaveRecord(PosixFileSystem().readFile(path, std::size_t{1} << 20));
    EXPECT_TRUE(decoded.ok());
    return decoded.ok() ? decoded.value().record : ProgressRecord{};
  }
  // A save that fails, by the error count (the notice is shown once per suspension).
  bool saveFails(std::string_view operation, Argument argument = std::nullopt) {
    const std::uint64_t before = world.engine->errorCount();
    run(operation, std::move(argument));
    return world.engine->errorCount() == before + 1;
  }

  std::unique_ptr<DirectoryLock> lock;
};

struct Displacement {
  const char* name;
  bool throughALink;                             // the data directory's path is a symbolic link
  void (*away)(const std::string& data, const std::string& elsewhere);
  void (*back)(const std::string& data, const std::string& elsewhere);  // null: cannot come back
  const char* reason;
};

TEST_F(MovedDataDirectory, SavesWaitUntilThePathLeadsBackToTheLockedDirectory) {
  const Displacement rows[] = {
      {"moved", false, [](const std::string& d, const std::string& e) { fs::rename(d, e); },
       [](const std::string& d, const std::string& e) { fs::rename(e, d); }, "is no longer at its path"},
      {"deleted", false, [](const std::string& d, const std::string&) { fs::remove_all(d); }, nullptr,
       "was deleted"},
      {"link re-pointed", true,
       [](const std::string& d, const std::string& e) {
         fs::create_directories(e);
         fs::remove(d);
         fs::create_directory_symlink(e, d);
       },
       [](const std::string& d, const std::string&) {
         fs::remove(d);
         fs::create_directory_symlink(d + "-target", d);
       },
       "is no longer at its path"},
  };
  for (const Displacement& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir place;
    world.dataDirectory = place.path() + "/data";
    const std::string elsewhere = place.path() + "/elsewhere";
    if (row.throughALink) {
      fs::create_directories(world.dataDirectory + "-target");
      fs::create_directory_symlink(world.dataDirectory + "-target", world.dataDirectory);
    }
    world.restart();
    lockAndLoad();
    const fs::path held = fs::canonical(world.dataDirectory);
    row.away(world.dataDirectory, elsewhere);

    // The first refused save tells the player; later ones fail without a new notice.
    const std::vector<std::string> told = run("Respuesta", "2co");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(row.reason), std::string::npos) << told[0];
    EXPECT_TRUE(saveFails("GuardadoManual"));
    EXPECT_TRUE(world.engine->takeNotices().empty());
    EXPECT_EQ(world.runtime->state<SaveFileState>().waiting(), SaveFileState::Waiting::ForTheDirectory);
    // Nothing was made at the path; the held directory, if it is anywhere, has the first save.
    EXPECT_FALSE(fs::exists(world.dataDirectory + "/datos.dat"));
    if (!row.throughALink) {
      EXPECT_FALSE(fs::exists(world.dataDirectory));
    }
    if (row.back == nullptr) continue;
    const std::string heldNow = row.throughALink ? held.string() : elsewhere;
    EXPECT_EQ(recordAt(heldNow + "/datos.dat").EstrellasGanadas, 1);

    // Back where it was: the next save writes everything played meanwhile, into that directory.
    row.back(world.dataDirectory, elsewhere);
    EXPECT_TRUE(run("GuardadoManual").empty());
    EXPECT_EQ(world.runtime->state<SaveFileState>().waiting(), SaveFileState::Waiting::No);
    EXPECT_EQ(recordAt(world.dataDirectory + "/datos.dat"), record());
    EXPECT_EQ(record().EstrellasGanadas, 2);
    if (row.throughALink) {
      EXPECT_TRUE(fs::is_empty(elsewhere));
    }
    lock.reset();
  }
}

// A second copy started at the old path makes and locks a new directory there: the first copy
// never saves into it, so the two never save over each other.
TEST_F(MovedDataDirectory, ASecondCopyAtTheOldPathIsNeverSavedOverByTheFirst) {
  lockAndLoad();
  const std::string elsewhere = world.temp.path() + "/elsewhere";
  fs::rename(world.dataDirectory, elsewhere);
  const auto second = DirectoryLock::take(world.dataDirectory);
  ASSERT_TRUE(second.ok()) << second.problem().message;
  PosixFileSystem().writeAtomically(world.dataDirectory + "/datos.dat", encodeSaveRecord(emptyProgress()));
  EXPECT_TRUE(saveFails("Respuesta", "2co"));
  EXPECT_TRUE(saveFails("Respuesta", "3co"));
  EXPECT_EQ(recordAt(world.dataDirectory + "/datos.dat"), emptyProgress());
  EXPECT_EQ(recordAt(elsewhere + "/datos.dat").EstrellasGanadas, 1);
}

}  // namespace
}  // namespace estrellas::testing
