#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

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
