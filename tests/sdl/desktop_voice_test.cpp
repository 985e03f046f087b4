// The window's voice against a speech server on speech-dispatcher's own protocol (SSIP), run by
// the test on a socket of its own (tests/support/ssip_server.h): what libspeechd sends is what a
// real server would be told.
#include "frontends/sdl/desktop_voice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/log.h"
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

}  // namespace
}  // namespace estrellas::testing
