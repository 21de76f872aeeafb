#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace {

using bs::PixelRect;
using bs::Screen;
using bs::Vec2;
using bs::Vec3;

struct WindowCase {
  float width, height;
  PixelRect view;  // expected letterboxed view in drawable pixels
};

class ScreenSizes : public ::testing::TestWithParam<WindowCase> {
 protected:
  void TearDown() override { Screen::SetDrawableSize(540, 960); }
};

TEST_P(ScreenSizes, ViewIsCentredNineBySixteen) {
  const WindowCase& c = GetParam();
  EXPECT_EQ(Screen::Letterbox(c.width, c.height), c.view);
}

// Drawable pixel -> screen -> world -> screen -> drawable lands where it began,
// and the view's edges meet the camera's extent, whatever the window's shape.
TEST_P(ScreenSizes, ScreenAndWorldRoundTrip) {
  const WindowCase& c = GetParam();
  Screen::SetDrawableSize(c.width, c.height);
  bs::Engine engine;
  auto& o = engine.scenes().active().CreateObject("cam");
  o.transform().SetLocalPosition({2, -1, -10});
  auto& cam = o.AddComponent<bs::Camera>();
  cam.orthographicSize = 5;

  const PixelRect& v = Screen::view();
  for (Vec2 drawable :
       {Vec2{v.x + 1, v.y + 1}, Vec2{v.x + v.w * 0.3f, v.y + v.h * 0.8f}, Vec2{v.x + v.w - 1, v.y + v.h - 1}}) {
    Vec2 screen = Screen::DrawableToScreen(drawable);
    Vec3 world = cam.ScreenToWorldPoint({screen, 10});
    Vec3 back = cam.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, screen.x, 1e-3f);
    EXPECT_NEAR(back.y, screen.y, 1e-3f);
    Vec2 drawn = cam.WorldToDrawable().Apply(world.xy());
    EXPECT_NEAR(drawn.x, drawable.x, 1e-2f);
    EXPECT_NEAR(drawn.y, drawable.y, 1e-2f);
  }

  // Bottom left of the view is the camera's bottom-left corner; top right likewise.
  Vec3 lo = cam.ScreenToWorldPoint({0, 0, 0});
  Vec3 hi = cam.ScreenToWorldPoint({Screen::width(), Screen::height(), 0});
  float halfWidth = 5 * v.w / v.h;
  EXPECT_NEAR(lo.x, 2 - halfWidth, 1e-4f);
  EXPECT_NEAR(lo.y, -6, 1e-4f);
  EXPECT_NEAR(hi.x, 2 + halfWidth, 1e-4f);
  EXPECT_NEAR(hi.y, 4, 1e-4f);
  // The letterbox keeps the shape, so the world's visible width is fixed too.
  EXPECT_NEAR(halfWidth, 5 * 9.0f / 16.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenSizes,
                         ::testing::Values(WindowCase{540, 960, {0, 0, 540, 960}},         // exact
                                           WindowCase{1080, 1920, {0, 0, 1080, 1920}},     // high density
                                           WindowCase{1000, 1000, {218, 0, 563, 1000}},    // bars left and right
                                           WindowCase{540, 1200, {0, 120, 540, 960}},      // bars above and below
                                           WindowCase{1920, 1080, {656, 0, 608, 1080}}));  // landscape monitor

TEST(Camera, ViewportAndPerspectiveExtent) {
  Screen::SetDrawableSize(540, 960);
  bs::Engine engine;
  auto& o = engine.scenes().active().CreateObject("cam");
  o.transform().SetLocalPosition({0, 0, -10});
  auto& cam = o.AddComponent<bs::Camera>();
  cam.orthographicSize = 4;
  Vec3 centre = cam.ViewportToWorldPoint({0.5f, 0.5f, 10});
  EXPECT_NEAR(centre.x, 0, 1e-5f);
  EXPECT_NEAR(centre.z, 0, 1e-5f);
  EXPECT_NEAR(cam.ViewportToWorldPoint({1, 1, 10}).y, 4, 1e-5f);

  // 90 degrees of view at distance 10 shows 10 units up and down.
  cam.orthographic = false;
  cam.fieldOfView = 90;
  Vec3 a = cam.ViewportToWorldPoint({0, 0, 10});
  Vec3 b = cam.ViewportToWorldPoint({1, 1, 10});
  EXPECT_NEAR(b.y - a.y, 20, 1e-3f);
  EXPECT_NEAR(b.x - a.x, 20 * 9.0f / 16.0f, 1e-3f);
}

TEST(Camera, MainPrefersTheTaggedCameraAndSkipsDisabledOnes) {
  bs::Engine engine;
  auto& scene = engine.scenes().active();
  EXPECT_EQ(bs::Camera::main(), nullptr);
  auto& first = scene.CreateObject("first").AddComponent<bs::Camera>();
  EXPECT_EQ(bs::Camera::main(), &first);
  auto& tagged = scene.CreateObject("tagged");
  tagged.SetTag("MainCamera");
  auto& main = tagged.AddComponent<bs::Camera>();
  EXPECT_EQ(bs::Camera::main(), &main);
  tagged.SetActive(false);
  EXPECT_EQ(bs::Camera::main(), &first);
}

}  // namespace
