/*
 * Checks the screen rectangles UI elements get from their anchors, pivot, anchored position and
 * size delta. Tests build elements on a canvas, run UISystem::LayoutAll, then turn the corners of
 * a UIRect into screen pixels through the element's transform. In the 540 x 960 view a layout unit
 * is half a pixel, and y grows upward. A new value shows in rectangles and positions only after a
 * layout pass, so one comes before they are read.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/core/Transform.h"

namespace {

using bs::Vec2;

// Anchors and pivot are fractions, positions and sizes layout units. For topLeftCorner the anchor
// is at (0, 960), the offset (20, -40) adds (10, -20) pixels, and the pivot (0, 1) puts the
// rectangle's top left there, so its 150 x 50 pixels span (10, 890) to (160, 940).
struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vec2 screenMin, screenMax;  // expected corners in screen pixels at 540 x 960 (scale 0.5)
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class Anchors : public test::UIFixture, public ::testing::WithParamInterface<AnchorCase> {};
using LayoutTest = test::UIFixture;

TEST_P(Anchors, PlaceTheRectangleOnScreen) {
  const AnchorCase& c = GetParam();
  auto& o = scene().CreateObject(c.name, &canvasObject->transform());
  auto& r = o.AddComponent<bs::UIRect>();
  r.anchorMin = c.anchorMin;
  r.anchorMax = c.anchorMax;
  r.pivot = c.pivot;
  r.anchoredPosition = c.anchoredPosition;
  r.sizeDelta = c.sizeDelta;
  bs::UISystem::LayoutAll();
  Vec2 lo = o.transform().TransformPoint(r.rect().min());
  Vec2 hi = o.transform().TransformPoint(r.rect().max());
  EXPECT_NEAR(lo.x, c.screenMin.x, 1e-3f);
  EXPECT_NEAR(lo.y, c.screenMin.y, 1e-3f);
  EXPECT_NEAR(hi.x, c.screenMax.x, 1e-3f);
  EXPECT_NEAR(hi.y, c.screenMax.y, 1e-3f);
}

// In stretchedBar the anchors span the whole width, so a size delta of -40 takes 20 of the 540
// pixels, 10 from each side because the pivot is in the middle.
INSTANTIATE_TEST_SUITE_P(
    Cases, Anchors,
    ::testing::Values(
        AnchorCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455}, {320, 505}},
        AnchorCase{"topLeftCorner", {0, 1}, {0, 1}, {0, 1}, {20, -40}, {300, 100}, {10, 890}, {160, 940}},
        AnchorCase{"bottomRightPivot", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {485, 5}, {535, 55}},
        AnchorCase{"stretchedBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 160}, {10, 880}, {530, 960}},
        AnchorCase{"fullScreen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {540, 960}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LayoutTest, ChildrenFollowTheirParentAndTheCanvasFollowsTheWindow) {
  auto& panel = Element("panel", {0, 0}, {600, 400});
  auto& child = Element("child", {0, 0}, {0, 0}, &panel);
  auto& cr = *child.GetComponent<bs::UIRect>();
  cr.anchorMin = {0, 0};
  cr.anchorMax = {1, 0.5f};  // the panel's lower half
  for (auto [w, h] : {std::pair{540.0f, 960.0f}, {1000.0f, 1000.0f}, {1080.0f, 2400.0f}}) {
    bs::Screen::SetDrawableSize(w, h);
    bs::UISystem::LayoutAll();
    // Only the height sets the scale: 1080 x 2400 gives k = 1.25, so the panel's half width of 300
    // units is 375 pixels.
    float k = bs::Screen::height() / 1920;
    Vec2 lo = child.transform().TransformPoint(cr.rect().min());
    Vec2 hi = child.transform().TransformPoint(cr.rect().max());
    Vec2 mid{bs::Screen::width() / 2, bs::Screen::height() / 2};
    EXPECT_NEAR(lo.x, mid.x - 300 * k, 0.01f) << w << "x" << h;
    EXPECT_NEAR(lo.y, mid.y - 200 * k, 0.01f);
    EXPECT_NEAR(hi.x, mid.x + 300 * k, 0.01f);
    EXPECT_NEAR(hi.y, mid.y, 0.01f);
  }
  bs::Screen::SetDrawableSize(540, 960);
}

TEST_F(LayoutTest, ACanvasInsideTheSceneTreeStillCoversTheView) {
  auto& level = scene().CreateObject("Level");
  // If the canvas took on this offset and scale, its corners would leave those of the view.
  level.transform().SetLocalPosition({5, -3, 0});
  level.transform().SetLocalScale({2, 2, 1});
  canvasObject->transform().SetParent(&level.transform());
  auto& corner = Element("corner", {0, 0}, {0, 0});
  auto& r = *corner.GetComponent<bs::UIRect>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  bs::UISystem::LayoutAll();
  EXPECT_EQ(canvasObject->transform().parent(), &level.transform());  // left where the scene put it
  Vec2 lo = corner.transform().TransformPoint(r.rect().min());
  Vec2 hi = corner.transform().TransformPoint(r.rect().max());
  EXPECT_NEAR(lo.x, 0, 1e-3f);
  EXPECT_NEAR(lo.y, 0, 1e-3f);
  EXPECT_NEAR(hi.x, 540, 1e-3f);
  EXPECT_NEAR(hi.y, 960, 1e-3f);
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  auto& coin = Element("coin", {100, 50}, {40, 40});
  bs::UISystem::LayoutAll();
  EXPECT_NEAR(coin.transform().position().x, 270 + 50, 1e-3f);
  // A tween moves it in screen pixels; the layout keeps the move.
  coin.transform().SetPosition({100, 200, 0});
  bs::UISystem::LayoutAll();
  EXPECT_NEAR(coin.transform().position().x, 100, 1e-3f);
  EXPECT_NEAR(coin.transform().position().y, 200, 1e-3f);
  // The move is written back in layout units: 170 pixels left of the centre at x = 270 become
  // -340.
  EXPECT_NEAR(coin.GetComponent<bs::UIRect>()->anchoredPosition.x, (100 - 270) * 2, 1e-3f);
}

// A layout that would change nothing is skipped, so every input must still
// count: a field set, the parent resized, the element moved to another parent.
TEST_F(LayoutTest, EveryChangeIsLaidOutAgain) {
  auto& left = Element("left", {-200, 0}, {400, 400});
  auto& right = Element("right", {200, 0}, {200, 200});
  auto& item = Element("item", {0, 0}, {0, 0}, &left);
  auto& r = *item.GetComponent<bs::UIRect>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};  // the parent's whole rectangle
  // Runs a pass before reading, so each expectation sees the change made just above it.
  auto width = [&] {
    bs::UISystem::LayoutAll();
    return r.rect().width;
  };
  EXPECT_FLOAT_EQ(width(), 400);
  EXPECT_FLOAT_EQ(width(), 400);
  r.sizeDelta = {-100, 0};
  EXPECT_FLOAT_EQ(width(), 300);
  // The item's own fields stay as they are; its width becomes 600 - 100 through the parent alone.
  left.GetComponent<bs::UIRect>()->sizeDelta = {600, 400};
  EXPECT_FLOAT_EQ(width(), 500);
  item.transform().SetParent(&right.transform(), false);
  EXPECT_FLOAT_EQ(width(), 100);
  EXPECT_NEAR(item.transform().position().x, 270 + 100, 1e-3f);  // at the new parent's centre
}

}  // namespace
