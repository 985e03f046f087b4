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
// With retryFailures, a save that fails is not fatal: the same record is saved again until a save
// of it succeeds (as a player who presses Guardar partida again).
[[noreturn]] void saveUntilKilled(const std::string& dataDirectory, int pipeOut, std::int32_t first,
                                  bool retryFailures = false) {
  try {
    // As the game does: no lock, no run.
    const auto lock = DirectoryLock::take(dataDirectory);
    if (!lock.ok()) ::_exit(kChildRefused);
    MemoryLog log;
    PosixFileSystem files;  // as the game reaches its files: through the locked directory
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
    for (std::int32_t k = first;;) {
      runtime.state<ProgressRecord>() = recordFor(k);
      const std::uint64_t errors = engine.errorCount();
      engine.runEvent("GuardadoManual", &gameManager, [&] { engine.call(gameManager, "GuardadoManual"); });
      const std::vector<std::string> notices = engine.takeNotices();
      if (engine.errorCount() != errors) {
        if (retryFailures) continue;
        std::fprintf(stderr, "save loop: %s\n", notices.empty() ? "a save failed" : notices[0].c_str());
        ::_exit(kChildSaveFailed);
      }
      report(k++);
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

// The data directory is moved while a copy saves in a loop, and a second copy starts at the old
// path (which makes a new directory there). Both are killed at random moments. The moved
// directory must hold the first copy's last save or the one it was making, the new one only the
// second copy's: the two never save into the same directory, and nothing saved is lost.
//
// ESTRELLAS_MOVED_ROUNDS=N runs N rounds (tests/robustness/moved_directory_kills.sh runs 1,000);
// ESTRELLAS_CRASH_SEED=S repeats an earlier run.
TEST(CrashConsistency, AMovedDirectoryAndASecondCopyAtItsOldPathNeverShareSaves) {
  const char* roundsValue = std::getenv("ESTRELLAS_MOVED_ROUNDS");
  const int rounds = roundsValue != nullptr && *roundsValue != '\0' ? std::atoi(roundsValue) : 8;
  const std::uint32_t seed = seedFromEnvironment();
  SCOPED_TRACE("ESTRELLAS_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  constexpr std::int32_t kSecondSeries = 1'000'000;  // the second copy's records: recordFor(1000000 + ...)

  TempDir temp;
  const std::string path = temp.path() + "/data", moved = temp.path() + "/moved";
  PosixFileSystem files;
  int savedAfterTheMove = 0, secondSaves = 0;

  // One copy saving in a loop on dir from record first on; returns it ready, with its reports pipe.
  struct Running {
    std::unique_ptr<Child> child;
    int reports = -1;
    std::int32_t last = 0;  // the last save it reported
  };
  const auto start = [](const std::string& dir, std::int32_t first) {
    Running r;
    int fds[2];
    if (::pipe(fds) != 0) return r;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      saveUntilKilled(dir, fds[1], first, /*retryFailures=*/true);
    }
    ::close(fds[1]);
    r.child = std::make_unique<Child>(pid);
    r.reports = fds[0];
    const std::optional<std::int32_t> ready = readReport(fds[0], kReplyTimeoutMs);
    r.last = ready.value_or(INT32_MIN);
    return r;
  };
  const auto readSome = [&random](Running& r, int atMost) {
    for (int s = std::uniform_int_distribution<int>(0, atMost)(random); s > 0; --s) {
      const std::optional<std::int32_t> k = readReport(r.reports, kReplyTimeoutMs);
      if (!k) break;
      r.last = *k;
    }
  };
  const auto killAndDrain = [](Running& r) {
    const int status = r.child->kill();
    for (std::optional<std::int32_t> k; (k = readReport(r.reports, kReplyTimeoutMs));) r.last = *k;
    ::close(r.reports);
    return status;
  };
  // The record in dir's save file: the last one reported or the next, never another copy's.
  const auto expectLastOrNext = [&files](const std::string& dir, std::int32_t last) {
    const std::string save = dir + "/datos.dat";
    ASSERT_TRUE(files.exists(save)) << "no save file in " << dir;
    const DecodeResult decoded = decodeSaveRecord(files.readFile(save, std::size_t{1} << 20));
    ASSERT_TRUE(decoded.ok()) << decoded.problem().message;
    const std::int32_t inFile = decoded.value().record.EstrellasGanadas;
    ASSERT_TRUE(inFile == last || inFile == last + 1) << dir << " holds save " << inFile << ", the last completed was " << last;
    ASSERT_EQ(decoded.value().record, recordFor(inFile));
    // A new process loads it, and leaves nothing else behind.
    TestWorld world(dir);
    world.loadScene(std::string(kQuizSceneName), [](Object& root) { buildQuizScene(root, {}); });
    EXPECT_EQ(world.runtime->state<ProgressRecord>(), recordFor(inFile));
    ASSERT_EQ(PosixFileSystem().listDirectory(dir), std::vector<std::string>{"datos.dat"});
  };

  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove_all(path);
    std::filesystem::remove_all(moved);
    files.writeAtomically(path + "/datos.dat", encodeSaveRecord(recordFor(0)));

    Running first = start(path, 1);
    ASSERT_EQ(first.last, 0) << "the first copy did not start";
    readSome(first, 3);
    const std::int32_t beforeTheMove = first.last;
    std::filesystem::rename(path, moved);
    // The first copy's reports stop once its saves find the directory gone from its path: the
    // ones still coming are of saves done before, or under way at the move.
    for (std::optional<std::int32_t> k; (k = readReport(first.reports, 100));) first.last = *k;
    const std::int32_t stopped = first.last;
    Running second = start(path, kSecondSeries);
    ASSERT_EQ(second.last, kSecondSeries - 1) << "the second copy did not start at the old path";
    readSome(second, 3);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    const bool firstDiesFirst = std::uniform_int_distribution<int>(0, 1)(random) == 0;
    const int statusA = firstDiesFirst ? killAndDrain(first) : killAndDrain(second);
    const int statusB = firstDiesFirst ? killAndDrain(second) : killAndDrain(first);
    EXPECT_TRUE(WIFSIGNALED(statusA) && WIFSIGNALED(statusB)) << "a copy ended by itself; see its message above";

    ASSERT_EQ(first.last, stopped) << "the first copy saved again after its directory moved, beside the second";
    savedAfterTheMove += first.last - beforeTheMove;
    secondSaves += second.last - (kSecondSeries - 1);
    expectLastOrNext(moved, first.last);
    if (files.exists(path + "/datos.dat")) {
      expectLastOrNext(path, second.last);
    } else {
      ASSERT_EQ(second.last, kSecondSeries - 1) << "the second copy reported a save that is not there";
    }
  }
  std::printf("moved directory: %d rounds, %d saves of the first copy reported after the move (done before it "
              "or under way), %d saves of the second copy, never one of them in the other's directory (seed %u)\n",
              rounds, savedAfterTheMove, secondSaves, seed);
}

}  // namespace
}  // namespace estrellas::testing
