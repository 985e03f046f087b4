#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/file_system.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

using Step = FaultyFileSystem::Step;
const std::vector<std::uint8_t> kOld{'o', 'l', 'd'};
const std::vector<std::uint8_t> kNew{'n', 'e', 'w', '!'};

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names = PosixFileSystem().listDirectory(dir);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporary) {
  TempDir dir;
  PosixFileSystem fs;
  const std::string path = dir.path() + "/sub/datos.dat";
  fs.writeAtomically(path, kOld);
  fs.writeAtomically(path, kNew);
  EXPECT_EQ(fs.readFile(path, 100), kNew);
  EXPECT_EQ(namesIn(dir.path() + "/sub"), std::vector<std::string>{"datos.dat"});
}

// Each write has a temporary of its own: what another writer left under any temporary name, a
// link among others, is neither written through nor published.
TEST(AtomicWrite, NeverTouchesAnotherWritersTemporary) {
  TempDir dir;
  PosixFileSystem fs;
  const std::string path = dir.path() + "/datos.dat";
  const std::string victim = dir.path() + "/other";
  fs.writeAtomically(victim, kOld);
  ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
  fs.writeAtomically(path, kNew);
  EXPECT_EQ(fs.readFile(path, 100), kNew);
  EXPECT_EQ(fs.readFile(victim, 100), kOld);
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"datos.dat", "datos.dat.tmp", "other"}));
}

// Two writers at once (the old shared temporary let one remove the other's file and rename its
// own half-written one into place): a writer that fails half-way in the middle of another's
// save neither undoes nor tears it.
TEST(AtomicWrite, AWriterFailingInTheMiddleOfAnothersSaveLeavesItWhole) {
  TempDir dir;
  PosixFileSystem posix;
  FaultyFileSystem first(posix), second(posix);
  const std::string path = dir.path() + "/datos.dat";
  posix.writeAtomically(path, kOld);
  second.shortWrite(2);
  first.before(FaultyFileSystem::Step::Rename, [&] {
    first.clear();
    EXPECT_THROW(second.writeAtomically(path, {'x', 'y', 'z', 'w', 'v'}), FileError);
  });
  first.writeAtomically(path, kNew);
  EXPECT_EQ(posix.readFile(path, 100), kNew);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.dat"});
}

TEST(AtomicWrite, RunsTheStepBeforeReplacingOnceTheNewFileIsComplete) {
  TempDir dir;
  PosixFileSystem fs;
  const std::string path = dir.path() + "/datos.dat";
  fs.writeAtomically(path, kOld);
  std::vector<std::string> seen;
  fs.writeAtomically(path, kNew, [&] {
    EXPECT_EQ(fs.readFile(path, 100), kOld);
    for (const std::string& name : namesIn(dir.path())) {
      if (FileSystem::isTemporaryNameFor(path, name)) {
        EXPECT_EQ(fs.readFile(dir.path() + "/" + name, 100), kNew);
      }
      seen.push_back(name);
    }
  });
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(fs.readFile(path, 100), kNew);
  // A step that fails keeps the old file and removes the new one.
  EXPECT_THROW(fs.writeAtomically(path, kOld, [] { throw FileError("no", EIO); }), FileError);
  EXPECT_EQ(fs.readFile(path, 100), kNew);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.dat"});
}

// Records the name of every file a write creates.
class CreatedNames final : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  int createExclusive(const std::string& path) override {
    names.push_back(path);
    return FileSystemWrapper::createExclusive(path);
  }
  std::vector<std::string> names;
};

// A temporary name reused by a later write (one without its random part, say) would make every
// save fail once an interrupted one had left its file behind.
TEST(AtomicWrite, EveryWriteCreatesATemporaryOfANewName) {
  TempDir dir;
  PosixFileSystem posix;
  CreatedNames fs(posix);
  const std::string path = dir.path() + "/datos.dat";
  for (int write = 0; write < 4; ++write) {
    // What earlier writes created is still there, as an interrupted write would leave it.
    for (const std::string& name : fs.names) {
      if (!posix.exists(name)) posix.closeFile(posix.createExclusive(name));
    }
    // Bytes of its own each time: a write of the bytes in place makes no file at all.
    fs.writeAtomically(path, {'n', 'e', 'w', static_cast<std::uint8_t>('0' + write)});
  }
  ASSERT_EQ(fs.names.size(), 4u);
  std::vector<std::string> sorted = fs.names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "a temporary name was used twice";
  for (const std::string& name : fs.names) {
    EXPECT_TRUE(FileSystem::isTemporaryNameFor(path, baseName(name))) << name;
    EXPECT_NE(name, path + ".tmp");
  }
  EXPECT_EQ(posix.readFile(path, 100), (std::vector<std::uint8_t>{'n', 'e', 'w', '3'}));
}

