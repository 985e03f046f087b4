#include "frontends/web/synced_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Atomic saves of a file through the page's file system, one after another: how many of them
// count as changes (and get a new time), and what the file holds afterwards.
TEST(SyncedFileSystem, ASaveCountsAsAChangeOnlyWhenItChangesTheFile) {
  struct Case {
    const char* what;
    std::vector<Bytes> saves;
    unsigned changes;  // after the directory's creation
  };
  const Case cases[] = {
      {"first save", {{1, 2, 3}}, 1},
      {"the same bytes again", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 1},
      {"other bytes", {{1, 2, 3}, {1, 2, 4}}, 2},
      {"longer, then back", {{1, 2, 3}, {1, 2, 3, 0}, {1, 2, 3}}, 3},
      {"emptied", {{1, 2, 3}, {}}, 2},
  };
  for (const Case& c : cases) {
    TempDir dir;
    PosixFileSystem disk;
    static std::vector<std::string> restamped;
    restamped.clear();
    SyncedFileSystem files(disk, [](const std::string& p) { restamped.push_back(p); });
    const std::string data = dir.path() + "/datos";
    files.createDirectories(data);
    const std::uint32_t before = files.changes();
    const std::string save = data + "/datos.dat";
    for (const Bytes& bytes : c.saves) files.writeAtomically(save, bytes);
    EXPECT_EQ(files.changes() - before, c.changes) << c.what;
    EXPECT_EQ(restamped, std::vector<std::string>(c.changes, save)) << c.what;
    EXPECT_EQ(disk.readFile(save, 1024), c.saves.back()) << c.what;
    EXPECT_TRUE(temporariesOf(save).empty()) << c.what;
  }
}

// What is compared is the file as it is, not what was last saved through this wrapper.
TEST(SyncedFileSystem, AFileChangedBehindItsBackIsReplacedByTheSameSaveAgain) {
  TempDir dir;
  PosixFileSystem disk;
  SyncedFileSystem files(disk);
  const std::string save = dir.path() + "/datos.dat";
  files.writeAtomically(save, {1, 2, 3});
  disk.writeAtomically(save, {9, 9});  // the reserve's copy put in place, say
  const std::uint32_t before = files.changes();
  files.writeAtomically(save, {1, 2, 3});
  EXPECT_EQ(files.changes() - before, 1u);
  EXPECT_EQ(disk.readFile(save, 1024), (Bytes{1, 2, 3}));
}

// Counts the files made on the file system it wraps.
class CountedCreates final : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  int createExclusive(const std::string& path) override {
    ++made;
    return FileSystemWrapper::createExclusive(path);
  }
  int made = 0;
};

// A save of what the file holds makes no file at all: the game saves on every frame while an
// achievement waits to be seen, and on the page each file made is slow.
TEST(SyncedFileSystem, ASaveOfTheBytesInPlaceMakesNoFile) {
  struct Case {
    const char* what;
    Bytes inPlace;  // empty: no file there
    Bytes saved;
    int made;
  };
  const Bytes large(70 * 1024, 7);  // more than is compared
  const Case cases[] = {
      {"the same bytes", {1, 2, 3}, {1, 2, 3}, 0},
      {"other bytes", {1, 2, 3}, {1, 2, 4}, 1},
      {"no file yet", {}, {1, 2, 3}, 1},
      {"a large file saved again", large, large, 1},
  };
  for (const Case& c : cases) {
    TempDir dir;
    PosixFileSystem disk;
    CountedCreates counted(disk);
    SyncedFileSystem files(counted);
    const std::string save = dir.path() + "/datos.dat";
    if (!c.inPlace.empty()) disk.writeAtomically(save, c.inPlace);
    files.writeAtomically(save, c.saved);
    EXPECT_EQ(counted.made, c.made) << c.what;
    EXPECT_EQ(disk.readFile(save, 128 * 1024), c.saved) << c.what;
  }
}

TEST(SyncedFileSystem, AnExistingDirectoryAskedForIsNoChange) {
  TempDir dir;
  PosixFileSystem disk;
  SyncedFileSystem files(disk);
  files.createDirectories(dir.path() + "/a/b");
  EXPECT_EQ(files.changes(), 1u);
  files.createDirectories(dir.path() + "/a/b");
  files.createDirectories(dir.path() + "/a");
  EXPECT_EQ(files.changes(), 1u);
  EXPECT_TRUE(disk.exists(dir.path() + "/a/b"));
}

}  // namespace
}  // namespace estrellas::testing
