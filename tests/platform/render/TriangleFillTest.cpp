/*
 * Fills triangles into small software surfaces and reads the pixels back to check coverage and
 * blending. The surfaces start out zeroed, so an untouched pixel reads as 0 and a pixel blended
 * twice comes out brighter than one blended once. The quads share one index list, which splits
 * them along the diagonal from corner 0 to corner 2, the place where a double blend would show.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/TriangleFill.h"

namespace {

using bs::Vertex;

struct Surface {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGB888);
  ~Surface() { SDL_FreeSurface(s); }
  // The pitch is in bytes, so it is divided by four to step in 32-bit pixels. The mask drops the
  // top byte, which carries no colour in this format.
  unsigned At(int x, int y) const { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF; }
};

Vertex V(float x, float y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) { return {{x, y}, r, g, b, a, {}}; }

const int kQuad[6] = {0, 1, 2, 0, 2, 3};

TEST(TriangleFill, AHalfClearQuadBlendsEveryPixelInsideOnceAndNoneOutside) {
  Surface target;
  const Vertex quad[4] = {V(2, 2, 255, 0, 0, 128), V(12, 2, 255, 0, 0, 128), V(12, 12, 255, 0, 0, 128),
                          V(2, 12, 255, 0, 0, 128)};
  ASSERT_TRUE(bs::FillTriangles(target.s, quad, kQuad));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      bool inside = x >= 2 && x < 12 && y >= 2 && y < 12;
      // One blend of 255 at alpha 128 over 0 gives (255 * 128 + 127) / 255 = 128, or 0x80. A
      // second blend on the diagonal would give 192.
      EXPECT_EQ(target.At(x, y), inside ? 0x800000u : 0u) << x << "," << y;  // the diagonal too: once
    }
}

// Over any pixel, a panel of one colour blends each channel as
// (src * a + dst * (255 - a) + 127) / 255, rounding included.
TEST(TriangleFill, APanelBlendsEveryChannelOverAnyPixelExactly) {
  for (const Uint8 alpha : {1, 77, 128, 254}) {
    Surface target;
    auto* pixels = static_cast<Uint32*>(target.s->pixels);
    // The unsigned product wraps, which scatters repeatable colours without a random source.
    // Running straight through 400 pixels relies on rows of exactly 80 bytes, with no padding.
    for (int i = 0; i < 400; ++i) pixels[i] = static_cast<Uint32>(i * 2654435761u) & 0xFFFFFF;
    const std::vector<Uint32> before(pixels, pixels + 400);
    const Uint8 r = 250, g = 3, b = 129;
    const Vertex quad[4] = {V(0, 0, r, g, b, alpha), V(20, 0, r, g, b, alpha), V(20, 20, r, g, b, alpha),
                            V(0, 20, r, g, b, alpha)};
    ASSERT_TRUE(bs::FillTriangles(target.s, quad, kQuad));
    auto blend = [&](Uint32 src, Uint32 dst) { return (src * alpha + dst * (255u - alpha) + 127) / 255; };
    for (int i = 0; i < 400; ++i) {
      const Uint32 d = before[i];
      const Uint32 expected = blend(r, d >> 16 & 0xFF) << 16 | blend(g, d >> 8 & 0xFF) << 8 | blend(b, d & 0xFF);
      ASSERT_EQ(target.At(i % 20, i / 20), expected) << "alpha " << int(alpha) << " over " << std::hex << d;
    }
  }
}

TEST(TriangleFill, ATurnedQuadBlendsEveryPixelOnceAlongItsDiagonalToo) {
  Surface target;
  // A diamond: its two triangles meet on the line x = 10.
  const Vertex quad[4] = {V(10, 1, 0, 0, 255, 128), V(19, 10, 0, 0, 255, 128), V(10, 19, 0, 0, 255, 128),
                          V(1, 10, 0, 0, 255, 128)};
  ASSERT_TRUE(bs::FillTriangles(target.s, quad, kQuad));
  int covered = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      unsigned p = target.At(x, y);
      EXPECT_TRUE(p == 0 || p == 0x80u) << x << "," << y << ": " << p;
      covered += p == 0x80u;
    }
  // Pixels cut by the slanted edges may fall either way, hence the margin.
  EXPECT_NEAR(covered, 162, 10);  // the diamond's area: 18 x 18 / 2
  EXPECT_EQ(target.At(10, 10), 0x80u);
  EXPECT_EQ(target.At(2, 2), 0u);
}

TEST(TriangleFill, ColoursRunFromCornerToCornerAndTheEdgeOfTheSurfaceClips) {
  Surface target;
  // Red on the left, blue on the right, reaching far past the surface.
  const Vertex band[4] = {V(-30, -30, 255, 0, 0, 255), V(50, -30, 0, 0, 255, 255), V(50, 50, 0, 0, 255, 255),
                          V(-30, 50, 255, 0, 0, 255)};
  ASSERT_TRUE(bs::FillTriangles(target.s, band, kQuad));
  // The band is 80 wide: x = 0 lies about 30/80 along it, still mostly red, and x = 19 about
  // 49/80, mostly blue.
  unsigned left = target.At(0, 10), right = target.At(19, 10);
  EXPECT_GT(left >> 16, left & 0xFF);
  EXPECT_LT(right >> 16, right & 0xFF);
  EXPECT_NE(target.At(0, 0), 0u);
  EXPECT_NE(target.At(19, 19), 0u);
}

TEST(TriangleFill, LeavesSurfacesWithAlphaToTheRenderer) {
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  const Vertex tri[3] = {V(0, 0, 255, 0, 0, 255), V(4, 0, 255, 0, 0, 255), V(0, 4, 255, 0, 0, 255)};
  EXPECT_FALSE(bs::FillTriangles(argb, tri, {}));
  SDL_FreeSurface(argb);
}

}  // namespace
