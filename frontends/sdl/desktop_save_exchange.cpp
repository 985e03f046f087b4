#include "frontends/sdl/desktop_save_exchange.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace estrellas {

namespace {

bool isDirectory(const std::string& path) {
  struct stat info {};
  return !path.empty() && path[0] == '/' && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// What `xdg-user-dir DOWNLOAD` prints (its first line), empty when it cannot be run. The command
// is started with an argument vector, never through a shell, with nothing on its input.
std::string xdgDownloadDirectory() {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = "xdg-user-dir", which = "DOWNLOAD";
  char* argv[] = {program.data(), which.data(), nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, "xdg-user-dir", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (text.size() < 16384) text.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text.clear();
  }
  ::close(out[0]);
  const std::size_t end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace

std::string downloadFolder() {
  const std::string xdg = xdgDownloadDirectory();
  if (isDirectory(xdg)) return xdg;
  const char* home = std::getenv("HOME");
  if (home != nullptr && isDirectory(home)) return home;
  return {};
}

Result<std::string> DesktopSaveExchange::deliver(const std::vector<std::uint8_t>& bytes, const std::string& fileName) {
  const std::string folder = downloadFolder();
  if (folder.empty()) return Problem{"there is no download folder and no home folder to export into"};
  const std::string stem = fileName.substr(0, fileName.rfind(".dat"));
  try {
    std::string path = folder + "/" + fileName;
    for (int n = 2; files_.exists(path); ++n) {
      if (n > 1000) return Problem{"no free name for '" + fileName + "' in '" + folder + "'"};
      path = folder + "/" + stem + "-" + std::to_string(n) + ".dat";
    }
    files_.writeAtomically(path, bytes);
    return path;
  } catch (const FileError& e) {
    return Problem{e.what()};
  }
}

}  // namespace estrellas
