#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureCache.h"

namespace {

using bs::Vec2;

constexpr unsigned kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kBlack = 0x000000;

class RenderSystemTest : public test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    bs::Paths::SetContentDir(test::MakeArtFolder("order"));
  }
  bs::SpriteRenderer& Square(const char* colour, bs::Vec3 at, int order = 0) {
    auto& o = scene().CreateObject(colour);
    o.transform().SetLocalPosition(at);
    auto& sr = o.AddComponent<bs::SpriteRenderer>();
    sr.sprite = bs::Sprite::Load(std::string("art/order_") + colour + ".svg");
    sr.sortingOrder = order;
    return sr;
  }
};

TEST_F(RenderSystemTest, SortingOrderThenDepthDecidesWhatIsOnTop) {
  Square("red", {0, 0, 0}, 1);
  Square("blue", {0.3f, 0, 0}, 0);  // lower order: under red despite coming later
  Square("blue", {1.8f, 3, 1});     // near, made first ...
  Square("green", {1.5f, 3, 5});    // ... and far, same order: near on top
  render->DrawFrame();
  EXPECT_EQ(PixelAt({0.1f, 0}), kRed);
  EXPECT_EQ(PixelAt({0.7f, 0}), kBlue);  // only blue reaches here
  EXPECT_EQ(PixelAt({1.1f, 3}), kGreen);
  EXPECT_EQ(PixelAt({1.6f, 3}), kBlue);
  EXPECT_EQ(PixelAt({-2, -2}), kBlack);  // background
}

TEST_F(RenderSystemTest, NegativeScaleMirrorsAndTintMultiplies) {
  auto& plain = Square("half", {-1.5f, 0, 0});
  auto& mirrored = Square("half", {1.5f, 0, 0});
  mirrored.transform().SetLocalScale({-1, 1, 1});
  plain.color = {1, 1, 1, 1};
  auto& tinted = Square("red", {0, -2, 0});
  tinted.color = {0.5f, 1, 1, 1};
  render->DrawFrame();
  // The painted half is on the left of the plain one, on the right of the mirrored one.
  EXPECT_EQ(PixelAt({-1.75f, 0}), kRed);
  EXPECT_EQ(PixelAt({-1.25f, 0}), kBlack);
  EXPECT_EQ(PixelAt({1.25f, 0}), kBlack);
  EXPECT_EQ(PixelAt({1.75f, 0}), kRed);
  EXPECT_NEAR(static_cast<int>(PixelAt({0, -2}) >> 16), 128, 2);
}

