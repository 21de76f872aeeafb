#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/render/Painter.h"
#include "platform/render/RasterCache.h"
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

// The size is read from the root element where it is plain, and taken from a
// whole decode otherwise: either way it is the decoder's own size.
TEST_F(SpriteTest, SvgSizeIsTheImagesOwnSizeHoweverItIsWritten) {
  const struct {
    const char* name;
    const char* root;
    Vec2 size;
  } cases[] = {
      {"plain", R"(width="120" height="80")", {120, 80}},
      {"pixels", R"(width="120px" height="80px")", {120, 80}},
      {"other attributes first", R"(stroke-width="3" viewBox="0 0 10 10" width="30" height="40")", {30, 40}},
      {"view box only", R"(viewBox="0 0 64 32")", {64, 32}},
      {"fractional", R"(width="50.5" height="20")", {0, 20}},  // width: whatever the decoder makes of it
      {"other units", R"(width="1in" height="1in")", {96, 96}},
  };
  for (const auto& c : cases) {
    std::string path = std::string("art/size_") + c.name + ".svg";
    std::ofstream(bs::Paths::ContentDir() / path) << "<svg xmlns=\"http://www.w3.org/2000/svg\" " << c.root
                                                  << "><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
    const bs::Sprite* s = bs::Sprite::Load(path);
    ASSERT_NE(s, nullptr) << c.name;
    SDL_RWops* rw = SDL_RWFromConstMem(s->source().data(), static_cast<int>(s->source().size()));
    SDL_Surface* decoded = IMG_LoadTyped_RW(rw, 1, "SVG");
    ASSERT_NE(decoded, nullptr) << c.name;
    EXPECT_EQ(s->pixelSize(), (Vec2{float(decoded->w), float(decoded->h)})) << c.name;
    if (c.size.x > 0) {
      EXPECT_EQ(s->pixelSize().x, c.size.x) << c.name;
    }
    EXPECT_EQ(s->pixelSize().y, c.size.y) << c.name;
    SDL_FreeSurface(decoded);
  }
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

// An explosion grows a few pixels a frame: after a few frames of new sizes
// its sprite is drawn from size buckets, at most a quarter larger, rather
// than rasterised anew every frame.
TEST_F(SpriteTest, ASpriteDrawnAtANewSizeEveryFrameTakesSizeBuckets) {
  const bs::Sprite* s = bs::Sprite::Load("art/sprite_blue.svg");
  ASSERT_NE(s, nullptr);
  auto& cache = render->painter().textures();
  int before = cache.rasterCount();
  for (int px = 40; px < 100; px += 2) {
    cache.BeginFrame();
    SDL_Texture* t = cache.ForSprite(*s, {float(px), float(px)});
    ASSERT_NE(t, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    EXPECT_GE(w, px);
    EXPECT_LE(w, px * 1.25f + 1);
  }
  // Exact sizes for the first frames, then the buckets from 40 to 100 pixels.
  EXPECT_LE(cache.rasterCount() - before, bs::TextureCache::kScalingFrames - 1 + 8);
  // Grown once more, later, it still takes the buckets.
  cache.BeginFrame();
  cache.BeginFrame();
  int after = cache.rasterCount();
  cache.ForSprite(*s, {51, 51});
  EXPECT_EQ(cache.rasterCount(), after);
}

// The pixel at (x, y) of a texture of the cache (software textures can be
// locked), as 0xAARRGGBB.
Uint32 TexturePixel(SDL_Texture* t, int x, int y) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return 0;
  Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch)[x];
  SDL_UnlockTexture(t);
  return p;
}

// The rasteriser keeps an SVG's shape: a square drawn as a bar must still
// come out at the bar's size (not stretched again at every copy), and a
// tint held still is in the copy's pixels.
TEST_F(SpriteTest, SoftwareCopiesHaveTheDrawnShapeAndTheirTint) {
  const bs::Sprite* s = bs::Sprite::Load("art/sprite_green.svg");
  ASSERT_NE(s, nullptr);
  auto& cache = render->painter().textures();
  struct Case {
    Vec2 drawn;
    Uint32 tint, pixel;
  } cases[] = {
      {{30, 200}, bs::TextureCache::kNoTint, 0xFF00FF00},
      {{200, 12}, bs::TextureCache::kNoTint, 0xFF00FF00},
      {{50, 50}, bs::TextureCache::PackTint(255, 128, 255, 255), 0xFF008000},
      {{50, 50}, bs::TextureCache::PackTint(255, 255, 255, 51), 0x3300FF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawn.x << "x" << c.drawn.y << " tint " << std::hex << c.tint);
    bs::TextureCache::SpriteTexture t = cache.ForSprite(*s, c.drawn, false, c.tint);
    ASSERT_NE(t.texture, nullptr);
    EXPECT_EQ(t.tinted, c.tint != bs::TextureCache::kNoTint);
    int w = 0, h = 0;
    SDL_QueryTexture(t.texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, static_cast<int>(c.drawn.x));
    EXPECT_EQ(h, static_cast<int>(c.drawn.y));
    EXPECT_EQ(TexturePixel(t.texture, w / 2, h / 2), c.pixel);
  }
}

