/*
 * Builds a small scene of sprites, a line, an explosion and UI, has the renderer save it as a PNG,
 * and probes the pixels of that file. SetUp puts everything at fixed places, so the test can work
 * out where each thing must appear: world points go through the camera, UI points through Screen,
 * and both end as pixel positions for Png::At. Flat areas are checked at single points within a
 * colour tolerance, while glyphs and particles are checked by counting matching samples, since
 * their exact shape may vary.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "UIFixture.h"
#include "platform/core/Paths.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using bs::Vec2;
using bs::Vec3;

struct Rgb {
  int r, g, b;
};

// A decoded PNG, read back the way a player would see it.
class Png {
 public:
  explicit Png(const std::filesystem::path& file) {
    if (SDL_Surface* raw = IMG_Load(file.string().c_str())) {
      // Converted to one known layout whatever the file holds, so that At can read a pixel as one
      // 32-bit value and split it with fixed shifts.
      surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Png() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  // False when loading or converting failed; width, height and At use the surface without a test,
  // so ask this first.
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // Cuts fractions off and does not check bounds: the point must lie inside the picture.
  Rgb At(Vec2 drawable) const {
    int x = static_cast<int>(drawable.x), y = static_cast<int>(drawable.y);
    // The pitch is the length of a row in bytes and may include padding, so the row step is pitch
    // / 4 pixels, not the width.
    Uint32 p = static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// The tolerance holds for each channel on its own, not for their sum.
bool Near(Rgb a, Rgb b, int tolerance = 24) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Sky, panel and green serve twice: divided by 255 they colour the scene, and as whole numbers
// they are what the picture must show. Yellow and pupil are expected from the enemy art, so they
// must change along with it.
constexpr Rgb kSky{135, 199, 242};
constexpr Rgb kYellow{245, 196, 0};
constexpr Rgb kPupil{32, 32, 32};
constexpr Rgb kPanel{30, 40, 70};
constexpr Rgb kGreen{60, 180, 80};

class DemoScreenshot : public test::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    // Art of its own, so that redrawing the game's pictures leaves this test be.
    bs::Paths::SetContentDir(std::string(BANKSHOT_TEST_FIXTURES) + "/demo");
    auto& s = scene();
    auto& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition({0, 0, -10});
    camera = &cam.AddComponent<bs::Camera>();
    camera->backgroundColor = {kSky.r / 255.0f, kSky.g / 255.0f, kSky.b / 255.0f, 1};

    enemy = &Sprite("Enemy", "art/enemy_yellow.svg", {1.2f, 0.8f, 0}, {1.5f, 1.5f, 1});
    // The negative x scale flips the same picture about its own centre.
    mirrored = &Sprite("Mirrored Enemy", "art/enemy_yellow.svg", {-1.2f, 0.8f, 0}, {-1.5f, 1.5f, 1});
    Sprite("Player", "art/slingshot_player.svg", {-1.4f, -3.0f, 0}, {1.2f, 1.2f, 1});

    auto& aim = s.CreateObject("Aim Line").AddComponent<bs::LineRenderer>();
    // The midpoint of the two ends, ((-0.8 + 1.6) / 2, (-2.7 - 0.9) / 2) = (0.4, -1.8), is where
    // the test looks for white.
    aim.SetPosition(0, {-0.8f, -2.7f, 0});
    aim.SetPosition(1, {1.6f, -0.9f, 0});
    aim.startWidth = aim.endWidth = 0.08f;
    aim.sortingOrder = 5;

    auto& fx = s.CreateObject("Explosion");
    fx.transform().SetLocalPosition({1.4f, -2.6f, 0});
    particles = &fx.AddComponent<bs::ParticleSystem>();
    particles->UsePreset(bs::ParticleEffect::Explosion);
    particles->sortingOrder = 10;
    particles->Play();

    // A panel across the top with a title and a line of rich text.
    auto& panel = Element("Panel", {0, -40}, {-80, 420});
    auto& pr = *panel.GetComponent<bs::UIRect>();
    // Anchored to both top corners, so the width of -80 is relative to the canvas and leaves 40
    // units free on either side. With the pivot on the top edge, y = -40 is the gap above the
    // panel.
    pr.anchorMin = {0, 1};
    pr.anchorMax = {1, 1};
    pr.pivot = {0.5f, 1};
    panel.AddComponent<bs::Image>().color = {kPanel.r / 255.0f, kPanel.g / 255.0f, kPanel.b / 255.0f, 1};
    auto& title = Element("Title", {0, 80}, {900, 150}, &panel).AddComponent<bs::Text>();
    title.text = "Level 3";
    title.fontSize = 110;
    title.bold = true;
    title.color = {1, 1, 1, 1};
    title.alignment = bs::TextAnchor::MiddleCenter;
    auto& line = Element("Hint", {0, -90}, {900, 100}, &panel).AddComponent<bs::Text>();
    line.text = "Hit every <color=#ffd000>enemy</color> <i>twice</i>!";
    line.fontSize = 54;
    line.color = {1, 1, 1, 1};
    line.alignment = bs::TextAnchor::MiddleCenter;

    // A start button near the bottom.
    auto& start = Element("Start", {0, 260}, {480, 190});
    auto& sr = *start.GetComponent<bs::UIRect>();
    // Anchored to the middle of the bottom edge: the centre is 260 units up, so the button spans
    // 165..355 units, or 82..178 pixels at half scale.
    sr.anchorMin = sr.anchorMax = {0.5f, 0};
    auto& face = start.AddComponent<bs::Image>();
    face.SetSprite("art/button_round.svg");
    face.color = {kGreen.r / 255.0f, kGreen.g / 255.0f, kGreen.b / 255.0f, 1};
    start.AddComponent<bs::Button>();
    auto& label = Element("Label", {0, 0}, {440, 150}, &start).AddComponent<bs::Text>();
    label.text = "START";
    label.fontSize = 72;
    label.bold = true;
    label.color = {1, 1, 1, 1};
    label.alignment = bs::TextAnchor::MiddleCenter;
  }

  bs::SpriteRenderer& Sprite(const char* name, const char* path, Vec3 at, Vec3 scale) {
    auto& o = scene().CreateObject(name);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalScale(scale);
    auto& sr = o.AddComponent<bs::SpriteRenderer>();
    sr.SetSprite(path);
    return sr;
  }

  // Turns a world point into the pixel position that Png::At takes.
  Vec2 Drawable(Vec2 world) { return camera->WorldToDrawable().Apply(world); }

  bs::Camera* camera = nullptr;
  bs::SpriteRenderer* enemy = nullptr;
  bs::SpriteRenderer* mirrored = nullptr;
  bs::ParticleSystem* particles = nullptr;
};

TEST_F(DemoScreenshot, HeadlessRunWritesWhatTheSceneShows) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto file = std::filesystem::temp_directory_path() / ("bankshot-demo-" + std::to_string(::getpid())) / "demo.png";
  // A picture left by an earlier process with the same id must not pass for this run's.
  std::filesystem::remove(file);
  render->RequestScreenshot(file, 0.1);
  engine.RunFrames(12);
  ASSERT_TRUE(render->screenshotOk());
  // Twelve frames ran, but just the one the screenshot needed was drawn.
  EXPECT_EQ(render->framesDrawn(), 1);

  Png png(file);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 540);
  EXPECT_EQ(png.height(), 960);

  // The enemy looks right, its mirror image left: the pupils swap sides.
  Vec2 e = enemy->transform().position().xy();
  // Both sides of both enemies are probed below, pupil on one and yellow on the other, so a
  // picture that was not flipped fails.
  Vec2 m = mirrored->transform().position().xy();
  EXPECT_TRUE(Near(png.At(Drawable(e + Vec2{0, -0.25f})), kYellow));
  EXPECT_TRUE(Near(png.At(Drawable(e + Vec2{0.3f, 0.075f})), kPupil, 40));
  EXPECT_TRUE(Near(png.At(Drawable(m + Vec2{-0.3f, 0.075f})), kPupil, 40));
  EXPECT_TRUE(Near(png.At(Drawable(e + Vec2{-0.3f, 0.075f})), kYellow));
  EXPECT_TRUE(Near(png.At(Drawable(m + Vec2{0.3f, 0.075f})), kYellow));
  EXPECT_TRUE(Near(png.At(Drawable({2.2f, 1.8f})), kSky, 4));

  // The aim line, white, halfway along.
  EXPECT_TRUE(Near(png.At(Drawable({0.4f, -1.8f})), {255, 255, 255}, 30));

  // The explosion leaves warm pixels around its centre.
  int warm = 0;
  Vec2 c = Drawable({1.4f, -2.6f});
  for (int dy = -60; dy <= 60; dy += 4)
    for (int dx = -60; dx <= 60; dx += 4) {
      Rgb p = png.At({c.x + static_cast<float>(dx), c.y + static_cast<float>(dy)});
      // Strong red with little blue. The sky has too little red (135) and the white line too much
      // blue (255), so neither is counted.
      if (p.r > 200 && p.b < 150) ++warm;
    }
  EXPECT_GT(warm, 10);

  // Panel: screen y 730..940 (layout 40..460 from the top at half scale); title glyphs are white.
  EXPECT_TRUE(Near(png.At(bs::Screen::ScreenToDrawable({40, 760})), kPanel, 4));
  // The title's centre is 40 pixels above the panel's, at y 875, so the row at 865 runs through
  // its letters.
  int white = 0;
  for (float x = 150; x < 390; x += 2)
    if (Near(png.At(bs::Screen::ScreenToDrawable({x, 865})), {255, 255, 255}, 30)) ++white;
  EXPECT_GT(white, 10);
  // The hint's centre is 45 pixels below the panel's, at y 790, and the rows sampled lie around
  // it. The colour sought is the #ffd000 of its markup.
  int gold = 0;
  for (float x = 100; x < 440; x += 1)
    for (float y = 765; y < 795; y += 3)
      if (Near(png.At(bs::Screen::ScreenToDrawable({x, y})), {255, 208, 0}, 40)) ++gold;
  EXPECT_GT(gold, 5);  // the coloured word

  // The button face is green around its white label (screen y 82..178).
  EXPECT_TRUE(Near(png.At(bs::Screen::ScreenToDrawable({170, 130})), kGreen, 12));
}

}  // namespace
