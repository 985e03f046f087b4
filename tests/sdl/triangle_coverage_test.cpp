#include "frontends/sdl/triangle_coverage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace estrellas {
namespace {

struct CoverageCase {
  std::string name;
  std::vector<Vec2> points;
  std::vector<int> expected;  // a 2 x 2 mask, row by row
};

void PrintTo(const CoverageCase& c, std::ostream* os) { *os << c.name; }

class Coverage : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(Coverage, CountsEachPixelOnceForTheUnion) {
  const CoverageCase& c = GetParam();
  const std::vector<std::uint8_t> mask = triangleCoverage(c.points, 2, 2);
  ASSERT_EQ(mask.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(mask[i], c.expected[i], 1) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Coverage,
    ::testing::Values(
        // Two triangles making the left column: whole pixels, either winding.
        CoverageCase{"left_column", {{0, 0}, {1, 0}, {1, 2}, {0, 0}, {0, 2}, {1, 2}}, {255, 0, 255, 0}},
        // The diagonal crosses two pixels: 6 of their 16 samples lie below it and 4 on it, which count.
        CoverageCase{"lower_left_half", {{0, 0}, {2, 2}, {0, 2}}, {159, 0, 255, 159}},
        // The same square twice over is still covered once.
        CoverageCase{"overlap_counts_once",
                     {{0, 0}, {2, 0}, {2, 2}, {0, 0}, {2, 0}, {2, 2}, {0, 0}, {2, 2}, {0, 2}}, {255, 255, 255, 255}},
        CoverageCase{"half_a_pixel_wide", {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 0}, {0.5f, 1}, {0, 1}}, {128, 0, 0, 0}},
        CoverageCase{"no_area_and_a_stray_point", {{0, 0}, {1, 1}, {2, 2}, {1, 0}}, {0, 0, 0, 0}},
        CoverageCase{"outside_the_mask", {{5, 5}, {9, 5}, {5, 9}}, {0, 0, 0, 0}}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace estrellas
