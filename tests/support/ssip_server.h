#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace estrellas::testing {

// A speech server on speech-dispatcher's own protocol (SSIP), on a Unix socket of the test's:
// it answers every command as speech-dispatcher does and keeps a log of what it was asked to say
// ("say: TEXT"), to stop ("stop") and the language set ("SET SELF LANGUAGE ES"). Clients are
// served one after another, on a thread of its own.
class SsipServer {
 public:
  explicit SsipServer(const std::string& path);
  ~SsipServer();
  SsipServer(const SsipServer&) = delete;
  SsipServer& operator=(const SsipServer&) = delete;

  std::vector<std::string> heard();
  // "unix_socket:PATH", what SPEECHD_ADDRESS takes.
  std::string address() const { return "unix_socket:" + path_; }

 private:
  void serve();
  void talk();
  void reply(const std::string& text);
  void record(const std::string& what);

  std::string path_;
  int listener_ = -1;
  std::atomic<int> client_{-1};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> heard_;
};

}  // namespace estrellas::testing
