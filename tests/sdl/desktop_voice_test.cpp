// The window's voice against a speech server on speech-dispatcher's own protocol (SSIP), run by
// the test on a socket of its own: what libspeechd sends is what a real server would be told.
#include "frontends/sdl/desktop_voice.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

// A speech server that answers every command as speech-dispatcher does and keeps what it was
// asked to say and to stop.
class SsipServer {
 public:
  explicit SsipServer(const std::string& path) : path_(path) {
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener_, 4) != 0)
      throw std::runtime_error("cannot listen on " + path);
    thread_ = std::thread([this] { serve(); });
  }
  ~SsipServer() {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    if (client_ >= 0) shutdown(client_, SHUT_RDWR);
    thread_.join();
    unlink(path_.c_str());
  }
  std::vector<std::string> heard() {
    std::lock_guard<std::mutex> lock(mutex_);
    return heard_;
  }

 private:
  // One client after another (the game looks whether a server listens before it connects).
  void serve() {
    while ((client_ = accept(listener_, nullptr, nullptr)) >= 0) talk();
  }
  void talk() {
    std::string pending, text;
    bool receiving = false;
    char buffer[4096];
    for (ssize_t n; (n = read(client_, buffer, sizeof(buffer))) > 0;) {
      pending.append(buffer, static_cast<std::size_t>(n));
      for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        if (receiving) {
          if (line == ".") {
            receiving = false;
            record("say: " + text);
            text.clear();
            reply("225-1\r\n225 OK MESSAGE QUEUED\r\n");
          } else {
            text += (text.empty() ? "" : "\n") + (line.rfind("..", 0) == 0 ? line.substr(1) : line);
          }
          continue;
        }
        // Commands are not case sensitive.
        std::string command = line;
        for (char& c : command) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (command == "SPEAK") {
          receiving = true;
          reply("230 OK RECEIVING DATA\r\n");
        } else if (command.rfind("CANCEL", 0) == 0) {
          record("stop");
          reply("210 OK CANCELED\r\n");
        } else if (command == "QUIT") {
          reply("231 HAPPY HACKING\r\n");
        } else {
          if (command.rfind("SET SELF LANGUAGE", 0) == 0) record(command);
          reply("200 OK\r\n");
        }
      }
    }
    close(client_);
  }
  void reply(const std::string& text) { (void)!write(client_, text.data(), text.size()); }
  void record(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    heard_.push_back(what);
  }

  std::string path_;
  int listener_ = -1;
  std::atomic<int> client_{-1};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> heard_;
};

TEST(SpeechDispatcherVoice, SaysAndStopsInSpanish) {
  TempDir dir;
  const std::string socketPath = dir.path() + "/speechd.sock";
  SsipServer server(socketPath);
  setenv("SPEECHD_ADDRESS", ("unix_socket:" + socketPath).c_str(), 1);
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
