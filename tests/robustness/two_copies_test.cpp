// Two copies of the built game on one data directory: while the first one runs, the second one
// says that the game is already running, exits with status 3 and leaves the directory alone,
// whatever was done to the entries of the directory meanwhile.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/test_world.h"
#include "text/catalogue.h"

extern char** environ;

namespace estrellas::testing {
namespace {

constexpr auto kPatience = std::chrono::seconds(30);

// The game run headless on a data directory, its standard input and output given as descriptors.
class GameProcess {
 public:
  // headless: run by a script read from input; otherwise in a window (SDL's offscreen driver).
  GameProcess(const std::string& dataDirectory, int input, int output, bool headless = true) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    std::string program = ESTRELLAS_GAME_BINARY;
    std::string headlessOption = "--headless", dataDir = "--data-dir", directory = dataDirectory, script = "--script",
                stdinName = "-";
    char* headlessArgv[] = {program.data(), headlessOption.data(), dataDir.data(), directory.data(), script.data(),
                            stdinName.data(), nullptr};
    char* windowArgv[] = {program.data(), dataDir.data(), directory.data(), nullptr};
    char** argv = headless ? headlessArgv : windowArgv;
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~GameProcess() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The wait status once the process has ended, without waiting.
  std::optional<int> poll() {
    if (!status_ && pid_ > 0) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    }
    return status_;
  }
  // Waits for the end, up to the patience; empty when it did not end.
  std::optional<int> wait() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!poll() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// True when process pid holds an exclusive flock on the file or directory at path.
bool holdsLock(pid_t pid, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  std::ifstream locks("/proc/locks");
  const std::string inode = ":" + std::to_string(st.st_ino);
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, owner, file;
    fields >> number >> kind >> mode >> access >> owner >> file;
    if (kind == "FLOCK" && access == "WRITE" && owner == std::to_string(pid) && file.size() > inode.size() &&
        file.compare(file.size() - inode.size(), inode.size(), inode) == 0)
      return true;
  }
  return false;
}

std::string contentsOf(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> entriesOf(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// A first copy of the game, running headless on a script read from a pipe held open here (so it
// keeps running until script[1] is closed), that holds the data directory's lock.
class TwoCopies : public ::testing::Test {
 protected:
  void startFirstCopy() {
    ASSERT_EQ(::pipe2(script, O_CLOEXEC), 0);
    const int firstOut = ::open(firstOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(firstOut, 0);
    first = std::make_unique<GameProcess>(dataDirectory, script[0], firstOut);
    ::close(script[0]);
    ::close(firstOut);
    ASSERT_GT(first->pid(), 0) << "cannot start " << ESTRELLAS_GAME_BINARY;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!holdsLock(first->pid(), dataDirectory)) {
      ASSERT_FALSE(first->poll()) << "the first copy ended: " << contentsOf(firstOutput);
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first copy never locked the data directory";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  TempDir temp;
  const std::string dataDirectory = temp.path() + "/data";
  const std::string firstOutput = temp.path() + "/first.txt", secondOutput = temp.path() + "/second.txt";
  int script[2] = {-1, -1};
  std::unique_ptr<GameProcess> first;
};

TEST_F(TwoCopies, SecondCopySaysTheGameIsAlreadyRunningAndExits) {
  ASSERT_NO_FATAL_FAILURE(startFirstCopy());
  // Nothing in the directory can let a second copy in: the lock is on the directory itself.
  for (const std::string& name : entriesOf(dataDirectory)) std::filesystem::remove_all(dataDirectory + "/" + name);
  std::filesystem::create_directory(dataDirectory + "/.lock");
  const std::set<std::string> entriesBefore = entriesOf(dataDirectory);

  const int noInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int secondOut = ::open(secondOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(noInput, 0);
  ASSERT_GE(secondOut, 0);
  GameProcess second(dataDirectory, noInput, secondOut);
  ::close(noInput);
  ::close(secondOut);
  const std::optional<int> status = second.wait();
  ASSERT_TRUE(status) << "the second copy did not exit";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3) << "wait status " << *status;
  EXPECT_NE(contentsOf(secondOutput).find("already running"), std::string::npos) << contentsOf(secondOutput);
  // And the player's sentence, from the catalogue.
  EXPECT_NE(contentsOf(secondOutput).find(say(TextId::NoticeAnotherCopy)), std::string::npos) << contentsOf(secondOutput);
  EXPECT_EQ(entriesOf(dataDirectory), entriesBefore);

  // The first copy is untouched, and ends normally at the end of its script.
  EXPECT_FALSE(first->poll());
  EXPECT_TRUE(holdsLock(first->pid(), dataDirectory));
  ::close(script[1]);
  const std::optional<int> firstStatus = first->wait();
  ASSERT_TRUE(firstStatus) << "the first copy did not end with its script";
  EXPECT_TRUE(WIFEXITED(*firstStatus) && WEXITSTATUS(*firstStatus) == 0) << contentsOf(firstOutput);
}

// The same in the window: it opens with the catalogue's sentence in its notice strip (the
// technical line in the log) and stays until it is closed, then exits with status 3.
TEST_F(TwoCopies, SecondCopyInAWindowShowsTheSentenceUntilClosed) {
  ASSERT_NO_FATAL_FAILURE(startFirstCopy());

  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  const int noInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int secondOut = ::open(secondOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(secondOut, 0);
  GameProcess second(dataDirectory, noInput, secondOut, false);
  ::close(noInput);
  ::close(secondOut);
  const std::string told = "told the player: " + say(TextId::NoticeAnotherCopy);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (contentsOf(secondOutput).find(told) == std::string::npos) {
    ASSERT_FALSE(second.poll()) << "the window closed by itself: " << contentsOf(secondOutput);
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << contentsOf(secondOutput);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_NE(contentsOf(secondOutput).find("already running"), std::string::npos) << "the technical line in the log";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(second.poll()) << "the window stays until it is closed";
  ::kill(second.pid(), SIGTERM);  // what closing the window does
  const std::optional<int> status = second.wait();
  ASSERT_TRUE(status) << "the window did not close";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3) << "wait status " << *status << ": "
                                                                 << contentsOf(secondOutput);
  ::close(script[1]);
  EXPECT_TRUE(first->wait());
}

}  // namespace
}  // namespace estrellas::testing
