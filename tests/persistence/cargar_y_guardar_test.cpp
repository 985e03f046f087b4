// The save component in its scene: first load, round trips across processes, unreadable files,
// failed saves at every step of the atomic write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "persistence/date_stamp.h"
#include "persistence/unreadable_save_file.h"
#include "tests/core/quiz_scene.h"

namespace estrellas::testing {
namespace {

using Step = FaultyFileSystem::Step;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> readFixture(const char* name) {
  std::ifstream in(std::string(ESTRELLAS_SOURCE_DIR "/tests/persistence/fixtures/") + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the first occurrence of from in bytes with to (same length).
std::vector<std::uint8_t> patched(std::vector<std::uint8_t> bytes, const std::vector<std::uint8_t>& from,
                                  const std::vector<std::uint8_t>& to) {
  auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  EXPECT_NE(at, bytes.end());
  if (at != bytes.end()) std::copy(to.begin(), to.end(), at);
  return bytes;
}

// Every value different from its neighbours, and every kind of state.
ProgressRecord variedRecord() {
  ProgressRecord r;
  r.EstrellasGanadas = -7;
  r.EstrellasPerdidas = INT32_MAX;
  for (int n = 1; n <= kQuestionCount; ++n) {
    QuestionState& s = r.states[static_cast<std::size_t>(n - 1)];
    switch (n % 5) {
      case 0: s = "co"; break;
      case 1: s = "in"; break;
      case 2: s = ""; break;
      case 3: s = std::nullopt; break;
      default: s = "¿texto ñ " + std::to_string(n) + "?"; break;
    }
  }
  for (std::size_t a = 0; a < r.achievements.size(); ++a) r.achievements[a] = a % 2 == 0;
  return r;
}

class SaveComponent : public QuizFixture {
 protected:
  void setMemory(const ProgressRecord& values) {
    record().EstrellasGanadas = values.EstrellasGanadas;
    record().EstrellasPerdidas = values.EstrellasPerdidas;
    record().states = values.states;
    record().achievements = values.achievements;
  }
  // Files in the data directory whose name starts with prefix.
  std::vector<std::string> filesStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    if (!std::filesystem::exists(world.dataDirectory)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(world.dataDirectory)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
  }
};

TEST_F(SaveComponent, FirstStartWithoutAFileGivesTheEmptyRecordAndWritesNothing) {
  load();
  EXPECT_EQ(record(), emptyProgress());
  EXPECT_FALSE(saveFileExists());
  EXPECT_TRUE(world.engine->takeNotices().empty());
  EXPECT_EQ(object("GameManager").require<CargarYGuardar>().filePath(), world.dataDirectory + "/datos.dat");
}

TEST_F(SaveComponent, AllValuesComeBackInANewProcess) {
  load();
  setMemory(variedRecord());
  rememberedPanels()[3] = true;
  EXPECT_TRUE(run("GuardadoManual").empty());
  EXPECT_EQ(savedRecord(), variedRecord());
  restartProcess();
  EXPECT_EQ(record(), variedRecord());
  // The remembered panels are not saved.
  EXPECT_EQ(rememberedPanels(), (std::array<bool, kPanelCount>{}));
  EXPECT_TRUE(active("MenuPrincipal"));
}

TEST_F(SaveComponent, FilesFromAnotherWriterLoadAsTheyAre) {
  for (const char* name : {"mixed.dat", "null_runs.dat", "shared_and_distinct.dat"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = readFixture(name);
    const DecodeResult expected = decodeSaveRecord(bytes);
    ASSERT_TRUE(expected.ok());
    world.restart();
    writeSaveFile(bytes);
    load();
    EXPECT_EQ(record(), expected.value().record);
  }
  // Counters that disagree with the states and odd state texts are not corrected.
  ProgressRecord odd = emptyProgress();
  odd.EstrellasGanadas = 3;
  odd.EstrellasPerdidas = -2;
  odd.states[4] = "rareza";
  odd.states[5] = std::nullopt;
  world.restart();
  writeSaveFile(odd);
  load();
  EXPECT_EQ(record(), odd);
}

TEST_F(SaveComponent, LaterSceneLoadsDoNotReadTheFile) {
  writeSaveFile(variedRecord());
  load();
  world.files.failAt(Step::Read, EIO, true);
  writeSaveFile(emptyProgress());
  reload();
  EXPECT_EQ(record(), variedRecord());
  world.posix.remove(savePath());
  reload();
  EXPECT_EQ(record(), variedRecord());
  EXPECT_EQ(world.files.failuresInjected(), 0);
  EXPECT_TRUE(world.engine->takeNotices().empty());
}

TEST_F(SaveComponent, LeftoverTemporaryFilesAreRemovedOnLoad) {
  writeSaveFile(variedRecord());
  world.posix.writeAtomically(savePath() + ".tmp", bytesOf("medio escrito"));
  world.posix.writeAtomically(savePath() + ".tmp-4242-0123456789abcdef", bytesOf("medio escrito"));
  load();
  EXPECT_TRUE(temporariesOf(savePath()).empty());
  EXPECT_EQ(record(), variedRecord());
  EXPECT_TRUE(world.log.contains("removed '" + savePath() + ".tmp', left over from an interrupted save"));
  EXPECT_TRUE(world.log.contains("removed '" + savePath() + ".tmp-4242-0123456789abcdef'"));
}

// A directory where an old build kept its temporary file was logged as removed and blocked
// every save; now it is said to be in the way of nothing, and saves go on.
TEST_F(SaveComponent, ADirectoryUnderATemporaryNameIsReportedAndBlocksNoSave) {
  std::filesystem::create_directories(savePath() + ".tmp");
  load();
  EXPECT_FALSE(world.log.contains("removed '"));
  EXPECT_TRUE(world.log.contains("'" + savePath() + ".tmp' is left over from an interrupted save but could not be removed"));
  EXPECT_TRUE(run("Respuesta", "3co").empty());
  EXPECT_EQ(savedRecord(), record());
}

struct UnreadableRow {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* reason;  // part of the reported error
};

std::vector<UnreadableRow> unreadableFiles() {
  ProgressRecord allCorrect;
  for (QuestionState& s : allCorrect.states) s = "co";
  const std::vector<std::uint8_t> good = encodeSaveRecord(allCorrect);
  const std::string className(kSaveClassName);
  std::string otherClass = className;
  otherClass.back() = 'X';
  std::vector<std::uint8_t> truncated = good;
  truncated.resize(good.size() / 2);
  return {
      {"another class", patched(good, bytesOf(className), bytesOf(otherClass)), "(at byte "},
      {"truncated", truncated, "(at byte "},
      // The second state refers to the first one's string (id 3); point it at an id never read.
      {"bad member reference", patched(good, {0x09, 0x03, 0, 0, 0}, {0x09, 0x63, 0, 0, 0}), "(at byte "},
      {"not a save stream", bytesOf("hola, esto no es una partida"), "(at byte "},
      {"empty", {}, "(at byte "},
      {"too large", std::vector<std::uint8_t>(CargarYGuardar::kMaxSaveFileBytes + 1, 0), "file too large"},
  };
}

TEST_F(SaveComponent, UnreadableFileIsKeptAndLeavesTheRecordUntouched) {
  for (const UnreadableRow& row : unreadableFiles()) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(world.dataDirectory);
    world.restart();
    writeSaveFile(row.bytes);
    load();
    auto notices = world.engine->takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("CargarYGuardar.create on 'GameManager' failed: cannot load the progress"),
              std::string::npos)
        << notices[0];
    EXPECT_NE(notices[0].find(row.reason), std::string::npos) << notices[0];
    // Untouched: the values of a process that has loaded nothing.
    EXPECT_EQ(record(), ProgressRecord{});
    EXPECT_EQ(saveFileBytes(), row.bytes);

    // The load is tried again at the next scene load; the player has already been told.
    const auto logged = static_cast<std::ptrdiff_t>(world.log.lines.size());
    reload();
    EXPECT_TRUE(world.engine->takeNotices().empty());
    EXPECT_TRUE(std::any_of(world.log.lines.begin() + logged, world.log.lines.end(), [](const MemoryLog::Line& l) {
      return l.text.find("cannot load the progress") != std::string::npos;
    }));

    // The first save keeps the unreadable file under a new name before writing the record.
    EXPECT_TRUE(run("Respuesta", "7co").empty());
    const auto kept = filesStartingWith("datos.dat.unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(world.posix.readFile(kept[0], std::size_t{1} << 26), row.bytes);
    EXPECT_TRUE(world.log.contains("it was kept as '" + kept[0] + "'"));
    EXPECT_EQ(savedRecord(), record());
    EXPECT_EQ(record().state(7), QuestionState("co"));

    // From now on the record in memory is the master copy: nothing is loaded, nothing more kept.
    reload();
    EXPECT_TRUE(world.engine->takeNotices().empty());
    run("Respuesta", "8co");
    EXPECT_EQ(filesStartingWith("datos.dat.unreadable-").size(), 1u);
    EXPECT_EQ(savedRecord(), record());
  }
}

TEST_F(SaveComponent, RepairedFileIsLoadedAtTheNextSceneLoad) {
  writeSaveFile(bytesOf("roto"));
  load();
  EXPECT_EQ(world.engine->takeNotices().size(), 1u);
  writeSaveFile(variedRecord());
  reload();
  EXPECT_TRUE(world.engine->takeNotices().empty());
  EXPECT_EQ(record(), variedRecord());
  run("GuardadoManual");
  EXPECT_TRUE(filesStartingWith("datos.dat.unreadable-").empty());
}

TEST_F(SaveComponent, SaveFileThatCannotBeLookedAtIsNotTakenForAMissingOne) {
  writeSaveFile(variedRecord());
  const std::vector<std::uint8_t> bytes = saveFileBytes();
  world.files.failAt(Step::Inspect, EIO, /*sticky=*/true);
  load();
  const auto notices = world.engine->takeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("cannot load the progress"), std::string::npos) << notices[0];
  EXPECT_EQ(record(), ProgressRecord{});
  // A save meanwhile fails instead of replacing a file it could not look at.
  EXPECT_EQ(run("GuardadoManual").size(), 1u);
  EXPECT_EQ(saveFileBytes(), bytes);

  world.files.clear();
  reload();
  EXPECT_EQ(record(), variedRecord());
}

TEST_F(SaveComponent, ShortcutAfterKeepingAnUnreadableFileIsNotUndoneByAReload) {
  writeSaveFile(bytesOf("roto"));
  load();
  run("Respuesta", "1co");
  for (int touch = 0; touch < 20; ++touch) run("DesbloquearTodasLasEstrellas");
  EXPECT_EQ(record().EstrellasGanadas, kStarsToCompleteGame);
  EXPECT_TRUE(active("PanelJuegoCompletado"));
}

// The damaged file is kept aside only once the new file is safely on disk: a save that fails
// before (the first answer moved a 3-star file aside, then failed for lack of descriptors)
// leaves the damaged file where it was and makes no copy; one that fails after the copy leaves
// both, and the next save makes no second copy.
TEST_F(SaveComponent, DamagedFileIsKeptAsideOnlyOnceTheNewFileIsSafe) {
  const std::vector<std::uint8_t> broken = bytesOf("roto");
  for (const Step step : {Step::Open, Step::Write, Step::Sync, Step::Link, Step::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    std::filesystem::remove_all(world.dataDirectory);
    world.restart();
    writeSaveFile(broken);
    load();
    world.engine->takeNotices();
    world.files.failAt(step, EMFILE);
    EXPECT_EQ(run("GuardadoManual").size(), 1u);
    EXPECT_EQ(saveFileBytes(), broken);
    EXPECT_TRUE(temporariesOf(savePath()).empty());
    const auto kept = filesStartingWith("datos.dat.unreadable-");
    EXPECT_EQ(kept.size(), step == Step::Rename ? 1u : 0u);
    world.files.clear();
    EXPECT_TRUE(run("GuardadoManual").empty());
    ASSERT_EQ(filesStartingWith("datos.dat.unreadable-").size(), 1u);
    EXPECT_EQ(world.posix.readFile(filesStartingWith("datos.dat.unreadable-")[0], 100), broken);
    EXPECT_EQ(savedRecord(), record());
  }
}

// A good file that cannot be read for now is no damage: it is never moved or replaced, the
// player is told once that progress cannot be saved, and once a scene load reads it, saving
// goes on from what it held.
struct PassingRow {
  const char* name;
  void (*arrange)(TestWorld&);  // makes the file unreadable
  void (*repair)(TestWorld&);
  const char* reason;
};

TEST_F(SaveComponent, AFileThatCannotBeReadForNowIsNeverReplaced) {
  const PassingRow rows[] = {
      {"too many open files", [](TestWorld& w) { w.files.failAt(Step::Read, EMFILE, true); },
       [](TestWorld& w) { w.files.clear(); }, "Too many open files"},
      {"no permission", [](TestWorld& w) { w.files.failAt(Step::Read, EACCES, true); },
       [](TestWorld& w) { w.files.clear(); }, "Permission denied"},
      {"I/O error", [](TestWorld& w) { w.files.failAt(Step::Read, EIO, true); }, [](TestWorld& w) { w.files.clear(); },
       "Input/output error"},
      // A link to a drive that is not mounted.
      {"link to a missing target",
       [](TestWorld& w) {
         std::filesystem::rename(w.dataDirectory + "/datos.dat", w.dataDirectory + "/unidad.dat");
         std::filesystem::create_symlink(w.dataDirectory + "/montada/datos.dat", w.dataDirectory + "/datos.dat");
       },
       [](TestWorld& w) {
         std::filesystem::create_directories(w.dataDirectory + "/montada");
         std::filesystem::rename(w.dataDirectory + "/unidad.dat", w.dataDirectory + "/montada/datos.dat");
       },
       "No such file or directory"},
  };
  ProgressRecord threeStars = emptyProgress();
  threeStars.EstrellasGanadas = 3;
  for (int q = 0; q < 3; ++q) threeStars.states[static_cast<std::size_t>(q)] = "co";
  for (const PassingRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(world.dataDirectory);
    world.restart();
    writeSaveFile(threeStars);
    row.arrange(world);
    const auto entriesBefore = filesStartingWith("");
    load();
    auto notices = world.engine->takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(row.reason), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("progress cannot be saved until it can be read"), std::string::npos) << notices[0];

    // Answers go on; the first save says it cannot save, later ones and reloads say nothing
    // again, but every refused save fails (a manual save never confirms).
    notices = run("Respuesta", "10co");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("while it cannot be read"), std::string::npos) << notices[0];
    const auto failsQuietly = [&](std::string_view operation, Argument argument) {
      const std::uint64_t errors = world.engine->errorCount();
      const bool quiet = run(operation, std::move(argument)).empty();
      return quiet && world.engine->errorCount() == errors + 1;
    };
    EXPECT_TRUE(failsQuietly("Respuesta", "11in"));
    EXPECT_TRUE(failsQuietly("GuardadoManual", std::nullopt));
    world.advance(20);  // past the repeat window of notices
    world.engine->takeNotices();
    reload();
    EXPECT_TRUE(world.engine->takeNotices().empty());
    EXPECT_TRUE(failsQuietly("Respuesta", "12co"));
    EXPECT_EQ(filesStartingWith(""), entriesBefore);

    // Readable again: the next scene load takes the file, and saves write again.
    row.repair(world);
    reload();
    EXPECT_TRUE(world.engine->takeNotices().empty());
    EXPECT_EQ(record().EstrellasGanadas, 3);
    EXPECT_TRUE(run("Respuesta", "4co").empty());
    EXPECT_EQ(savedRecord().EstrellasGanadas, 4);
    EXPECT_TRUE(filesStartingWith("datos.dat.unreadable-").empty());
  }
}

// The file could not be read at start (a link to a drive that is not mounted); the player plays
// on, then deletes the broken link: the next scene load keeps the stars won meanwhile, and the
// next save writes them.
TEST_F(SaveComponent, AFileGoneAfterItCouldNotBeReadKeepsTheProgressMadeMeanwhile) {
  std::filesystem::create_directories(world.dataDirectory);
  std::filesystem::create_symlink(world.dataDirectory + "/montada/datos.dat", savePath());
  load();
  EXPECT_EQ(world.engine->takeNotices().size(), 1u);
  run("Respuesta", "10co");
  std::filesystem::remove(savePath());
  reload();
  EXPECT_EQ(record().EstrellasGanadas, 1);
  EXPECT_EQ(record().state(10), QuestionState("co"));
  EXPECT_TRUE(active(correctMark(10)));
  EXPECT_TRUE(run("Respuesta", "11co").empty());
  EXPECT_EQ(savedRecord(), record());
  EXPECT_EQ(savedRecord().EstrellasGanadas, 2);
}

// A file the reader takes although this game would not write it (bytes after the record, or
// members of a version with fewer achievements) loads with a warning, and the first save keeps
// it as it was.
TEST_F(SaveComponent, ToleratedFileLoadsAndIsKeptBeforeTheFirstSave) {
  ProgressRecord two = emptyProgress();
  two.EstrellasGanadas = 2;
  two.states[0] = "co";
  two.states[1] = "co";
  std::vector<std::uint8_t> longer = encodeSaveRecord(two);
  longer.insert(longer.end(), {11, 0, 0, 0});
  writeSaveFile(longer);
  load();
  EXPECT_TRUE(world.engine->takeNotices().empty());
  EXPECT_EQ(record(), two);
  EXPECT_TRUE(world.log.contains("4 bytes after the end of the record"));
  EXPECT_TRUE(run("Respuesta", "3co").empty());
  const auto kept = filesStartingWith("datos.dat.original-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(world.posix.readFile(kept[0], std::size_t{1} << 20), longer);
  EXPECT_EQ(savedRecord().EstrellasGanadas, 3);
  EXPECT_TRUE(run("Respuesta", "4co").empty());
  EXPECT_EQ(filesStartingWith("datos.dat.original-").size(), 1u);
}

// Where the file system has no hard links, the tolerated file is copied aside before the new
// one is renamed in: a kill at any step of the save (simulated by a copy of the directory taken
// before each rename) leaves a readable save, the old progress or the new.
TEST_F(SaveComponent, KeepingAFileAsideWithoutHardLinksNeverLeavesNoSaveFile) {
  ProgressRecord two = emptyProgress();
  two.EstrellasGanadas = 2;
  two.states[0] = "co";
  two.states[1] = "co";
  std::vector<std::uint8_t> tolerated = encodeSaveRecord(two);
  tolerated.insert(tolerated.end(), {11, 0, 0, 0});
  writeSaveFile(tolerated);
  load();
  world.files.failAt(Step::Link, EPERM, /*sticky=*/true);
  TempDir kills;
  std::vector<std::string> killedAt;
  world.files.before(Step::Rename, [&] {
    killedAt.push_back(kills.path() + "/" + std::to_string(killedAt.size()));
    std::filesystem::copy(world.dataDirectory, killedAt.back(), std::filesystem::copy_options::recursive);
  });
  EXPECT_TRUE(run("Respuesta", "3co").empty());
  world.files.clear();
  EXPECT_EQ(savedRecord().EstrellasGanadas, 3);
  ASSERT_EQ(filesStartingWith("datos.dat.original-").size(), 1u);
  EXPECT_EQ(world.posix.readFile(filesStartingWith("datos.dat.original-")[0], 1u << 20), tolerated);

  ASSERT_FALSE(killedAt.empty());
  for (const std::string& dir : killedAt) {
    SCOPED_TRACE("killed before the rename that " + dir + " was taken before");
    TestWorld next(dir);
    next.loadScene(std::string(kQuizSceneName), [](Object& root) { buildQuizScene(root, {}); });
    const std::int32_t won = next.runtime->state<ProgressRecord>().EstrellasGanadas;
    EXPECT_TRUE(won == 2 || won == 3) << "the next start found " << won << " stars";
  }
}

// A kill between keeping the file aside and renaming the new one in (as an older build did it)
// leaves no save file but a complete, synced temporary: the next start takes it, and removes
// only the incomplete one.
TEST_F(SaveComponent, ACompleteTemporaryWithNoSaveFileIsTheNewestProgress) {
  ProgressRecord three = emptyProgress();
  three.EstrellasGanadas = 3;
  const std::vector<std::uint8_t> complete = encodeSaveRecord(three);
  world.posix.writeAtomically(savePath() + ".original-20260101T000000Z", encodeSaveRecord(emptyProgress()));
  world.posix.writeAtomically(savePath() + ".tmp-41-00000000000000aa", complete);
  world.posix.writeAtomically(savePath() + ".tmp-42-00000000000000bb",
                              std::vector<std::uint8_t>(complete.begin(), complete.begin() + 40));
  load();
  EXPECT_TRUE(world.engine->takeNotices().empty());
  EXPECT_EQ(record(), three);
  EXPECT_EQ(savedRecord(), three);
  EXPECT_TRUE(temporariesOf(savePath()).empty());
  EXPECT_TRUE(world.log.contains("is the newest progress"));
}

// The names strftime's %Y-%m-%d and %Y%m%dT%H%M%SZ give, for times every 37 hours and 11 seconds from
// 1970 to 2100 (every month, day, hour and leap day).
TEST(DateStamp, WritesWhatStrftimeWrites) {
  for (std::time_t t = 0; t < 4102444800; t += 37 * 3600 + 11) {
    std::tm utc{};
    ASSERT_NE(::gmtime_r(&t, &utc), nullptr);
    char dashed[32];
    char compact[32];
    ASSERT_GT(std::strftime(dashed, sizeof dashed, "%Y-%m-%d", &utc), 0u);
    ASSERT_GT(std::strftime(compact, sizeof compact, "%Y%m%dT%H%M%SZ", &utc), 0u);
    ASSERT_EQ(dashedDate(utc), dashed) << t;
    ASSERT_EQ(compactUtcStamp(utc), compact) << t;
  }
}

// Every field padded to its width, none cut.
TEST(DateStamp, PadsEachFieldAndCutsNone) {
  struct Case {
    int year, month, day, hour, minute, second;
    const char* dashed;
    const char* compact;
  };
  const Case cases[] = {
      {2024, 1, 2, 3, 4, 5, "2024-01-02", "20240102T030405Z"},
      {999, 12, 31, 23, 59, 60, "0999-12-31", "09991231T235960Z"},
      {10000, 10, 10, 10, 10, 10, "10000-10-10", "100001010T101010Z"},
  };
  for (const Case& c : cases) {
    std::tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_sec = c.second;
    EXPECT_EQ(dashedDate(t), c.dashed) << c.year;
    EXPECT_EQ(compactUtcStamp(t), c.compact) << c.year;
  }
}

TEST(KeepName, UsesTheUtcTimeAndACounterWhenTaken) {
  TempDir dir;
  PosixFileSystem files;
  const std::string path = dir.path() + "/datos.dat";
  const std::time_t when = 1700000000;  // 2023-11-14 22:13:20 UTC
  const std::string base = path + ".unreadable-20231114T221320Z";
  EXPECT_EQ(keepName(files, path, "unreadable", when), base);
  files.writeAtomically(base, {1});
  EXPECT_EQ(keepName(files, path, "unreadable", when), base + "-2");
  files.writeAtomically(base + "-2", {2});
  EXPECT_EQ(keepName(files, path, "unreadable", when), base + "-3");
}

struct FaultRow {
  const char* name;
  Step step;
  bool shortWrite;
  bool newFileInPlace;  // the failure came after the rename
};

TEST_F(SaveComponent, FailedSaveKeepsTheOldFileAndTheChangesInMemory) {
  const FaultRow rows[] = {
      {"create directory", Step::CreateDirectories, false, false},
      {"open", Step::Open, false, false},
      {"write", Step::Write, false, false},
      {"short write", Step::Write, true, false},
      {"fsync", Step::Sync, false, false},
      {"close", Step::Close, false, false},
      {"rename", Step::Rename, false, false},
      {"directory fsync", Step::SyncDirectory, false, true},
  };
  load();
  for (const FaultRow& row : rows) {
    SCOPED_TRACE(row.name);
    run("BorrarPartida");
    run("Respuesta", "1co");
    const std::vector<std::uint8_t> old = saveFileBytes();
    if (row.shortWrite) {
      world.files.shortWrite(40);
    } else {
      world.files.failAt(row.step, ENOSPC);
    }
    const int injectedBefore = world.files.failuresInjected();
    const auto errors = run("Respuesta", "2co");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Respuesta on 'GameManager' failed: cannot save the progress to '" + savePath() + "'"),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(world.files.failuresInjected(), injectedBefore + 1);
    EXPECT_TRUE(temporariesOf(savePath()).empty());
    if (row.newFileInPlace) {
      EXPECT_EQ(savedRecord(), record());
    } else {
      EXPECT_EQ(saveFileBytes(), old);
    }
    // Everything the answer changed before the save stays.
    EXPECT_EQ(record().EstrellasGanadas, 2);
    EXPECT_EQ(record().state(2), QuestionState("co"));
    EXPECT_EQ(text("EstrellasGanadasText"), "2");
    EXPECT_TRUE(active(correctMark(2)) && active(lockedCorrect(2)));
    // The next save writes it all.
    world.files.clear();
    EXPECT_TRUE(run("GuardadoManual").empty());
    EXPECT_EQ(savedRecord(), record());
  }
}

// Two answers of 600,000 bytes each make a record larger than any file the game loads: saving
// it would replace a good file with one the next start refuses.
TEST_F(SaveComponent, ARecordTooLargeToLoadAgainIsNotSaved) {
  load();
  run("Respuesta", "1co");
  const std::vector<std::uint8_t> old = saveFileBytes();
  for (int n = 2; n <= 3; ++n) record().state(n) = std::string(600'000, static_cast<char>('a' + n));

  const auto errors = run("GuardadoManual");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot save the progress to '" + savePath() + "': the question states add up to 1200002 bytes"),
            std::string::npos)
      << errors[0];
  EXPECT_EQ(saveFileBytes(), old);
  EXPECT_TRUE(temporariesOf(savePath()).empty());
  EXPECT_EQ(record().state(3)->size(), 600'000u);
}

TEST_F(SaveComponent, FailedSaveStopsBorrarPartidaBeforeTheReload) {
  load();
  run("Respuesta", "1co");
  run("Respuesta", "2in");
  const std::vector<std::uint8_t> old = saveFileBytes();
  const auto loads = world.engine->sceneLoads();
  world.files.failAt(Step::Sync, EIO);
  EXPECT_EQ(run("BorrarPartida").size(), 1u);
  EXPECT_EQ(world.engine->sceneLoads(), loads);
  EXPECT_EQ(record(), emptyProgress());
  EXPECT_EQ(saveFileBytes(), old);
  EXPECT_TRUE(temporariesOf(savePath()).empty());
  // The board still shows the old answers until a reload.
  EXPECT_TRUE(active(correctMark(1)));
}

TEST_F(SaveComponent, FailedSaveAfterRecoveryKeepsTheRecoveryInMemory) {
  load();
  run("Respuesta", "3in");
  const std::vector<std::uint8_t> old = saveFileBytes();
  world.files.failAt(Step::Open, EACCES);
  EXPECT_EQ(run("ActivaBoolRestablecer").size(), 1u);
  EXPECT_EQ(record().EstrellasPerdidas, 0);
  EXPECT_EQ(record().state(3), QuestionState(""));
  EXPECT_FALSE(active(wrongMark(3)));
  EXPECT_EQ(saveFileBytes(), old);
}

// Answers, a reset, an answer, the shortcut (never saved), then a new process.
TEST_F(SaveComponent, NewProcessSeesOnlyWhatWasSaved) {
  load();
  for (const char* token : {"1co", "2co", "3in"}) run("Respuesta", token);
  run("BorrarPartida");
  run("Respuesta", "4co");
  for (int touch = 0; touch < 20; ++touch) run("DesbloquearTodasLasEstrellas");
  EXPECT_EQ(record().EstrellasGanadas, kStarsToCompleteGame);
  restartProcess();
  ProgressRecord expected = emptyProgress();
  expected.EstrellasGanadas = 1;
  expected.states[3] = "co";
  EXPECT_EQ(record(), expected);
  EXPECT_EQ(text("EstrellasGanadasText"), "1");
  EXPECT_FALSE(active("PanelJuegoCompletado"));
  EXPECT_TRUE(active("NormalBloqueado"));
}

}  // namespace
}  // namespace estrellas::testing
