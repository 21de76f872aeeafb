#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

namespace {

using bs::Input;
using bs::PixelRect;
using bs::SafeInsets;
using bs::Screen;
using bs::Vec2;

struct SafeCase {
  int width, height;
  SafeInsets insets;
  PixelRect view;
};

class SafeArea : public ::testing::Test {
 protected:
  void TearDown() override {
    bs::SetViewSize(540, 960);
    Input::Reset();
  }
};

// The view fits the window less its insets, whatever the device's shape;
// touches at the view's corners reach the screen's corners, and back.
TEST_F(SafeArea, ViewStaysInsideTheInsetsAndTouchesFollowIt) {
  const std::vector<SafeCase> cases = {
      {1080, 1920, {}, {0, 0, 1080, 1920}},
      // A notch and a home bar on a 9:16 phone: the view shrinks and moves down.
      {1080, 1920, {120, 0, 90, 0}, {59, 120, 962, 1710}},
      // A tall phone's bars already hold a notch: the view keeps its size, centred between the insets.
      {1440, 3200, {100, 0, 60, 0}, {0, 340, 1440, 2560}},
      {1440, 3200, {400, 40, 400, 40}, {45, 400, 1350, 2400}},
      {1536, 2048, {40, 0, 40, 0}, {214, 40, 1107, 1968}},
      {720, 1280, {60, 24, 60, 24}, {33, 60, 653, 1160}},
      // Landscape: the notch at the side.
      {1920, 1080, {0, 0, 0, 160}, {736, 0, 608, 1080}},
      // Insets that leave no room are ignored rather than shrinking the view to nothing.
      {720, 1280, {700, 0, 700, 0}, {0, 0, 720, 1280}},
  };
  for (const SafeCase& c : cases) {
    bs::SetViewSize(c.width, c.height, c.insets);
    const PixelRect& v = Screen::view();
    EXPECT_EQ(v, c.view) << c.width << "x" << c.height << " top " << c.insets.top;
    const bool fits = c.insets.top + c.insets.bottom < c.height && c.insets.left + c.insets.right < c.width;
    if (fits) {
      EXPECT_GE(v.x, c.insets.left);
      EXPECT_GE(v.y, c.insets.top);
      EXPECT_LE(v.x + v.w, c.width - c.insets.right);
      EXPECT_LE(v.y + v.h, c.height - c.insets.bottom);
    }
    EXPECT_NEAR(v.w / v.h, Screen::kAspect, 0.002f);
    // Bottom left and top right of the view, in window units.
    const Vec2 low = Input::WindowToScreen({v.x, v.y + v.h});
    const Vec2 high = Input::WindowToScreen({v.x + v.w, v.y});
    EXPECT_NEAR(low.x, 0, 1e-3f);
    EXPECT_NEAR(low.y, 0, 1e-3f);
    EXPECT_NEAR(high.x, Screen::width(), 1e-3f);
    EXPECT_NEAR(high.y, Screen::height(), 1e-3f);
    for (Vec2 p : {Vec2{0, 0}, Vec2{123.5f, 777}, Vec2{v.w, v.h}}) {
      const Vec2 back = Input::WindowToScreen(Input::ScreenToWindow(p));
      EXPECT_NEAR(back.x, p.x, 1e-2f);
      EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
  }
}

}  // namespace
