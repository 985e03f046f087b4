// Exporting and importing progress in the quiz scene: what leaves is what a save writes, what
// comes in is read by the game's reader, shown, and replaces the progress only on confirmation;
// one Deshacer puts the previous progress back.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "persistence/save_exchange.h"
#include "persistence/traspaso_de_partida.h"
#include "tests/core/quiz_scene.h"
#include "text/catalogue.h"

namespace estrellas::testing {
namespace {

namespace fs = std::filesystem;
using Step = FaultyFileSystem::Step;

const fs::path kFixtures = fs::path(ESTRELLAS_SOURCE_DIR) / "tests/persistence/fixtures";

std::vector<std::uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hands exported files to the test and answers the file chooser as told.
class RecordingExchange final : public SaveFileExchange {
 public:
  Result<std::string> deliver(const std::vector<std::uint8_t>& bytes, const std::string& fileName) override {
    delivered = bytes;
    name = fileName;
    if (fail) return Problem{"the download folder is full"};
    return "/descargas/" + fileName;
  }
  bool chooseFile() override {
    ++choosers;
    return hasChooser;
  }
  std::vector<std::uint8_t> delivered;
  std::string name;
  bool fail = false;
  bool hasChooser = true;
  int choosers = 0;
};

class Transfer : public QuizFixture {
 protected:
  void SetUp() override {
    world.runtime->services().exchange = &exchange;
    world.scenes.add(std::string(kQuizSceneName), [](Object& root) { buildTransferScene(root); });
  }

  static void buildTransferScene(Object& root) {
    buildQuizScene(root, {});
    Object& gmObject = *root.find("GameManager");
    TraspasoDePartida& transfer = gmObject.add<TraspasoDePartida>();
    Object& confirm = addInactive(root, "PanelConfirmarImportacion");
    addButton(confirm, "BotonCancelarImportacion", Layout::box(0, 0, 200, 200),
              Binding::call(gmObject, "CancelarImportacion"));
    addButton(confirm, "BotonSustituirPartida", Layout::box(300, 0, 200, 200),
              Binding::call(gmObject, "SustituirPartida"));
    transfer.PanelConfirmarImportacion = confirm;
    transfer.TextoConfirmarImportacion = confirm.addChild("TextoConfirmarImportacion").add<Text>("");
    transfer.TextoAdvertenciaImportacion = confirm.addChild("TextoAdvertenciaImportacion").add<Text>("");
    Object& notice = addInactive(root, "PanelAvisoPartida");
    transfer.PanelAvisoPartida = notice;
    transfer.TextoAvisoPartida = notice.addChild("TextoAvisoPartida").add<Text>("");
    transfer.ControlesDeshacer.push_back(addButton(notice, "BotonDeshacerImportacion", Layout::box(0, 300, 200, 200),
                                                   Binding::call(gmObject, "DeshacerImportacion")));
  }

  void loadTransferScene() { world.engine->loadScene(std::string(kQuizSceneName)); }
  // A new process on the same data directory, the scene not loaded yet.
  void newProcess() {
    world.restart();
    world.runtime->services().exchange = &exchange;
  }
  std::vector<std::string> act(std::string_view operation) { return run(operation); }

  // Every entry of the data directory with its bytes.
  std::map<std::string, std::vector<std::uint8_t>> dataDirectory() {
    std::map<std::string, std::vector<std::uint8_t>> all;
    for (const auto& entry : fs::directory_iterator(world.dataDirectory))
      all[entry.path().filename().string()] = readBytes(entry.path());
    return all;
  }
  std::vector<fs::path> keptBeforeImport() {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(world.dataDirectory))
      if (entry.path().filename().string().rfind("datos.dat.before-import-", 0) == 0) kept.push_back(entry.path());
    return kept;
  }
  // Some progress of the player's own, saved.
  void playSome() {
    loadTransferScene();
    for (const char* answer : {"1co", "2co", "3in", "30co"}) run("Respuesta", std::string(answer));
    ASSERT_EQ(record().EstrellasGanadas, 3);
  }
  std::string shownNotice() { return active("PanelAvisoPartida") ? text("TextoAvisoPartida") : std::string(); }
  void offer(const std::vector<std::uint8_t>& bytes) { offerSaveBytes(*world.engine, bytes); }