// The software renderer draws turned sprites from turned copies it keeps:
// they must land where the sprite is, turned, tinted, and be made once per
// degree of turn.
TEST_F(RenderSystemTest, TurnedSpritesAreDrawnTurnedAndTheirTurnedCopiesReused) {
  auto& diamond = Square("red", {0, 0, 0});
  diamond.transform().SetLocalRotation(45);
  auto& half = Square("half", {-1.5f, 2, 0});  // painted on its left half
  half.transform().SetLocalRotation(90);       // a quarter turn anticlockwise: now the lower half
  auto& tinted = Square("red", {1.5f, 2, 0});
  tinted.transform().SetLocalRotation(30);
  tinted.color = {0.5f, 1, 1, 1};
  render->DrawFrame();
  EXPECT_EQ(PixelAt({0, 0}), kRed);
  EXPECT_EQ(PixelAt({0.6f, 0}), kRed);         // a corner of the diamond, outside the upright square
  EXPECT_EQ(PixelAt({0.42f, 0.42f}), kBlack);  // a corner of the upright square, outside the diamond
  EXPECT_EQ(PixelAt({-1.5f, 1.75f}), kRed);
  EXPECT_EQ(PixelAt({-1.5f, 2.25f}), kBlack);
  EXPECT_NEAR(static_cast<int>(PixelAt({1.5f, 2}) >> 16), 128, 2);

  auto& cache = render->painter().textures();
  const int turned = cache.turnedCount();
  EXPECT_EQ(turned, 3);
  render->DrawFrame();
  diamond.transform().SetLocalRotation(45.3f);  // the same whole degree
  render->DrawFrame();
  EXPECT_EQ(cache.turnedCount(), turned);
  diamond.transform().SetLocalRotation(47);
  render->DrawFrame();
  EXPECT_EQ(cache.turnedCount(), turned + 1);
  EXPECT_EQ(PixelAt({0.6f, 0}), kRed);

  // A texture the cache did not make (a label's) may be freed and its address
  // reused: it is never turned from a kept copy.
  SDL_Texture* foreign =
      SDL_CreateTexture(render->painter().sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  ASSERT_NE(foreign, nullptr);
  EXPECT_EQ(cache.Turned(foreign, 4, 4, 30, false).texture, nullptr);
  SDL_DestroyTexture(foreign);
}

// A sprite stretched to another shape and turned stays a turned bar: the
// stretch belongs to the sprite, before the turn, never across the view.
TEST_F(RenderSystemTest, AStretchedSpriteTurnedIsATurnedBar) {
  auto& bySize = Square("red", {-1.3f, 0, 0});
  bySize.size = {2, 0.4f};
  auto& byScale = Square("red", {1.3f, 0, 0});
  byScale.transform().SetLocalScale({2, 0.4f, 1});
  for (bs::SpriteRenderer* bar : {&bySize, &byScale}) bar->transform().SetLocalRotation(45);
  render->DrawFrame();
  for (float x : {-1.3f, 1.3f}) {
    SCOPED_TRACE(x < 0 ? "stretched by its size" : "stretched by its scale");
    EXPECT_EQ(PixelAt({x + 0.55f, 0.55f}), kRed);  // along the bar, near its ends
    EXPECT_EQ(PixelAt({x - 0.55f, -0.55f}), kRed);
    EXPECT_EQ(PixelAt({x, 0.6f}), kBlack);  // beside it, where a stretch across the view would paint
    EXPECT_EQ(PixelAt({x, -0.6f}), kBlack);
  }
}

// One texture drawn plain and tinted in the same frame (the software
// renderer copies the tinted one from a twin), and a stretched sprite that
// crosses the edge of the view (copied only where it shows).
TEST_F(RenderSystemTest, TintsInOneFrameAndStretchedSpritesAtTheEdgeShowAsDrawn) {
  auto& plain = Square("red", {-1, 0, 0});
  auto& dim = Square("red", {1, 0, 0});
  dim.color = {0.5f, 1, 1, 0.5f};
  const bs::Sprite* blue = bs::Sprite::Load("art/order_blue.svg");
  ASSERT_NE(blue, nullptr);
  for (int frame = 0; frame < 3; ++frame) {
    render->DrawFrame();
    EXPECT_EQ(PixelAt({-1, 0}), kRed);
    EXPECT_NEAR(static_cast<int>(PixelAt({1, 0}) >> 16), 64, 2);  // half the red, half covering black
    plain.color = {1, 1, 1, 1};
  }
  // A 100-pixel texture stretched to 200 x 50, half of it past the left edge.
  auto& painter = render->painter();
  SDL_Texture* texture = painter.textures().ForSprite(*blue, {100, 100});
  painter.DrawTexture(texture, {-100, 100, 200, 50}, {1, 1, 1, 1});
  EXPECT_EQ(Pixel(0, 125), kBlue);
  EXPECT_EQ(Pixel(98, 101), kBlue);
  EXPECT_EQ(Pixel(101, 125), kBlack);  // it ends where it was put
  EXPECT_EQ(Pixel(50, 99), kBlack);
  EXPECT_EQ(Pixel(50, 151), kBlack);
}

TEST_F(RenderSystemTest, LinesAndDebugLinesAreDrawnInWorldUnits) {
  auto& o = scene().CreateObject("aim");
  auto& line = o.AddComponent<bs::LineRenderer>();
  line.SetPosition(0, {-2, 1, 0});
  line.SetPosition(1, {2, 1, 0});
  line.startWidth = line.endWidth = 0.2f;
  line.startColor = line.endColor = {0, 1, 0, 1};
  const bs::DebugLine debug[] = {{{-2, -1}, {2, -1}, {0, 0, 1, 1}}};
  bs::DrawDebugLines(debug);
  render->DrawFrame();
  EXPECT_EQ(PixelAt({0, 1}), kGreen);
  EXPECT_EQ(PixelAt({0, 1.15f}), kBlack);  // 0.1 is half the width
  EXPECT_EQ(PixelAt({0, -1}), kBlue);
  // Debug lines last one frame.
  render->DrawFrame();
  EXPECT_EQ(PixelAt({0, -1}), kBlack);
}

// An opaque picture over the whole frame is copied in place of the clear;
// one that covers only part of it leaves the clear around it, and what is
// drawn over either still shows.
TEST_F(RenderSystemTest, AnOpaquePictureReplacesTheClearOnlyWhereItCoversTheFrame) {
  auto& back = Square("blue", {0, 0, 0}, -10);
  Square("red", {0, 0, 0});
  struct Case {
    const char* name;
    bs::Vec3 scale;
    unsigned corner;
  } cases[] = {
      {"over the whole frame and past its edges", {7, 11, 1}, kBlue},
      {"over a part", {3, 3, 1}, kBlack},
      {"over the whole frame again", {7, 11, 1}, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    back.transform().SetLocalScale(c.scale);
    render->DrawFrame();
    EXPECT_EQ(Pixel(0, 0), c.corner);
    EXPECT_EQ(Pixel(539, 959), c.corner);
    EXPECT_EQ(PixelAt({1, 1}), kBlue);
    EXPECT_EQ(PixelAt({0, 0}), kRed);
  }
}

TEST_F(RenderSystemTest, OffscreenFramesAreDrawnOnlyForAScreenshot) {
  Square("red", {0, 0, 0});
  engine.RunFrames(10);
  EXPECT_EQ(render->framesDrawn(), 0);

  auto file = std::filesystem::temp_directory_path() / "bankshot-render-shot" / "frame.png";
  std::filesystem::remove(file);
  render->RequestScreenshot(file, 0.5);
  engine.RunFrames(20);  // to 30 frames: game time 0.5 s
  EXPECT_EQ(render->framesDrawn(), 1);
  EXPECT_TRUE(render->screenshotOk());
  EXPECT_TRUE(std::filesystem::exists(file));
  engine.RunFrames(5);
  EXPECT_EQ(render->framesDrawn(), 1);
}

}  // namespace
