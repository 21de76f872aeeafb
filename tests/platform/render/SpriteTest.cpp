#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureCache.h"

namespace {

using bs::Vec2;
using bs::Vec3;

class SpriteTest : public test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    bs::Paths::SetContentDir(test::MakeArtFolder("sprite"));
  }
};

TEST_F(SpriteTest, MissingOrBrokenFilesGiveNoSpriteAndOneErrorEach) {
  bs::LogCapture log;
  for (const char* path : {"art/nowhere.svg", "art/sprite_broken.svg"}) {
    EXPECT_EQ(bs::Sprite::Load(path), nullptr) << path;
    EXPECT_EQ(bs::Sprite::Load(path), nullptr) << path;  // asked again: no second error
  }
  EXPECT_EQ(log.Count(bs::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("art/nowhere.svg"));
  EXPECT_TRUE(log.Contains("art/sprite_broken.svg"));
}

TEST_F(SpriteTest, SvgSizeGivesWorldSizeAndBounds) {
  const bs::Sprite* s = bs::Sprite::Load("art/sprite_red.svg");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->pixelSize(), (Vec2{100, 100}));
  EXPECT_EQ(s->size(), (Vec2{1, 1}));  // 100 pixels per unit

  auto& o = scene().CreateObject("box");
  o.transform().SetLocalPosition({3, 1, 0});
  o.transform().SetLocalScale({-2, 1, 1});  // mirrored and stretched
  o.transform().SetLocalRotation(90);
  auto& sr = o.AddComponent<bs::SpriteRenderer>();
  sr.sprite = s;
  bs::Bounds local = sr.localBounds();
  EXPECT_EQ(local.center, (Vec3{0, 0, 0}));
  EXPECT_EQ(local.extents, (Vec3{0.5f, 0.5f, 0}));
  // Turned a quarter, the 2-wide side stands upright.
  bs::Bounds world = sr.bounds();
  EXPECT_NEAR(world.center.x, 3, 1e-5f);
  EXPECT_NEAR(world.center.y, 1, 1e-5f);
  EXPECT_NEAR(world.extents.x, 0.5f, 1e-5f);
  EXPECT_NEAR(world.extents.y, 1.0f, 1e-5f);
}

TEST_F(SpriteTest, SoftwareTexturesAreMadeAtTheDrawnSizeAndReused) {
  const bs::Sprite* s = bs::Sprite::Load("art/sprite_green.svg");
  ASSERT_NE(s, nullptr);
  auto& cache = render->painter().textures();
  ASSERT_TRUE(cache.exactSizes());
  int before = cache.rasterCount();
  SDL_Texture* a = cache.ForSprite(*s, {100, 100});
  EXPECT_EQ(cache.ForSprite(*s, {100.2f, 99.8f}), a);  // the same whole pixels
  EXPECT_EQ(cache.rasterCount(), before + 1);
  // Many sizes in one frame all stay (no making them again every frame) ...
  for (int frame = 0; frame < 3; ++frame) {
    cache.BeginFrame();
    for (int px = 10; px < 30; ++px) cache.ForSprite(*s, {float(px), float(px)});
  }
  EXPECT_EQ(cache.rasterCount(), before + 21);
  // ... and sizes left unused for long are dropped when a new one is made.
  for (int frame = 0; frame <= bs::TextureCache::kKeepFrames; ++frame) cache.BeginFrame();
  cache.ForSprite(*s, {40, 40});
  cache.ForSprite(*s, {100, 100});
  EXPECT_EQ(cache.rasterCount(), before + 23);
}

TEST(TextureBuckets, NeverMoreThanAQuarterLargerThanDrawn) {
  for (float px : {9.0f, 33.0f, 100.0f, 129.0f, 700.0f}) {
    int b = bs::TextureCache::Bucket(px);
    EXPECT_GE(b, px);
    EXPECT_LE(b, px * 1.25f + 1);
  }
}

}  // namespace
