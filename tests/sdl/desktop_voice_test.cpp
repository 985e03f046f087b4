// The window's voice against a speech server on speech-dispatcher's own protocol (SSIP), run by
// the test on a socket of its own (tests/support/ssip_server.h): what libspeechd sends is what a
// real server would be told.
#include "frontends/sdl/desktop_voice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "frontends/sdl/window_app.h"
#include "tests/support/ssip_server.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

TEST(SpeechDispatcherVoice, SaysAndStopsInSpanish) {
  TempDir dir;
  const std::string socketPath = dir.path() + "/speechd.sock";
  SsipServer server(socketPath);
  setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
  MemoryLog log;
  {
    SpeechDispatcherVoice voice(log);
    ASSERT_TRUE(voice.connected());
    voice.say("Jugar");
    voice.stop();
    voice.say("A: Madrid. ¿Cuál es la capital de España?");
  }
  unsetenv("SPEECHD_ADDRESS");
  const std::vector<std::string> heard = server.heard();
  EXPECT_EQ(heard, (std::vector<std::string>{"SET SELF LANGUAGE ES", "say: Jugar", "stop",
                                             "say: A: Madrid. ¿Cuál es la capital de España?"}));
}

TEST(SpeechDispatcherVoice, WithoutAServerSilentWithOneLogLine) {
  TempDir dir;
  setenv("SPEECHD_ADDRESS", ("unix_socket:" + dir.path() + "/nobody.sock").c_str(), 1);
  MemoryLog log;
  SpeechDispatcherVoice voice(log);
  unsetenv("SPEECHD_ADDRESS");
  EXPECT_FALSE(voice.connected());
  voice.say("Jugar");
  voice.stop();
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].text.find("no speech server"), std::string::npos) << log.lines[0].text;
}

// --speech and --no-speech win over the player's remembered Lector de voz, which wins over the
// desktop's screen reader.
TEST(SpeechAtStart, TheOptionThenTheRememberedChoiceThenTheScreenReader) {
  const struct {
    AppOptions::Speech option;
    std::optional<bool> remembered;
    bool speaks;
  } cases[] = {
      {AppOptions::Speech::On, false, true},   {AppOptions::Speech::Off, true, false},
      {AppOptions::Speech::Auto, true, true},  {AppOptions::Speech::Auto, false, false},
      {AppOptions::Speech::On, std::nullopt, true}, {AppOptions::Speech::Off, std::nullopt, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    PosixFileSystem files;
    Settings settings(files, dir.path());
    if (c.remembered) {
      ASSERT_TRUE(settings.setSpeech(*c.remembered).ok());
    }
    Settings reread(files, dir.path());
    ASSERT_TRUE(reread.load().ok());
    AppOptions options;
    options.speech = c.option;
    EXPECT_EQ(speechAtStart(options, reread), c.speaks)
        << "option " << static_cast<int>(c.option) << ", remembered " << (c.remembered ? *c.remembered : -1);
  }
  // Nothing asked, nothing remembered: whatever the desktop says of its screen reader.
  TempDir dir;
  PosixFileSystem files;
  Settings none(files, dir.path());
  ASSERT_TRUE(none.load().ok());
  EXPECT_EQ(speechAtStart(AppOptions{}, none), screenReaderRunning());
}

}  // namespace
}  // namespace estrellas::testing
