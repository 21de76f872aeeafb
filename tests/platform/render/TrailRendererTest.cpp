#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/TrailRenderer.h"

namespace {

using TrailRendererTest = test::RenderFixture;

TEST_F(TrailRendererTest, LeavesPointsThatFadeAfterItsTimeAndStartsAfreshWhenShownAgain) {
  auto& bullet = scene().CreateObject("bullet");
  auto& trail = bullet.AddComponent<bs::TrailRenderer>();
  trail.time = 0.5f;
  trail.startWidth = 0.3f;
  trail.startColor = trail.endColor = {1, 0, 0, 1};
  for (int i = 0; i < 12; ++i) {  // 0.1 units per frame to the right
    bullet.transform().SetLocalPosition({-2.0f + 0.1f * static_cast<float>(i), 0, 0});
    engine.RunFrames(1);
  }
  EXPECT_EQ(trail.pointCount(), 12);
  render->DrawFrame();
  EXPECT_EQ(PixelAt({-1.5f, 0}), 0xFF0000u);  // behind the bullet
  EXPECT_EQ(PixelAt({-1.5f, 0.3f}), 0u);

  engine.RunFrames(40);  // standing still for longer than the trail lives
  EXPECT_EQ(trail.pointCount(), 1);
  render->DrawFrame();
  EXPECT_EQ(PixelAt({-1.5f, 0}), 0u);

  bullet.SetActive(false);
  bullet.transform().SetLocalPosition({2, 2, 0});
  bullet.SetActive(true);
  EXPECT_EQ(trail.pointCount(), 0);  // no streak back to where it was
}

}  // namespace
