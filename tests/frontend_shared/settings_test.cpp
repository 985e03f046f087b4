#include "frontends/shared/settings.h"
#include "frontends/shared/settings_sync.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <utility>

#include "engine/speech_settings.h"
#include "tests/support/test_world.h"

namespace estrellas {
namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Settings, RememberedInTheSettingsFileBesideOtherLines) {
  testing::TempDir dir;
  PosixFileSystem files;
  Settings fresh(files, dir.path() + "/data");
  ASSERT_TRUE(fresh.load().ok());
  EXPECT_FALSE(fresh.muted());

  files.createDirectories(dir.path() + "/data");
  std::ofstream(dir.path() + "/data/settings.txt", std::ios::trunc) << "volume=7\r\nmute=0\n";
  ASSERT_TRUE(fresh.load().ok());
  const Result<void> toggled = fresh.toggle();
  ASSERT_TRUE(toggled.ok()) << toggled.problem().message;
  EXPECT_EQ(readAll(dir.path() + "/data/settings.txt"), "volume=7\nmute=1\ntexto_grande=0\nmovimiento_reducido=0\n");

  Settings later(files, dir.path() + "/data");
  ASSERT_TRUE(later.load().ok());
  EXPECT_TRUE(later.muted());
  EXPECT_FALSE(later.get(Settings::Setting::LargeText));
}

// A write killed before its rename leaves its temporary file; the next start removes it, as it
// does the save file's, and keeps the settings.
TEST(Settings, TemporariesOfAnInterruptedWriteAreRemovedAtLoad) {
  testing::TempDir dir;
  PosixFileSystem files;
  const std::string data = dir.path() + "/data";
  files.writeAtomically(data + "/settings.txt", {'m', 'u', 't', 'e', '=', '1', '\n'});
  files.writeAtomically(data + "/settings.txt.tmp-4242-00000000000000ff", {'m', 'u'});
  Settings settings(files, data);
  ASSERT_TRUE(settings.load().ok());
  EXPECT_TRUE(settings.muted());
  EXPECT_EQ(files.listDirectory(data), std::vector<std::string>{"settings.txt"});
}

TEST(Settings, EachSettingIsKeptOnItsOwnLine) {
  testing::TempDir dir;
  PosixFileSystem files;
  Settings settings(files, dir.path());
  for (const auto& [setting, value] : {std::pair{Settings::Setting::LargeText, true},
                                       std::pair{Settings::Setting::ReducedMotion, true},
                                       std::pair{Settings::Setting::LargeText, false}}) {
    const Result<void> written = settings.set(setting, value);
    ASSERT_TRUE(written.ok()) << written.problem().message;
  }
  Settings later(files, dir.path());
  ASSERT_TRUE(later.load().ok());
  EXPECT_FALSE(later.muted());
  EXPECT_FALSE(later.get(Settings::Setting::LargeText));
  EXPECT_TRUE(later.get(Settings::Setting::ReducedMotion));
}

TEST(Settings, AFailedWriteIsReportedAndStillAppliesThisRun) {
  testing::TempDir dir;
  PosixFileSystem posix;
  testing::FaultyFileSystem files(posix);
  Settings setting(files, dir.path());
  files.failAt(testing::FaultyFileSystem::Step::Write, ENOSPC);
  const Result<void> written = setting.setMuted(true);
  EXPECT_FALSE(written.ok());
  EXPECT_FALSE(written.problem().message.empty());
  EXPECT_TRUE(setting.muted());
  Settings reread(files, dir.path());
  ASSERT_TRUE(reread.load().ok());
  EXPECT_FALSE(reread.muted());
}

TEST(Settings, AnUnreadableFileIsNeverReplaced) {
  testing::TempDir dir;
  PosixFileSystem files;
  const std::string path = dir.path() + "/settings.txt";
  const std::string oversized = "mute=1\n" + std::string(100 * 1024, '#') + "\n";
  std::ofstream(path, std::ios::trunc) << oversized;
  Settings setting(files, dir.path());
  const Result<void> loaded = setting.load();
  EXPECT_FALSE(loaded.ok());
  EXPECT_NE(loaded.problem().message.find("too large"), std::string::npos) << loaded.problem().message;
  const Result<void> written = setting.setMuted(true);
  EXPECT_FALSE(written.ok());
  EXPECT_NE(written.problem().message.find("left as it is"), std::string::npos) << written.problem().message;
  EXPECT_TRUE(setting.muted());  // for this run
  EXPECT_EQ(readAll(path), oversized);
}

// The voice is remembered only once the player chose it: without the line it follows the
// desktop's screen reader.
TEST(Settings, TheVoiceIsRememberedOnceChosen) {
  testing::TempDir dir;
  PosixFileSystem files;
  Settings settings(files, dir.path());
  ASSERT_TRUE(settings.load().ok());
  EXPECT_EQ(settings.speech(), std::nullopt);
  ASSERT_TRUE(settings.setMuted(true).ok());
  EXPECT_EQ(readAll(dir.path() + "/settings.txt"), "mute=1\ntexto_grande=0\nmovimiento_reducido=0\n");
  ASSERT_TRUE(settings.setSpeech(false).ok());
  EXPECT_EQ(readAll(dir.path() + "/settings.txt"), "mute=1\ntexto_grande=0\nmovimiento_reducido=0\nlector_de_voz=0\n");
  Settings later(files, dir.path());
  ASSERT_TRUE(later.load().ok());
  EXPECT_EQ(later.speech(), std::optional<bool>(false));
  EXPECT_TRUE(later.muted());
}

// The voice starts as the frontend says (an option, the desktop's screen reader) without that
// being written down; the player's own change in the game is.
TEST(SettingsSync, TheVoiceAtStartIsNotWrittenThePlayersChangeIs) {
  testing::TempDir dir;
  testing::TestWorld world(dir.path());
  Settings settings(world.posix, dir.path());
  ASSERT_TRUE(settings.load().ok());
  SettingsSync sync(settings);
  sync.startSpeech(true);
  MemoryLog log;
  sync.follow(*world.runtime, log);
  EXPECT_TRUE(world.runtime->state<SpeechSettings>().on);
  EXPECT_EQ(settings.speech(), std::nullopt);
  EXPECT_FALSE(world.posix.exists(dir.path() + "/settings.txt"));
  world.runtime->state<SpeechSettings>().on = false;  // the menu's Lector de voz
  sync.follow(*world.runtime, log);
  EXPECT_EQ(settings.speech(), std::optional<bool>(false));
  Settings later(world.posix, dir.path());
  ASSERT_TRUE(later.load().ok());
  EXPECT_EQ(later.speech(), std::optional<bool>(false));
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace estrellas