// A save of the very bytes in place leaves the file as it is (no temporary made, same inode,
// same modification time); whatever else is in place is replaced as usual, even when the game's
// bytes are the ones it saved last.
TEST(AtomicWrite, WritesOnlyWhenThePathDoesNotHoldTheBytesAlready) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> change;  // done to the saved file before saving again
    bool written;
  };
  const std::vector<Case> cases{
      {"unchanged", [](const std::string&) {}, false},
      {"changed_same_size", [](const std::string& p) { PosixFileSystem().writeAtomically(p, {'N', 'E', 'W', '!'}); },
       true},
      {"truncated", [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 2), 0); }, true},
      {"grown", [](const std::string& p) { PosixFileSystem().writeAtomically(p, {'n', 'e', 'w', '!', '!'}); }, true},
      {"missing", [](const std::string& p) { PosixFileSystem().remove(p); }, true},
      {"link_to_the_same_bytes",
       [](const std::string& p) {
         PosixFileSystem().rename(p, p + "-elsewhere");
         ASSERT_EQ(::symlink((p + "-elsewhere").c_str(), p.c_str()), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PosixFileSystem posix;
    CreatedNames fs(posix);
    const std::string path = dir.path() + "/datos.dat";
    fs.writeAtomically(path, kNew);
    c.change(path);
    struct stat before {};
    const bool existed = ::lstat(path.c_str(), &before) == 0;
    // Any rewrite would now carry a newer modification time.
    ::usleep(20000);
    fs.names.clear();
    fs.writeAtomically(path, kNew);
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_TRUE(S_ISREG(after.st_mode));
    EXPECT_EQ(posix.readFile(path, 100), kNew);
    EXPECT_EQ(fs.names.size(), c.written ? 1u : 0u);
    if (!c.written) {
      ASSERT_TRUE(existed);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
      EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    } else if (existed) {
      EXPECT_NE(after.st_ino, before.st_ino);
    }
  }
}

// A data directory moved away after it was opened is reported by a save even when the file
// there holds the bytes already.
TEST(AtomicWrite, ASaveOfTheBytesInPlaceStillFindsAMovedDirectory) {
  TempDir dir;
  const std::string data = dir.path() + "/datos";
  PosixFileSystem fs;
  fs.createDirectories(data);
  const int held = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  fs.anchor(data, held);
  const std::string path = data + "/progreso.dat";
  fs.writeAtomically(path, kNew);
  ASSERT_EQ(::rename(data.c_str(), (dir.path() + "/movido").c_str()), 0);
  EXPECT_THROW(fs.writeAtomically(path, kNew), DirectoryMoved);
  ::close(held);
}

// A signal that interrupts a step (EINTR) is no failed write: the step is done again, and an
// interrupted close has released its descriptor.
TEST(AtomicWrite, AnInterruptedStepIsNotAFailure) {
  for (const Step step : {Step::Sync, Step::Close, Step::Rename, Step::SyncDirectory}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempDir dir;
    PosixFileSystem posix;
    FaultyFileSystem fs(posix);
    const std::string path = dir.path() + "/datos.dat";
    fs.writeAtomically(path, kOld);
    fs.failAt(step, EINTR);
    EXPECT_NO_THROW(fs.writeAtomically(path, kNew));
    EXPECT_EQ(fs.failuresInjected(), 1);
    EXPECT_EQ(posix.readFile(path, 100), kNew);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.dat"});
  }
}

TEST(CreateExclusive, RefusesAnythingAlreadyThereALinkAmongOthers) {
  TempDir dir;
  PosixFileSystem fs;
  fs.writeAtomically(dir.path() + "/f", kOld);
  ASSERT_EQ(::symlink((dir.path() + "/missing").c_str(), (dir.path() + "/link").c_str()), 0);
  for (const char* name : {"/f", "/link"}) {
    try {
      fs.createExclusive(dir.path() + name);
      ADD_FAILURE() << name << " was opened";
    } catch (const FileError& e) {
      EXPECT_EQ(e.code(), EEXIST) << name;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/missing"));
}

TEST(LeftoverTemporaries, AreRemovedByNameAndWhatCannotBeRemovedIsSaid) {
  TempDir dir;
  PosixFileSystem fs;
  const std::string path = dir.path() + "/datos.dat";
  for (const char* name : {"datos.dat", "datos.dat.tmp", "datos.dat.tmp-77-00ff", "datos.dat.tmpx", "datos.dat.tmp-",
                           "otro.dat.tmp-1"})
    fs.writeAtomically(dir.path() + "/" + name, kOld);
  std::filesystem::create_directory(dir.path() + "/datos.dat.tmp-dir");
  const std::vector<std::string> report = removeLeftoverTemporaries(fs, path);
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"datos.dat", "datos.dat.tmp-", "datos.dat.tmp-dir",
                                                           "datos.dat.tmpx", "otro.dat.tmp-1"}));
  ASSERT_EQ(report.size(), 3u);
  const auto said = [&](const std::string& text) {
    return std::any_of(report.begin(), report.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(said("removed '" + path + ".tmp'"));
  EXPECT_TRUE(said("removed '" + path + ".tmp-77-00ff'"));
  EXPECT_TRUE(said("'" + path + ".tmp-dir' is left over from an interrupted save but could not be removed"));
  EXPECT_TRUE(said("Is a directory"));
  EXPECT_TRUE(removeLeftoverTemporaries(fs, dir.path() + "/nowhere/datos.dat").empty());
}

struct FaultCase {
  const char* name;
  Step step;
  bool shortWrite;
  bool oldFileSurvives;
};
// Names the row in test listings (the default would print its bytes, a pointer among them).
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class AtomicWriteFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(AtomicWriteFaults, FailureLeavesOldFileOrCompleteNewOneAndNoTemporary) {
  const FaultCase& c = GetParam();
  TempDir dir;
  PosixFileSystem posix;
  FaultyFileSystem fs(posix);
  const std::string path = dir.path() + "/datos.dat";
  fs.writeAtomically(path, kOld);
  if (c.shortWrite)
    fs.shortWrite(2);
  else
    fs.failAt(c.step, ENOSPC);
  EXPECT_THROW(fs.writeAtomically(path, kNew), FileError);
  EXPECT_EQ(posix.readFile(path, 100), c.oldFileSurvives ? kOld : kNew);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.dat"});
}

INSTANTIATE_TEST_SUITE_P(EveryStep, AtomicWriteFaults,
                         ::testing::Values(FaultCase{"mkdir", Step::CreateDirectories, false, true},
                                           FaultCase{"open", Step::Open, false, true},
                                           FaultCase{"write", Step::Write, false, true},
                                           FaultCase{"short_write", Step::Write, true, true},
                                           FaultCase{"fsync", Step::Sync, false, true},
                                           FaultCase{"close", Step::Close, false, true},
                                           FaultCase{"rename", Step::Rename, false, true},
                                           FaultCase{"fsync_dir", Step::SyncDirectory, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ReadFile, RefusesDirectoriesMissingFilesAndFilesOverTheLimit) {
  TempDir dir;
  PosixFileSystem fs;
  fs.writeAtomically(dir.path() + "/f", kNew);
  EXPECT_THROW(fs.readFile(dir.path(), 100), FileError);
  EXPECT_THROW(fs.readFile(dir.path() + "/missing", 100), FileError);
  EXPECT_THROW(fs.readFile(dir.path() + "/f", 3), FileError);
  EXPECT_EQ(fs.readFile(dir.path() + "/f", 4), kNew);
  EXPECT_THROW(fs.readFile(dir.path() + "/f", 3), FileTooLarge);
  // Whatever is not a regular file is refused at once (a pipe is not waited on) and named.
  const std::string pipe = dir.path() + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* kind;
  } rows[] = {{dir.path(), "it is a directory"}, {pipe, "it is a named pipe (FIFO)"}, {"/dev/null", "it is a character device"}};
  for (const auto& row : rows) {
    try {
      fs.readFile(row.path, 100);
      ADD_FAILURE() << row.path << " was read";
    } catch (const NotARegularFile& e) {
      EXPECT_NE(std::string(e.what()).find(row.kind), std::string::npos) << e.what();
    }
  }
}

TEST(Exists, AnswersNoOnlyWhenNothingIsThere) {
  TempDir dir;
  PosixFileSystem fs;
  fs.writeAtomically(dir.path() + "/f", kNew);
  EXPECT_TRUE(fs.exists(dir.path() + "/f"));
  EXPECT_TRUE(fs.exists(dir.path()));
  EXPECT_FALSE(fs.exists(dir.path() + "/missing"));
  EXPECT_FALSE(fs.exists(dir.path() + "/f/below-a-file"));  // ENOTDIR: nothing can be there
  // A name the system cannot even look up may hide a real file: that is an error, not a no.
  EXPECT_THROW(fs.exists(dir.path() + "/" + std::string(300, 'x')), FileError);
}

}  // namespace
}  // namespace estrellas::testing
