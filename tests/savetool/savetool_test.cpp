// Runs the built savetool on the save-file fixtures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <map>
#include <string>

#include "persistence/nrbf_reader.h"
#include "persistence/nrbf_writer.h"
#include "engine/directory_lock.h"

namespace estrellas {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(ESTRELLAS_SOURCE_DIR) / "tests/persistence/fixtures";
const char* const kNames[] = {"mixed", "null_runs", "shared_and_distinct"};

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

DecodeResult decodeFile(const fs::path& path) {
  const std::string text = readText(path);
  return decodeSaveRecord(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class Savetool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id too: another build's run of the same test may share the temporary folder.
    dir_ = fs::path(::testing::TempDir()) / ("savetool_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                           "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  ToolRun run(const std::string& args) {
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    const std::string command =
        "'" SAVETOOL_PATH "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    ToolRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readText(out);
    r.err = readText(err);
    return r;
  }

  static std::string quote(const fs::path& p) { return "'" + p.string() + "'"; }

  fs::path dir_;
};

TEST_F(Savetool, DumpPrintsTheFixtureValuesInRecordOrder) {
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const ToolRun r = run("dump " + quote(kFixtures / (std::string(name) + ".dat")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(r.out),
              nlohmann::ordered_json::parse(readText(kFixtures / (std::string(name) + ".json"))));
  }
}

TEST_F(Savetool, WriteOfTheFixtureJsonDecodesToTheSameValues) {
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const fs::path written = dir_ / (std::string(name) + ".dat");
    const ToolRun r = run("write " + quote(kFixtures / (std::string(name) + ".json")) + " " + quote(written));
    ASSERT_EQ(r.status, 0) << r.err;
    const DecodeResult ours = decodeFile(written);
    const DecodeResult theirs = decodeFile(kFixtures / (std::string(name) + ".dat"));
    ASSERT_TRUE(ours.ok()) << ours.problem().message;
    ASSERT_TRUE(theirs.ok());
    EXPECT_TRUE(ours.value().record == theirs.value().record);
    EXPECT_FALSE(fs::exists(written.string() + ".tmp"));
  }
}

TEST_F(Savetool, CheckSaysOkOrNamesTheProblemAndItsByte) {
  const ToolRun good = run("check " + quote(kFixtures / "mixed.dat"));
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.out, "ok\n");

  const std::string bytes = readText(kFixtures / "mixed.dat");
  const fs::path cut = dir_ / "cut.dat";
  writeText(cut, bytes.substr(0, 1000));
  for (const char* command : {"check ", "dump "}) {
    SCOPED_TRACE(command);
    const ToolRun bad = run(command + quote(cut));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err.rfind("savetool: " + cut.string() + ": ", 0), 0u) << bad.err;
    EXPECT_NE(bad.err.find(" at byte "), std::string::npos) << bad.err;
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1);
  }

  const ToolRun missing = run("check " + quote(dir_ / "absent.dat"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("savetool: "), std::string::npos);
}

