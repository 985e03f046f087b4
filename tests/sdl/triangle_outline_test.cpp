#include "frontends/sdl/triangle_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace estrellas {
namespace {

struct OutlineCase {
  std::string name;
  std::vector<Vec2> points;
  std::size_t edges;
};

void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

class Outline : public ::testing::TestWithParam<OutlineCase> {};

// Every outline edge has a unit normal that points away from the shape's inside.
TEST_P(Outline, KeepsOnlyOuterEdgesWithOutwardNormals) {
  const OutlineCase& c = GetParam();
  const std::vector<OutlineEdge> outline = outlineEdges(c.points);
  ASSERT_EQ(outline.size(), c.edges);
  for (const OutlineEdge& e : outline) {
    EXPECT_NEAR(std::hypot(e.outward.x, e.outward.y), 1.0f, 1e-5f);
    // A point just inside the edge's middle, against the normal, is inside one of the triangles.
    const Vec2 mid{(e.a.x + e.b.x) / 2, (e.a.y + e.b.y) / 2};
    const Vec2 in{mid.x - 0.01f * e.outward.x, mid.y - 0.01f * e.outward.y};
    bool inside = false;
    for (std::size_t t = 0; t + 2 < c.points.size(); t += 3) {
      const Vec2* p = &c.points[t];
      const auto side = [&](Vec2 u, Vec2 v) { return (v.x - u.x) * (in.y - u.y) - (v.y - u.y) * (in.x - u.x); };
      const float s0 = side(p[0], p[1]), s1 = side(p[1], p[2]), s2 = side(p[2], p[0]);
      inside = inside || (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    }
    EXPECT_TRUE(inside) << e.a.x << "," << e.a.y << " - " << e.b.x << "," << e.b.y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Outline,
    ::testing::Values(
        OutlineCase{"one_triangle", {{0, 0}, {10, 0}, {0, 10}}, 3},
        OutlineCase{"either_winding", {{0, 0}, {0, 10}, {10, 0}}, 3},
        OutlineCase{"square_of_two_leaves_out_the_diagonal", {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {10, 10}, {0, 10}}, 4},
        OutlineCase{"fan_of_three_leaves_out_the_spokes",
                    {{5, 5}, {0, 0}, {10, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {10, 10}, {0, 10}}, 3 + 2},
        OutlineCase{"no_area_and_stray_points", {{0, 0}, {5, 5}, {10, 10}, {1, 1}, {2, 2}}, 0},
        OutlineCase{"nothing", {}, 0}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace estrellas