  RecordingExchange exchange;
};

std::string confirmation(const ProgressSummary& offered, std::int32_t current) {
  return say(TextId::ImportConfirm,
             {{"won", offered.won}, {"lost", offered.lost}, {"achievements", offered.achievements}, {"current", current}});
}
std::string importedNotice(const ProgressSummary& now) {
  return say(TextId::ImportDone, {{"won", now.won}, {"lost", now.lost}, {"achievements", now.achievements}});
}

TEST(TransferTexts, TheConfirmationCountsWithRealPluralForms) {
  const struct {
    ProgressSummary offered;
    std::int32_t current;
    const char* text;
  } rows[] = {
      {{34, 5, 2}, 12,
       "Esta partida tiene 34 estrellas ganadas, 5 perdidas, 2 logros\u00A0— ¿sustituir la tuya (12 ganadas)?"},
      {{1, 1, 1}, 1, "Esta partida tiene 1 estrella ganada, 1 perdida, 1 logro\u00A0— ¿sustituir la tuya (1 ganada)?"},
      {{0, 0, 0}, 0, "Esta partida tiene 0 estrellas ganadas, 0 perdidas, 0 logros\u00A0— ¿sustituir la tuya (0 ganadas)?"},
  };
  for (const auto& row : rows) EXPECT_EQ(confirmation(row.offered, row.current), row.text);
  EXPECT_EQ(importedNotice({kStarsToCompleteGame, 0, kAchievementCount}),
            "Partida importada: " + std::to_string(kStarsToCompleteGame) + " estrellas ganadas, 0 perdidas, " +
                std::to_string(kAchievementCount) + " logros.");
}

TEST_F(Transfer, ExportHandsOverExactlyTheBytesASaveWrites) {
  playSome();
  EXPECT_TRUE(act("ExportarPartida").empty());
  run("GuardadoManual");
  EXPECT_EQ(exchange.delivered, saveFileBytes());
  EXPECT_EQ(exchange.name, TraspasoDePartida::exportFileName(std::time(nullptr)));
  EXPECT_EQ(shownNotice(), "Partida exportada:\n/descargas/" + exchange.name);
  EXPECT_EQ(TraspasoDePartida::exportFileName(0).size(), std::string("estrellas-AAAA-MM-DD.dat").size());

  exchange.fail = true;
  act("ExportarPartida");
  EXPECT_EQ(shownNotice(), say(TextId::ExportFailed));
  EXPECT_TRUE(world.log.contains("the download folder is full"));
}

TEST_F(Transfer, EachFixtureIsShownThenReplacesTheProgressAndSurvivesARestart) {
  for (const char* name : {"mixed", "null_runs", "shared_and_distinct"}) {
    SCOPED_TRACE(name);
    fs::remove_all(world.dataDirectory);
    fs::create_directories(world.dataDirectory);
    newProcess();
    playSome();
    const ProgressRecord before = record();
    const std::vector<std::uint8_t> beforeBytes = saveFileBytes();
    const ProgressRecord fixture = decodeSaveRecord(readBytes(kFixtures / (std::string(name) + ".dat"))).value().record;

    offerSaveFile(*world.engine, (kFixtures / (std::string(name) + ".dat")).string());
    ASSERT_TRUE(active("PanelConfirmarImportacion"));
    EXPECT_EQ(text("TextoConfirmarImportacion"), confirmation(summarize(fixture), 3));
    // The fixtures hold the game's own tiers: a build whose table has more finds members missing.
    EXPECT_EQ(text("TextoAdvertenciaImportacion"), kTiers.size() == kGameTiers.size() ? "" : say(TextId::ImportTolerated));
    EXPECT_EQ(record(), before);  // nothing changes before the player confirms
    EXPECT_EQ(world.engine->focus().current()->object().name(), "BotonCancelarImportacion");

    const std::uint64_t loads = world.engine->sceneLoads();
    EXPECT_TRUE(world.tapObject("BotonSustituirPartida"));
    EXPECT_EQ(record(), fixture);
    EXPECT_EQ(savedRecord(), fixture);
    EXPECT_EQ(saveFileBytes(), encodeSaveRecord(fixture));  // what a save writes, not the file's own bytes
    const std::vector<fs::path> kept = keptBeforeImport();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readBytes(kept[0]), beforeBytes);
    EXPECT_EQ(world.engine->sceneLoads(), loads + 1);
    EXPECT_EQ(shownNotice(), importedNotice(summarize(fixture)));
    EXPECT_TRUE(active("BotonDeshacerImportacion"));
    EXPECT_FALSE(active("PanelConfirmarImportacion"));

    newProcess();
    loadTransferScene();
    EXPECT_EQ(record(), fixture);
    EXPECT_FALSE(active("BotonDeshacerImportacion"));  // the previous progress lives only while the game runs
  }
}

TEST_F(Transfer, RefusedFilesAndCancelChangeNothing) {
  playSome();
  const ProgressRecord before = record();
  const auto files = dataDirectory();
  std::vector<std::uint8_t> noise(10u << 20);
  std::uint32_t x = 2463534242u;
  for (std::uint8_t& b : noise) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = static_cast<std::uint8_t>(x);
  }
  std::vector<std::uint8_t> cut = readBytes(kFixtures / "mixed.dat");
  cut.resize(cut.size() / 2);
  const fs::path bigFile = fs::path(world.temp.path()) / "big.dat";
  std::ofstream(bigFile, std::ios::binary).write(reinterpret_cast<const char*>(noise.data()),
                                                 static_cast<std::streamsize>(noise.size()));
  const struct {
    const char* name;
    std::function<void()> offerIt;
    std::string notice;
  } rows[] = {
      {"damaged bytes", [&] { offer(cut); }, say(TextId::ImportNotASave)},
      {"10 MB of noise from the chooser", [&] { offer(noise); }, say(TextId::ImportNotASave)},
      {"10 MB of noise dropped", [&] { offerSaveFile(*world.engine, bigFile.string()); }, say(TextId::ImportNotASave)},
      {"another format", [&] { offer(readBytes(kFixtures / "mixed.json")); }, say(TextId::ImportNotASave)},
      {"no such file", [&] { offerSaveFile(*world.engine, world.temp.path() + "/absent.dat"); }, say(TextId::ImportFileUnreadable)},
      {"a folder", [&] { offerSaveFile(*world.engine, world.temp.path()); }, say(TextId::ImportFileUnreadable)},
      {"cancelled", [&] {
         offer(readBytes(kFixtures / "mixed.dat"));
         ASSERT_TRUE(active("PanelConfirmarImportacion"));
         EXPECT_TRUE(world.tapObject("BotonCancelarImportacion"));
         run("SustituirPartida");  // the offer is gone
       }, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    run("CerrarAvisoPartida");
    row.offerIt();
    EXPECT_FALSE(active("PanelConfirmarImportacion"));
    EXPECT_EQ(shownNotice(), row.notice);
    EXPECT_EQ(record(), before);
    EXPECT_EQ(dataDirectory(), files);
    EXPECT_FALSE(active("BotonDeshacerImportacion"));
  }
}

