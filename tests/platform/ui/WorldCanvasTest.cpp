#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/render/Camera.h"

namespace {

// A speech bubble: a small canvas that rides on a world object.
class WorldCanvasTest : public test::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    auto& cam = scene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<bs::Camera>().orthographicSize = 9.6f;  // 50 pixels per world unit in a 540 x 960 view
    carrier = &scene().CreateObject("Enemy");
    auto& bubble = scene().CreateObject("Bubble", &carrier->transform());
    bubble.transform().SetLocalScale({0.01f, 0.01f, 1});
    auto& c = bubble.AddComponent<bs::Canvas>();
    c.worldSpace = true;
    c.referenceResolution = {100, 100};  // one world unit across
    auto& panel = scene().CreateObject("Panel", &bubble.transform());
    auto& rect = panel.AddComponent<bs::UIRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    panel.AddComponent<bs::Image>().color = {1, 0, 0, 1};
  }
  bs::GameObject* carrier = nullptr;
};

TEST_F(WorldCanvasTest, DrawsWhereItsObjectIsAndFollowsIt) {
  carrier->transform().SetPosition({2, 3, 0});
  engine.RunFrames(1);
  render->DrawFrame();
  // World (2, 3) is 100 px right of and 150 px above the view's centre.
  EXPECT_EQ(Pixel({370, 630}), 0xFF0000u);
  EXPECT_NE(Pixel({370 + 40, 630}), 0xFF0000u);  // the panel is one unit (50 px) wide
  EXPECT_NE(Pixel({270, 480}), 0xFF0000u);
  carrier->transform().SetPosition({-2, -3, 0});
  engine.RunFrames(1);
  render->DrawFrame();
  EXPECT_EQ(Pixel({170, 330}), 0xFF0000u);
  EXPECT_NE(Pixel({370, 630}), 0xFF0000u);
}

// A panel of the screen's canvas covers a bubble under it, whatever order
// either canvas names.
TEST_F(WorldCanvasTest, GoesUnderEveryScreenCanvas) {
  carrier->transform().SetPosition({0, 0, 0});
  scene().FindObject("Bubble")->GetComponent<bs::Canvas>()->sortingOrder = 10;
  Element("Cover", {0, 0}, {300, 300}).AddComponent<bs::Image>().color = {0, 0, 1, 1};
  engine.RunFrames(1);
  render->DrawFrame();
  EXPECT_EQ(Pixel({270, 480}), 0x0000FFu);
}

TEST_F(WorldCanvasTest, TakesNoPointer) {
  carrier->transform().SetPosition({0, 0, 0});
  engine.RunFrames(1);
  EXPECT_FALSE(bs::UISystem::IsPointerOverUI({270, 480}));
}

}  // namespace