TEST_F(Savetool, WriteRefusesJsonThatIsNotExactlyTheRecord) {
  struct Case {
    const char* name;
    std::function<void(nlohmann::ordered_json&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"missing key", [](auto& j) { j.erase("Pregunta9CorrectaIncorrecta"); }, "missing member 'Pregunta9"},
      {"unknown key", [](auto& j) { j["Pregunta126CorrectaIncorrecta"] = "co"; }, "unknown member"},
      {"counter as text", [](auto& j) { j["EstrellasGanadas"] = "41"; }, "32-bit integer"},
      {"counter too large", [](auto& j) { j["EstrellasPerdidas"] = 2147483648LL; }, "32-bit integer"},
      {"counter fractional", [](auto& j) { j["EstrellasPerdidas"] = 1.5; }, "32-bit integer"},
      {"state as number", [](auto& j) { j["Pregunta3CorrectaIncorrecta"] = 3; }, "string or null"},
      {"flag as number", [](auto& j) { j["ModoFacilCompleto"] = 1; }, "true or false"},
      {"not an object", [](auto& j) { j = nlohmann::ordered_json::array(); }, "JSON object"},
      {"larger than the game loads",
       [](auto& j) {
         for (int n = 1; n <= 2; ++n)
           j["Pregunta" + std::to_string(n) + "CorrectaIncorrecta"] = std::string(600'000, static_cast<char>('a' + n));
       },
       "more than a save file may hold"},
  };
  const auto fixture = nlohmann::ordered_json::parse(readText(kFixtures / "mixed.json"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::ordered_json json = fixture;
    c.change(json);
    const fs::path in = dir_ / "in.json", out = dir_ / "out.dat";
    writeText(in, json.dump());
    const ToolRun r = run("write " + quote(in) + " " + quote(out));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
  }

  const fs::path broken = dir_ / "broken.json";
  writeText(broken, "{\"EstrellasGanadas\": ");
  EXPECT_EQ(run("write " + quote(broken) + " " + quote(dir_ / "out.dat")).status, 1);

  // A member given twice: the tool must not pick one of the two values silently.
  std::string twice = fixture.dump();
  twice.insert(1, "\"EstrellasPerdidas\":7,");
  writeText(broken, twice);
  const ToolRun r = run("write " + quote(broken) + " " + quote(dir_ / "out.dat"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("member 'EstrellasPerdidas' is given twice"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "out.dat"));
}

// A record is one flat object of a few kilobytes: deep nesting and huge input are refused
// before the JSON is parsed (a 64 MiB nested input once took 2.5 GB and 8 s to refuse).
TEST_F(Savetool, WriteRefusesNestedOrHugeInputBeforeParsing) {
  const fs::path in = dir_ / "in.json", out = dir_ / "out.dat";
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } rows[] = {
      {"nested", "{\"EstrellasGanadas\": " + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}",
       "one flat JSON object"},
      {"over 2 MiB", "{" + std::string((std::size_t{2} << 20) + 1, ' ') + "}", "file too large"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    writeText(in, row.text);
    const ToolRun r = run("write " + quote(in) + " " + quote(out));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
  }
  // Brackets inside texts are only text.
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(readText(kFixtures / "mixed.json"));
  json["Pregunta1CorrectaIncorrecta"] = "[[{\"x\"}]] \\\"[";
  writeText(in, json.dump());
  EXPECT_EQ(run("write " + quote(in) + " " + quote(out)).status, 0);
  EXPECT_EQ(decodeFile(out).value().record.states[0], QuestionState("[[{\"x\"}]] \\\"["));
}

TEST_F(Savetool, WriteIntoTheDataDirectoryOfARunningGameIsRefused) {
  const fs::path in = kFixtures / "mixed.json", out = dir_ / "datos.dat";
  {
    const auto running = DirectoryLock::take(dir_.string());  // what a running game holds
    ASSERT_TRUE(running.ok()) << running.problem().message;
    const ToolRun r = run("write " + quote(in) + " " + quote(out));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("already using"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
  }
  EXPECT_EQ(run("write " + quote(in) + " " + quote(out)).status, 0);  // the game has quit
}

// The rename that puts a written file in place would replace a link, a pipe or a device itself
// (as root, /dev/stdout and /dev/null became regular files): only a regular file or a new name
// is written.
TEST_F(Savetool, WriteRefusesADestinationThatIsNotARegularFile) {
  const fs::path in = kFixtures / "mixed.json", target = dir_ / "target.dat", link = dir_ / "link.dat",
                 pipe = dir_ / "pipe.dat", folder = dir_ / "folder.dat";
  writeText(target, "otro");
  fs::create_symlink(target, link);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(folder);
  const struct {
    fs::path out;
    const char* kind;
  } rows[] = {{link, "a symbolic link"}, {pipe, "a named pipe"}, {folder, "a directory"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.out.string());
    const ToolRun r = run("write " + quote(in) + " " + quote(row.out));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(row.kind), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readText(target), "otro");
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_directory(folder));
  // export writes through the same check.
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  fs::copy_file(kFixtures / "mixed.dat", data / "datos.dat");
  const ToolRun exported = run("export " + quote(data) + " " + quote(link));
  EXPECT_EQ(exported.status, 1);
  EXPECT_NE(exported.err.find("a symbolic link"), std::string::npos) << exported.err;
  EXPECT_TRUE(fs::is_symlink(link));
  // A regular file, or a new name, is written.
  EXPECT_EQ(run("write " + quote(in) + " " + quote(target)).status, 0);
  EXPECT_TRUE(decodeFile(target).ok());
}

// Every entry of a folder with its bytes, to see that a refused command changed nothing.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> all;
  for (const auto& entry : fs::directory_iterator(dir)) all[entry.path().filename().string()] = readText(entry.path());
  return all;
}

std::vector<fs::path> keptBeforeImport(const fs::path& dir) {
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("datos.dat.before-import-", 0) == 0) kept.push_back(entry.path());
  return kept;
}

TEST_F(Savetool, ExportWritesWhatTheGameWouldSaveOfEachFixture) {
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const fs::path data = dir_ / name, out = dir_ / (std::string(name) + "-exported.dat");
    fs::create_directories(data);
    fs::copy_file(kFixtures / (std::string(name) + ".dat"), data / "datos.dat");
    const ToolRun r = run("export " + quote(data) + " " + quote(out));
    ASSERT_EQ(r.status, 0) << r.err;
    const DecodeResult fixture = decodeFile(kFixtures / (std::string(name) + ".dat"));
    ASSERT_TRUE(fixture.ok());
    const std::vector<std::uint8_t> saved = encodeSaveRecord(fixture.value().record);
    EXPECT_EQ(readText(out), std::string(saved.begin(), saved.end()));
    EXPECT_EQ(readText(data / "datos.dat"), readText(kFixtures / (std::string(name) + ".dat")));  // untouched
  }
}

