#include "tests/support/ssip_server.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace estrellas::testing {

SsipServer::SsipServer(const std::string& path) : path_(path) {
  listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof(address.sun_path) - 1);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener_, 4) != 0)
    throw std::runtime_error("cannot listen on " + path);
  thread_ = std::thread([this] { serve(); });
}

SsipServer::~SsipServer() {
  shutdown(listener_, SHUT_RDWR);
  close(listener_);
  if (const int client = client_; client >= 0) shutdown(client, SHUT_RDWR);
  thread_.join();
  unlink(path_.c_str());
}

std::vector<std::string> SsipServer::heard() {
  std::lock_guard<std::mutex> lock(mutex_);
  return heard_;
}

// One client after another (the game looks whether a server listens before it connects).
void SsipServer::serve() {
  while ((client_ = accept(listener_, nullptr, nullptr)) >= 0) talk();
}

void SsipServer::talk() {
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

void SsipServer::reply(const std::string& text) { (void)!write(client_, text.data(), text.size()); }

void SsipServer::record(const std::string& what) {
  std::lock_guard<std::mutex> lock(mutex_);
  heard_.push_back(what);
}

}  // namespace estrellas::testing
