// Hostile save files through the game's load path: each one is refused with a clear error, leaves
// the progress record as it was, and is kept under another name before the next save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/core/quiz_scene.h"
#include "tests/robustness/hostile_save_files.h"
#include "tests/robustness/param_name.h"
#include "tests/robustness/worst_accepted_files.h"

namespace estrellas::test {
inline void PrintTo(const HostileSaveFileRecipe& file, std::ostream* os) { *os << file.name; }
}  // namespace estrellas::test

namespace estrellas::testing {
namespace {

using test::HostileSaveFile;
using test::HostileSaveFileRecipe;

// The first bytes of a file, at most n.
std::vector<std::uint8_t> headOf(const std::string& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(n);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Values that no decoding step would produce by chance.
ProgressRecord recordBeforeTheLoad() {
  ProgressRecord r;
  r.EstrellasGanadas = 41;
  r.EstrellasPerdidas = 9;
  r.states[0] = "in";
  r.states[40] = "co";
  r.achievements[5] = true;
  return r;
}

class HostileSaveFileLoad : public QuizFixture, public ::testing::WithParamInterface<HostileSaveFileRecipe> {
 protected:
  void writeHostileFile(const HostileSaveFile& file) {
    std::filesystem::create_directories(world.dataDirectory);
    writeSaveFile(file.bytes);
    // The rest of a large file is a hole: it costs no disk and no time.
    if (file.size > file.bytes.size()) std::filesystem::resize_file(savePath(), file.size);
  }
  std::vector<std::string> keptFiles() {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(world.dataDirectory)) {
      if (entry.path().filename().string().rfind("datos.dat.unreadable-", 0) == 0) found.push_back(entry.path());
    }
    return found;
  }
  // The file at path is the hostile file, unchanged.
  void expectSameFile(const std::string& path, const HostileSaveFile& file) {
    EXPECT_EQ(std::filesystem::file_size(path), file.size);
    EXPECT_EQ(headOf(path, file.bytes.size()), file.bytes);
  }
};

TEST_P(HostileSaveFileLoad, IsRefusedLeavesTheRecordAndIsKeptAside) {
  const HostileSaveFile file = GetParam().make();
  writeHostileFile(file);
  const ProgressRecord before = recordBeforeTheLoad();
  {
    ProgressRecord& r = record();
    r.EstrellasGanadas = before.EstrellasGanadas;
    r.EstrellasPerdidas = before.EstrellasPerdidas;
    r.states = before.states;
    r.achievements = before.achievements;
  }
  load();

  // Refused, with the reason in the notice and in the log.
  const auto notices = world.engine->takeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("cannot load the progress"), std::string::npos) << notices[0];
  EXPECT_NE(notices[0].find(file.reason), std::string::npos) << notices[0];
  EXPECT_TRUE(world.log.contains(file.reason));
  EXPECT_EQ(record(), before);
  EXPECT_EQ(text("EstrellasGanadasText"), "41");
  expectSameFile(savePath(), file);

  // The next save keeps the file aside and writes the record.
  EXPECT_TRUE(run("Respuesta", "7co").empty());
  const auto kept = keptFiles();
  ASSERT_EQ(kept.size(), 1u);
  expectSameFile(kept[0], file);
  EXPECT_EQ(record().EstrellasGanadas, 42);
  EXPECT_EQ(savedRecord(), record());
}

// The most expensive files the game accepts load as they are and save again.
TEST_F(QuizFixture, WorstAcceptedFilesLoadAndSaveAgain) {
  for (const test::AcceptedSaveFile& file : test::worstAcceptedSaveFiles()) {
    SCOPED_TRACE(file.name);
    ASSERT_LE(file.bytes.size(), kMaxSaveFileBytes);
    const DecodeResult decoded = decodeSaveRecord(file.bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.problem().message << " at byte " << decoded.problem().offset;
    std::filesystem::remove_all(world.dataDirectory);
    world.restart();
    writeSaveFile(file.bytes);
    load();
    EXPECT_TRUE(world.engine->takeNotices().empty());
    EXPECT_EQ(record(), decoded.value().record);
    EXPECT_TRUE(run("GuardadoManual").empty());
    EXPECT_EQ(savedRecord(), decoded.value().record);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSaveFileLoad, ::testing::ValuesIn(test::hostileSaveFileRecipes()),
                         [](const auto& file) { return paramName(file.param.name); });

}  // namespace
}  // namespace estrellas::testing
