#include <gtest/gtest.h>

#include <fstream>

#include "frontends/sdl/screenshot.h"
#include "tests/support/test_world.h"

namespace estrellas {
namespace {

// 108 x 192 screenshots: the canvas at a tenth, so a 10 x 10 canvas rect is one pixel.
std::string shot(const testing::TempDir& dir, const std::string& name, int changedPixels, int w = 108, int h = 192) {
  DrawList list;
  for (int i = 0; i < changedPixels; ++i) {
    DrawCommand c;
    c.rect = {static_cast<float>(10 * (i % 100)), static_cast<float>(10 * (i / 100)), 10, 10};
    c.color = Color::rgb(0xFFFFFF);
    list.commands.push_back(c);
  }
  const std::string path = dir.path() + "/" + name;
  const Result<void> saved = saveScreenshot(list, path, w, h);
  EXPECT_TRUE(saved.ok()) << saved.problem().message;
  return path;
}

TEST(ComparePng, ToleranceIsAFractionOfPixels) {
  testing::TempDir dir;
  const std::string base = shot(dir, "base.png", 0);
  const std::string same = shot(dir, "same.png", 0);
  const std::string onePixel = shot(dir, "one.png", 1);     // 1 of 20736 pixels
  const std::string manyPixels = shot(dir, "many.png", 300);
  struct Case {
    std::string other;
    double tolerance;
    bool match;
  };
  const Case cases[] = {
      {same, 0, true},       {onePixel, 0, false},       {onePixel, 0.0001, true},
      {manyPixels, 0.001, false}, {manyPixels, 0.02, true},
  };
  for (const Case& c : cases) {
    const Result<std::string> compared = comparePng(base, c.other, c.tolerance);
    const std::string report = compared.ok() ? compared.value() : compared.problem().message;
    EXPECT_EQ(compared.ok(), c.match) << c.other << " " << c.tolerance << ": " << report;
    EXPECT_EQ(report.rfind(c.match ? "match, " : "mismatch, ", 0), 0u) << report;
  }
}

TEST(ComparePng, SizeMismatchAndUnreadableFilesFail) {
  testing::TempDir dir;
  const std::string base = shot(dir, "base.png", 0);
  const std::string larger = shot(dir, "larger.png", 0, 216, 384);
  const Result<std::string> sizes = comparePng(base, larger, 1.0);
  ASSERT_FALSE(sizes.ok());
  EXPECT_NE(sizes.problem().message.find("108x192"), std::string::npos) << sizes.problem().message;
  const Result<std::string> missing = comparePng(base, dir.path() + "/missing.png", 1.0);
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.problem().message.find("missing.png"), std::string::npos) << missing.problem().message;
}

TEST(Screenshot, UnwritablePathOrBadSizeFailsWithAMessage) {
  testing::TempDir dir;
  std::ofstream(dir.path() + "/file") << "not a directory";
  const Result<void> notADirectory = saveScreenshot(DrawList{}, dir.path() + "/file/shot.png", 54, 96);
  ASSERT_FALSE(notADirectory.ok());
  EXPECT_NE(notADirectory.problem().message.find("shot.png"), std::string::npos) << notADirectory.problem().message;
  const Result<void> noWidth = saveScreenshot(DrawList{}, dir.path() + "/never.png", 0, 96);
  ASSERT_FALSE(noWidth.ok());
  EXPECT_NE(noWidth.problem().message.find("0x96"), std::string::npos) << noWidth.problem().message;
}

}  // namespace
}  // namespace estrellas