TEST_F(Savetool, ImportReplacesTheProgressAndKeepsTheOldSaveAside) {
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const fs::path data = dir_ / name;
    fs::create_directories(data);
    const std::string before = readText(kFixtures / "mixed.dat");
    writeText(data / "datos.dat", before);
    const ToolRun r = run("import " + quote(kFixtures / (std::string(name) + ".dat")) + " " + quote(data));
    ASSERT_EQ(r.status, 0) << r.err;
    const DecodeResult imported = decodeFile(data / "datos.dat");
    const DecodeResult fixture = decodeFile(kFixtures / (std::string(name) + ".dat"));
    ASSERT_TRUE(imported.ok() && fixture.ok());
    EXPECT_TRUE(imported.value().record == fixture.value().record);
    const std::vector<std::uint8_t> saved = encodeSaveRecord(fixture.value().record);
    EXPECT_EQ(readText(data / "datos.dat"), std::string(saved.begin(), saved.end()));
    const std::vector<fs::path> kept = keptBeforeImport(data);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readText(kept[0]), before);
    EXPECT_NE(r.out.find(kept[0].string()), std::string::npos) << r.out;
  }
  // Into a data directory that does not exist yet: nothing to keep aside.
  const fs::path fresh = dir_ / "fresh";
  ASSERT_EQ(run("import " + quote(kFixtures / "mixed.dat") + " " + quote(fresh)).status, 0);
  EXPECT_TRUE(decodeFile(fresh / "datos.dat").ok());
  EXPECT_TRUE(keptBeforeImport(fresh).empty());
}

TEST_F(Savetool, ImportTakesWhatTheReaderToleratesWithItsWarning) {
  const fs::path data = dir_ / "data", offered = dir_ / "longer.dat";
  writeText(offered, readText(kFixtures / "mixed.dat") + "left over");
  const ToolRun r = run("import " + quote(offered) + " " + quote(data));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: "), std::string::npos) << r.err;
  // What is saved is the record, not the bytes after it.
  const std::vector<std::uint8_t> saved = encodeSaveRecord(decodeFile(kFixtures / "mixed.dat").value().record);
  EXPECT_EQ(readText(data / "datos.dat"), std::string(saved.begin(), saved.end()));
}

TEST_F(Savetool, RefusedImportsAndExportsChangeNothing) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  writeText(data / "datos.dat", readText(kFixtures / "null_runs.dat"));
  const fs::path cut = dir_ / "cut.dat", random = dir_ / "random.dat", out = dir_ / "out.dat";
  writeText(cut, readText(kFixtures / "mixed.dat").substr(0, 900));
  {
    std::string noise(10u << 20, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : noise) {
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      c = static_cast<char>(x);
    }
    writeText(random, noise);
  }
  const auto before = contents(data);
  const struct {
    const char* name;
    std::string args;
    const char* message;
  } rows[] = {
      {"damaged file", "import " + quote(cut) + " " + quote(data), " at byte "},
      {"10 MB of noise", "import " + quote(random) + " " + quote(data), "file too large"},
      {"no such file", "import " + quote(dir_ / "absent.dat") + " " + quote(data), "absent.dat"},
      {"no data directory", "export " + quote(dir_ / "nowhere") + " " + quote(out), "no such data directory"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const ToolRun r = run(row.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
    EXPECT_EQ(contents(data), before);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  }
  // A running game holds the directory: neither command touches it.
  const auto running = DirectoryLock::take(data.string());
  ASSERT_TRUE(running.ok()) << running.problem().message;
  for (const std::string& args : {"import " + quote(kFixtures / "mixed.dat") + " " + quote(data),
                                  "export " + quote(data) + " " + quote(out)}) {
    SCOPED_TRACE(args);
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("close the game first"), std::string::npos) << r.err;
    EXPECT_EQ(contents(data), before);
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(Savetool, ExportOfADirectoryWithoutASaveSaysSo) {
  const ToolRun r = run("export " + quote(dir_) + " " + quote(dir_ / "out.dat"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no saved progress here"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "out.dat"));
}

TEST_F(Savetool, WrongUsageExitsWithTwo) {
  for (const char* args : {"", "dump", "check a b", "write only-one", "frobnicate x", "export d", "import f"}) {
    SCOPED_TRACE(args);
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("usage: savetool", 0), 0u) << r.err;
  }
}

}  // namespace
}  // namespace estrellas
