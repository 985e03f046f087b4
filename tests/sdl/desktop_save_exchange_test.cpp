// Where the desktop puts an exported save: the XDG download folder, else the home folder, under
// a name that never replaces an earlier export.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "frontends/sdl/desktop_save_exchange.h"
#include "tests/support/test_world.h"

namespace estrellas::testing {
namespace {

namespace fs = std::filesystem;

class DownloadFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::path(temp.path()) / "casa";
    fs::create_directories(home / ".config");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  }
  void configure(const std::string& line) { std::ofstream(home / ".config/user-dirs.dirs") << line << "\n"; }

  TempDir temp;
  fs::path home;
};

TEST_F(DownloadFolder, IsTheXdgFolderWhenItExistsElseTheHomeFolder) {
  fs::create_directories(home / "Descargas");
  configure("XDG_DOWNLOAD_DIR=\"$HOME/Descargas\"");
  EXPECT_EQ(downloadFolder(), (home / "Descargas").string());

  configure("XDG_DOWNLOAD_DIR=\"$HOME/NoExiste\"");
  EXPECT_EQ(downloadFolder(), home.string());

  fs::remove(home / ".config/user-dirs.dirs");
  EXPECT_EQ(downloadFolder(), home.string());
}

TEST_F(DownloadFolder, AnExportNeverReplacesAnEarlierOne) {
  fs::create_directories(home / "Descargas");
  configure("XDG_DOWNLOAD_DIR=\"$HOME/Descargas\"");
  PosixFileSystem files;
  DesktopSaveExchange exchange(files);
  const std::vector<std::uint8_t> first{1, 2, 3}, second{4, 5};
  const Result<std::string> a = exchange.deliver(first, "estrellas-2026-12-25.dat");
  const Result<std::string> b = exchange.deliver(second, "estrellas-2026-12-25.dat");
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a.value(), (home / "Descargas/estrellas-2026-12-25.dat").string());
  EXPECT_EQ(b.value(), (home / "Descargas/estrellas-2026-12-25-2.dat").string());
  EXPECT_EQ(files.readFile(a.value(), 100), first);
  EXPECT_EQ(files.readFile(b.value(), 100), second);
  EXPECT_FALSE(exchange.chooseFile());
}

}  // namespace
}  // namespace estrellas::testing
