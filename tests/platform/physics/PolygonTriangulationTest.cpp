/*
 * Tests the splitting of polygon outlines into triangles, and the convexity check. Each outline
 * must give the expected number of triangles, all counter-clockwise, with their centres inside the
 * outline and their areas adding up to its area. Outlines without area must be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PolygonTriangulation.h"

namespace {

using bs::Vec2;

// Even-odd rule: counts the edges that a ray from p towards +x crosses, an odd count meaning
// inside. For (0.5, 0.5) in the unit square only the edge at x = 1 is crossed. The first test
// admits only edges whose ends lie on different sides of p.y, so the division never meets a zero
// height.
bool Inside(Vec2 p, const std::vector<Vec2>& outline) {
  bool in = false;
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    Vec2 a = outline[i], b = outline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

std::vector<Vec2> Reversed(std::vector<Vec2> v) {
  std::reverse(v.begin(), v.end());
  return v;
}

TEST(PolygonTriangulation, SplitsSimpleOutlinesIntoTrianglesThatFillThemExactly) {
  const std::vector<Vec2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  const std::vector<Vec2> cup = {{-2, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 2}, {-2, 2}};
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    // Radii 1 and 0.4 alternate every 36 degrees, giving five points with an inward corner between
    // each two.
    float a = static_cast<float>(i) * bs::kPi / 5, r = i % 2 ? 0.4f : 1.0f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  struct Case {
    const char* name;
    std::vector<Vec2> outline;
    std::size_t triangles;
  } cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
      {"ell", ell, 4},
      {"ell, clockwise", Reversed(ell), 4},
      {"cup", cup, 6},
      {"star", star, 8},
      {"square with a point on an edge and a repeated corner", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::array<Vec2, 3>> triangles;
    ASSERT_TRUE(bs::Triangulate(c.outline, triangles));
    // A simple outline of n corners gives n - 2 triangles: 6 corners make 4. In the last case the
    // point on the edge and the repeated corner do not count, which leaves 4 corners and 2
    // triangles.
    EXPECT_EQ(triangles.size(), c.triangles);
    float area = 0;
    for (auto& t : triangles) {
      float a = bs::SignedArea(t);
      EXPECT_GT(a, 0.0f);  // counter-clockwise
      area += a;
      EXPECT_TRUE(Inside((t[0] + t[1] + t[2]) / 3.0f, c.outline));
    }
    // A clockwise outline has a negative signed area while its triangles still come out positive,
    // hence fabs. The ell has area 3 in both directions.
    EXPECT_NEAR(area, std::fabs(bs::SignedArea(c.outline)), 1e-4f);
  }
}

TEST(PolygonTriangulation, RefusesOutlinesWithoutArea) {
  std::vector<std::array<Vec2, 3>> triangles;
  EXPECT_FALSE(bs::Triangulate(std::vector<Vec2>{{0, 0}, {1, 0}}, triangles));
  EXPECT_FALSE(bs::Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, triangles));
  EXPECT_FALSE(bs::Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, triangles));  // bow tie
  // A refusal must leave no triangles behind, not even those cut before the trouble was found.
  EXPECT_TRUE(triangles.empty());
}

TEST(PolygonTriangulation, TellsConvexOutlinesApart) {
  EXPECT_TRUE(bs::IsConvex(std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_TRUE(bs::IsConvex(std::vector<Vec2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
  // The ell turns the other way at its inner corner (1, 1). The outline after it has all points on
  // one line and is refused for having no area.
  EXPECT_FALSE(bs::IsConvex(std::vector<Vec2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}));
  EXPECT_FALSE(bs::IsConvex(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}}));
}

}  // namespace
