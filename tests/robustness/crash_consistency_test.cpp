// A child process saves the progress in a tight loop through the game's own save path and is
// killed with SIGKILL at random moments. While it saves, a second copy starts on the same data
// directory and must refuse to run, writing nothing. After every kill the save file must decode
// to the last record the first child reported as saved or to the one it was saving, and a new
// process must load it and clean up whatever the interrupted save left behind.
//
// ESTRELLAS_CRASH_ROUNDS=N runs N rounds instead of the default; ESTRELLAS_CRASH_SEED=S repeats
// the kill moments of an earlier run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "engine/directory_lock.h"
#include "tests/core/quiz_scene.h"

namespace estrellas::testing {
namespace {

constexpr int kDefaultRounds = 60;
constexpr int kReplyTimeoutMs = 20000;
constexpr int kChildSaveFailed = 3;
constexpr int kChildCrashed = 4;
constexpr int kChildRefused = 5;  // could not take the data directory's lock

int roundsFromEnvironment() {
  const char* value = std::getenv("ESTRELLAS_CRASH_ROUNDS");
  if (value == nullptr || *value == '\0') return kDefaultRounds;
  const long rounds = std::strtol(value, nullptr, 10);
  return rounds > 0 && rounds < 10000000 ? static_cast<int>(rounds) : kDefaultRounds;
}

std::uint32_t seedFromEnvironment() {
  const char* value = std::getenv("ESTRELLAS_CRASH_SEED");
  if (value != nullptr && *value != '\0') return static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
  return std::random_device{}();
}

// The whole saved record as a function of k: consecutive records differ in every part, so a
// mix of two saves can never pass for either of them.
ProgressRecord recordFor(std::int32_t k) {
  ProgressRecord r;
  r.EstrellasGanadas = k;
  r.EstrellasPerdidas = -k;
  for (int n = 1; n <= kQuestionCount; ++n) {
    QuestionState& s = r.states[static_cast<std::size_t>(n - 1)];
    switch ((n + k) % 4) {
      case 0: s = "co"; break;
      case 1: s = "in"; break;
      case 2: s = ""; break;
      default: s = std::nullopt; break;
    }
  }
  r.states[static_cast<std::size_t>(k % kQuestionCount)] = "ronda " + std::to_string(k);
  for (std::size_t a = 0; a < r.achievements.size(); ++a)
    r.achievements[a] = (a + static_cast<std::size_t>(k)) % 3 == 0;
  return r;
}

// The child: a whole game process on the data directory (real file system, the quiz scene),
// saving recordFor(first), recordFor(first + 1), ... through GuardadoManual and writing each k
// to the pipe once its save has returned. Before the first save it writes first - 1. It never
// returns: it ends with _exit, or is killed.
[[noreturn]] void saveUntilKilled(const std::string& dataDirectory, int pipeOut, std::int32_t first) {
  try {
    // As the game does: no lock, no run.
    const auto lock = DirectoryLock::take(dataDirectory);
    if (!lock.ok()) ::_exit(kChildRefused);
    MemoryLog log;
    PosixFileSystem files;
    files.anchor(dataDirectory, lock.value()->descriptor());
    SilentAudio audio;
    RecordingWebAddressOpener web{log};
    Services services = Services::of(files, log, web, audio, dataDirectory);
    Runtime runtime(services);
    SceneRegistry scenes;
    scenes.add(std::string(kQuizSceneName), [](Object& root) { buildQuizScene(root, {}); });
    Engine engine(runtime, scenes);
    engine.loadScene(std::string(kQuizSceneName));
    Object& gameManager = *engine.find("GameManager");

    const auto report = [pipeOut](std::int32_t k) {
      if (::write(pipeOut, &k, sizeof k) != static_cast<ssize_t>(sizeof k)) ::_exit(kChildCrashed);
    };
    report(first - 1);
    for (std::int32_t k = first;; ++k) {
      runtime.state<ProgressRecord>() = recordFor(k);
      engine.runEvent("GuardadoManual", &gameManager, [&] { engine.call(gameManager, "GuardadoManual"); });
      for (const std::string& notice : engine.takeNotices()) {
        std::fprintf(stderr, "save loop: %s\n", notice.c_str());
        ::_exit(kChildSaveFailed);
      }
      report(k);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "save loop: %s\n", e.what());
  }
  ::_exit(kChildCrashed);
}

// A forked child, killed and reaped when the object goes away however the test ends.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Kills the child and returns its wait status.
  int kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

// Reads one report from the pipe: a value, or nothing at the end of the stream or on timeout.
std::optional<std::int32_t> readReport(int pipeIn, int timeoutMs) {
  pollfd p{pipeIn, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
  std::int32_t k = 0;
  ssize_t n;
  do {
    n = ::read(pipeIn, &k, sizeof k);
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(sizeof k)) return std::nullopt;
  return k;
}

TEST(CrashConsistency, KilledSavesLeaveTheLastRecordOrTheNextOne) {
  const int rounds = roundsFromEnvironment();
  const std::uint32_t seed = seedFromEnvironment();
  SCOPED_TRACE("ESTRELLAS_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);

  TempDir temp;
  const std::string dataDirectory = temp.path() + "/data";
  const std::string savePath = dataDirectory + "/datos.dat";
  PosixFileSystem files;
  files.writeAtomically(savePath, encodeSaveRecord(recordFor(0)));

  std::int32_t confirmed = 0;     // the record in the file, as the last new process loaded it
  double secondsPerSave = 1e-3;   // running estimate, to spread the kills over whole saves
  int inFlight = 0, leftovers = 0, savesSeen = 0;

  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      saveUntilKilled(dataDirectory, fds[1], confirmed + 1);
    }
    ::close(fds[1]);
    Child child(pid);

    // Wait for the child to be ready, let it complete a few saves, then kill it at a random
    // moment inside the next one.
    const std::optional<std::int32_t> ready = readReport(fds[0], kReplyTimeoutMs);
    if (!ready) {
      ::close(fds[0]);
      const int status = child.kill();
      FAIL() << "the saving process did not start (wait status " << status << ")";
    }
    ASSERT_EQ(*ready, confirmed);
    std::int32_t reported = *ready;

    // A second copy on the same directory, racing the first one's saves: it must refuse.
    const pid_t rivalPid = ::fork();
    ASSERT_GE(rivalPid, 0);
    if (rivalPid == 0) {
      ::close(fds[0]);
      saveUntilKilled(dataDirectory, ::open("/dev/null", O_WRONLY), -1'000'000);
    }
    int rivalStatus = 0;
    while (::waitpid(rivalPid, &rivalStatus, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(rivalStatus) && WEXITSTATUS(rivalStatus) == kChildRefused)
        << "a second copy ran beside the first one (wait status " << rivalStatus << ")";
    const int savesBeforeKill = std::uniform_int_distribution<int>(0, 3)(random);
    const auto started = std::chrono::steady_clock::now();
    for (int s = 0; s < savesBeforeKill; ++s) {
      const std::optional<std::int32_t> k = readReport(fds[0], kReplyTimeoutMs);
      if (!k) break;
      reported = *k;
    }
    if (reported > *ready) {
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
      secondsPerSave = 0.7 * secondsPerSave + 0.3 * spent.count() / (reported - *ready);
    }
    std::this_thread::sleep_for(
        std::chrono::duration<double>(std::uniform_real_distribution<double>(0, 1.5 * secondsPerSave)(random)));
    const int status = child.kill();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving process ended by itself (wait status " << status << "); see its message above";
    for (std::optional<std::int32_t> k; (k = readReport(fds[0], kReplyTimeoutMs));) reported = *k;
    ::close(fds[0]);
    savesSeen += reported - confirmed;

    // The file holds a whole record: the last one reported, or the one being saved.
    ASSERT_TRUE(files.exists(savePath)) << "no save file after the kill";
    const DecodeResult decoded = decodeSaveRecord(files.readFile(savePath, std::size_t{1} << 20));
    ASSERT_TRUE(decoded.ok()) << decoded.problem().message << " at byte " << decoded.problem().offset;
    const std::int32_t inFile = decoded.value().record.EstrellasGanadas;
    ASSERT_TRUE(inFile == reported || inFile == reported + 1)
        << "the file holds save " << inFile << ", the last completed save was " << reported;
    ASSERT_EQ(decoded.value().record, recordFor(inFile));
    inFlight += inFile == reported + 1 ? 1 : 0;
    leftovers += static_cast<int>(temporariesOf(savePath).size());

    // A new process loads that record and removes what the interrupted save left behind.
    {
      TestWorld world(dataDirectory);
      world.loadScene(std::string(kQuizSceneName), [](Object& root) { buildQuizScene(root, {}); });
      EXPECT_TRUE(world.engine->takeNotices().empty());
      ASSERT_EQ(world.runtime->state<ProgressRecord>(), recordFor(inFile));
      EXPECT_EQ(world.object("EstrellasGanadasText").require<Text>().text, std::to_string(inFile));
    }
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dataDirectory))
      entries.push_back(entry.path().filename().string());
    ASSERT_EQ(entries, std::vector<std::string>{"datos.dat"}) << "something besides the save file was left behind";
    confirmed = inFile;
  }

  std::printf("crash consistency: %d rounds, %d saves completed, %d kills during a save that had already "
              "replaced the file, %d temporary files left and removed by the next start (seed %u)\n",
              rounds, savesSeen, inFlight, leftovers, seed);
  RecordProperty("rounds", rounds);
  RecordProperty("leftover_temporary_files", leftovers);
}

}  // namespace
}  // namespace estrellas::testing