// A panel fading in has a new tint every frame: its copies are tinted by the
// renderer meanwhile, not made anew each frame, and once it holds still
// for a few frames it gets a tinted copy of its own.
TEST_F(SpriteTest, AFadingSpriteIsTintedAsDrawnUntilItHoldsStill) {
  const bs::Sprite* s = bs::Sprite::Load("art/sprite_blue.svg");
  ASSERT_NE(s, nullptr);
  auto& cache = render->painter().textures();
  const int before = cache.rasterCount();
  bs::TextureCache::SpriteTexture t;
  for (int alpha = 20; alpha < 200; alpha += 10) {
    cache.BeginFrame();
    t = cache.ForSprite(*s, {80, 80}, false, bs::TextureCache::PackTint(255, 255, 255, alpha));
    ASSERT_NE(t.texture, nullptr);
  }
  EXPECT_FALSE(t.tinted);
  EXPECT_LE(cache.rasterCount() - before, bs::TextureCache::kScalingFrames + 1);
  const std::uint32_t still = bs::TextureCache::PackTint(255, 255, 255, 200);
  for (int frame = 0; frame <= bs::TextureCache::kScalingFrames; ++frame) {
    cache.BeginFrame();
    t = cache.ForSprite(*s, {80, 80}, false, still);
  }
  EXPECT_TRUE(t.tinted);
  EXPECT_EQ(TexturePixel(t.texture, 40, 40) >> 24, 200u);
}

// A big opaque raster is kept in the cache folder and read back by the next
// run; a file that does not hold what its name says is made again, and
// pictures that show what is beneath them are not kept.
TEST_F(SpriteTest, BigOpaqueRastersAreKeptForTheNextRunAndADamagedOneIsMadeAgain) {
  const auto folder = std::filesystem::path(bs::Paths::ContentDir()) / "cache";
  bs::RasterCache::SetFolder(folder);
  const bs::Sprite* red = bs::Sprite::Load("art/sprite_red.svg");
  const bs::Sprite* half = bs::Sprite::Load("art/sprite_half.svg");
  ASSERT_TRUE(red && half);
  auto files = [&] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.path().extension() == ".raster";
    return n;
  };
  const Vec2 big{600, 700};
  {
    bs::TextureCache run(render->painter().sdl());
    run.ForSprite(*red, big);
    run.ForSprite(*half, big);        // lets the background through
    run.ForSprite(*red, {200, 200});  // quick to make
  }
  EXPECT_EQ(files(), 1);
  // What the next run finds under the name is what it draws: here a blue
  // one put in its place.
  const std::uint64_t key = bs::RasterCache::Key(red->source(), 600, 700, false, bs::TextureCache::kNoTint);
  std::vector<Uint32> blue(600 * 700, 0xFF0000FF);
  bs::RasterCache::Write(key, 600, 700, blue.data(), 600 * 4);
  {
    bs::TextureCache run(render->painter().sdl());
    EXPECT_EQ(TexturePixel(run.ForSprite(*red, big), 300, 350), 0xFF0000FFu);
  }
  // Scribbled on: made again from the picture, and kept anew.
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(1000);
    f.put('\x42');
  }
  for (int run = 0; run < 2; ++run) {
    bs::TextureCache cache(render->painter().sdl());
    EXPECT_EQ(TexturePixel(cache.ForSprite(*red, big), 300, 350), 0xFFFF0000u) << "run " << run;
  }
  EXPECT_EQ(files(), 1);
  bs::RasterCache::SetFolder({});
}

TEST(TextureBuckets, NeverMoreThanAQuarterLargerThanDrawn) {
  for (float px : {9.0f, 33.0f, 100.0f, 129.0f, 700.0f}) {
    int b = bs::TextureCache::Bucket(px);
    EXPECT_GE(b, px);
    EXPECT_LE(b, px * 1.25f + 1);
  }
}

}  // namespace
