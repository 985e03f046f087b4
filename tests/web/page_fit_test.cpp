#include "frontends/web/page_fit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <tuple>

namespace estrellas::testing {
namespace {

struct Page {
  const char* name;
  int cssWidth, cssHeight;
  float dpr;
  bool wide;
  float unitPixels;  // device pixels per canvas unit the screens are drawn at
  bool scrolls;
};

constexpr float kDesign = kDesignCssPixelsPerUnit;

// Phones fill their screen as the window fills any output; a desktop window shows the design
// scale, times the page zoom, turning upright when the wide arrangement no longer fits.
const Page kPages[] = {
    {"phone upright", 390, 844, 3, false, 390.0f * 3 / 1080, false},
    {"small phone upright", 360, 640, 3, false, 360.0f * 3 / 1080, false},
    {"phone on its side", 844, 390, 3, true, 390.0f * 3 / 1080, false},
    {"wider phone", 412, 915, 2.625f, false, kDesign * 2.625f, false},
    {"desktop at 100 %", 1280, 800, 1, true, kDesign, false},
    {"desktop at 150 %", 853, 533, 1.5f, true, kDesign * 1.5f, false},
    {"desktop at 200 %", 640, 400, 2, false, kDesign * 2, true},
    {"desktop at 400 %", 320, 200, 4, false, 320.0f * 4 / 1080, true},
    {"short wide window", 1280, 300, 1, true, 300.0f / 1080, false},
    {"desktop window of the goldens", 540, 960, 1, false, kDesign, false},
};

class PageFitTest : public ::testing::TestWithParam<Page> {};

TEST_P(PageFitTest, SizesTheCanvasInCssPixelsWithinThePageWidth) {
  const Page& p = GetParam();
  const int width = static_cast<int>(std::floor(static_cast<float>(p.cssWidth) * p.dpr));
  const int height = static_cast<int>(std::floor(static_cast<float>(p.cssHeight) * p.dpr));
  const PageFit fit = PageFit::forPage(width, height, designUnitPixels(p.dpr, 16));
  EXPECT_EQ(fit.shape.wide, p.wide);
  // Never wider than the page; as tall as the page, or taller only when it scrolls.
  EXPECT_EQ(fit.pixelWidth, width);
  if (p.scrolls)
    EXPECT_GT(fit.pixelHeight, height);
  else
    EXPECT_EQ(fit.pixelHeight, height);
  // The canvas has the element's shape (so a press maps back to where it was made) and at
  // least its arrangement's size, drawn at the expected scale.
  const float scale = static_cast<float>(fit.pixelWidth) / fit.shape.size.x;
  EXPECT_NEAR(static_cast<float>(fit.pixelHeight) / fit.shape.size.y, scale, scale * 0.002f);
  EXPECT_NEAR(scale, p.unitPixels, p.unitPixels * 0.001f);
  EXPECT_GE(fit.shape.size.x, (p.wide ? kWideCanvasWidth : kCanvasWidth) - 0.5f);
  EXPECT_GE(fit.shape.size.y, (p.wide ? kWideCanvasHeight : kCanvasHeight) - 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageFitTest, ::testing::ValuesIn(kPages), [](const ::testing::TestParamInfo<Page>& param) {
  std::string name = param.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// A phone, and the desktop's golden screens at 1.5 device pixels per CSS pixel, are filled
// exactly as the window fills an output of that size.
TEST(PageFit, APageSmallerThanTheDesignScaleIsFilledAsAWindow) {
  for (const auto& [w, h, dpr] : {std::tuple{1170, 2532, 3.0f}, {1080, 1920, 3.0f}, {2532, 1170, 3.0f},
                                  {540, 960, 1.5f}, {540, 1200, 1.5f}}) {
    const PageFit fit = PageFit::forPage(w, h, designUnitPixels(dpr, 16));
    const CanvasShape window = CanvasShape::forOutput(w, h);
    EXPECT_EQ(fit.shape.wide, window.wide) << w << "x" << h;
    EXPECT_NEAR(fit.shape.size.x, window.size.x, 0.5f) << w << "x" << h;
    EXPECT_NEAR(fit.shape.size.y, window.size.y, 0.5f) << w << "x" << h;
  }
}

TEST(PageFit, ALargerRootFontEnlargesTheDesignScale) {
  EXPECT_FLOAT_EQ(designUnitPixels(1, 20), kDesign * 1.25f);
  EXPECT_FLOAT_EQ(designUnitPixels(2, 16), kDesign * 2);
  // Nonsense from the page is read as the defaults.
  EXPECT_FLOAT_EQ(designUnitPixels(0, 0), kDesign);
  EXPECT_FLOAT_EQ(designUnitPixels(NAN, NAN), kDesign);
}

}  // namespace
}  // namespace estrellas::testing