TEST_F(Transfer, AFileTheReaderToleratesIsImportedWithItsWarning) {
  playSome();
  std::vector<std::uint8_t> longer = readBytes(kFixtures / "mixed.dat");
  const ProgressRecord fixture = decodeSaveRecord(longer).value().record;
  longer.insert(longer.end(), {'m', 'a', 's'});
  offer(longer);
  ASSERT_TRUE(active("PanelConfirmarImportacion"));
  EXPECT_EQ(text("TextoAdvertenciaImportacion"), say(TextId::ImportTolerated));
  EXPECT_TRUE(world.log.contains("the file offered for import was read, but 3 bytes after the end"));
  run("SustituirPartida");
  EXPECT_EQ(saveFileBytes(), encodeSaveRecord(fixture));
}

TEST_F(Transfer, DeshacerPutsThePreviousProgressBackOnce) {
  playSome();
  const ProgressRecord before = record();
  offer(readBytes(kFixtures / "mixed.dat"));
  run("SustituirPartida");
  ASSERT_NE(record(), before);
  EXPECT_TRUE(world.tapObject("BotonDeshacerImportacion"));
  EXPECT_EQ(record(), before);
  EXPECT_EQ(savedRecord(), before);
  EXPECT_EQ(shownNotice(), say(TextId::ImportUndone));
  EXPECT_FALSE(active("BotonDeshacerImportacion"));
  EXPECT_EQ(text("EstrellasGanadasText"), "3");  // the board is rebuilt from the restored record
  EXPECT_TRUE(active(correctMark(30)));
  EXPECT_FALSE(active(correctMark(4)));
  run("DeshacerImportacion");  // nothing left to undo
  EXPECT_EQ(record(), before);
}

TEST_F(Transfer, AFailedSaveLeavesTheProgressAndTheFileAsTheyWere) {
  playSome();
  const ProgressRecord before = record();
  const auto files = dataDirectory();
  for (const Step step : {Step::Open, Step::Write, Step::Sync, Step::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    offer(readBytes(kFixtures / "mixed.dat"));
    world.files.failAt(step, ENOSPC);
    EXPECT_TRUE(world.tapObject("BotonSustituirPartida"));
    world.files.clear();
    EXPECT_EQ(shownNotice(), say(TextId::ImportSaveFailed));
    EXPECT_EQ(record(), before);
    EXPECT_EQ(dataDirectory(), files);
    EXPECT_FALSE(active("BotonDeshacerImportacion"));
  }
}

TEST_F(Transfer, ASaveThatCannotBeReadNowIsNeverReplaced) {
  writeSaveFile(readBytes(kFixtures / "null_runs.dat"));
  world.files.failAt(Step::Read, EACCES, true);
  loadTransferScene();
  world.files.clear();
  offer(readBytes(kFixtures / "mixed.dat"));
  run("SustituirPartida");
  EXPECT_EQ(shownNotice(), say(TextId::ImportSaveUnreadable));
  EXPECT_EQ(saveFileBytes(), readBytes(kFixtures / "null_runs.dat"));
  EXPECT_TRUE(keptBeforeImport().empty());
}

TEST_F(Transfer, AFileOfferedBeforeTheSceneStartsIsShownAtItsStart) {
  offerSaveFile(*world.engine, (kFixtures / "mixed.dat").string());  // --import, before the first scene
  loadTransferScene();
  EXPECT_TRUE(active("PanelConfirmarImportacion"));
  EXPECT_EQ(world.engine->focus().current()->object().name(), "BotonCancelarImportacion");
}

TEST_F(Transfer, ImportarOpensTheChooserOrSaysHowToDropAFile) {
  loadTransferScene();
  act("ImportarPartida");
  EXPECT_EQ(exchange.choosers, 1);
  EXPECT_EQ(shownNotice(), "");
  exchange.hasChooser = false;
  act("ImportarPartida");
  EXPECT_EQ(shownNotice(), say(TextId::ImportHowOnDesktop));
}

}  // namespace
}  // namespace estrellas::testing
