/*
 * Sends touches at a single button and checks when it counts as pressed, when it clicks and which
 * tint it shows. The fixture centres the button, counts its clicks and runs one frame; the tests
 * then inject touches in screen pixels and run frames, as input takes effect while a frame runs.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerDownReceiver.h"

namespace {

using bs::Vec2;

class ButtonTest : public test::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    // 400 x 200 layout units at the centre: screen x 170..370, y 430..530.
    auto& o = Element("Start", {0, 0}, {400, 200});
    image = &o.AddComponent<bs::Image>();
    button = &o.AddComponent<bs::Button>();
    button->onClick.AddListener([this] { ++clicks; });
    // Lets a frame pass so that the button has its place on screen before a test asks what lies
    // under a point.
    engine.RunFrames(1);
  }

  bs::Image* image = nullptr;
  bs::Button* button = nullptr;
  int clicks = 0;
  const Vec2 inside{270, 480};
  const Vec2 outside{270, 700};
};

TEST_F(ButtonTest, PointerOverUIIsTrueOnlyOverARaycastTarget) {
  EXPECT_TRUE(bs::Input::IsPointerOverUI(inside));
  // One pixel inside the corner at (170, 430); the next check is one pixel outside the left edge.
  EXPECT_TRUE(bs::Input::IsPointerOverUI({171, 431}));
  EXPECT_FALSE(bs::Input::IsPointerOverUI({169, 480}));
  EXPECT_FALSE(bs::Input::IsPointerOverUI(outside));
  image->raycastTarget = false;
  EXPECT_FALSE(bs::Input::IsPointerOverUI(inside));
  image->raycastTarget = true;
  button->gameObject().SetActive(false);
  EXPECT_FALSE(bs::Input::IsPointerOverUI(inside));
}

TEST_F(ButtonTest, ATapCallsTheHandlersOnceAndShowsThePressedTint) {
  bs::Input::InjectTouch(bs::TouchPhase::Began, inside);
  engine.RunFrames(1);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(image->tint(), button->pressedColor);
  engine.RunFrames(3);  // held still
  // Holding does not click; the count rises on release.
  EXPECT_EQ(clicks, 0);
  bs::Input::InjectTouch(bs::TouchPhase::Ended, inside);
  engine.RunFrames(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(image->tint(), button->normalColor);
}

TEST_F(ButtonTest, OnlyAPressAndReleaseOnTheSameInteractableButtonClicks) {
  PressAndRelease(inside, outside);  // dragged off
  PressAndRelease(outside, inside);  // dragged on
  EXPECT_EQ(clicks, 0);

  button->interactable = false;
  Tap(inside);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(image->tint(), button->disabledColor);
  // Still UI: a disabled button keeps the touch from the game.
  EXPECT_TRUE(bs::Input::IsPointerOverUI(inside));

  button->interactable = true;
  Tap(inside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ALabelOnTheButtonPassesThePressUp) {
  auto& label = Element("Label", {0, 0}, {300, 100}, &button->gameObject());
  // This image is now the topmost target at the centre and has no Button of its own, so the press
  // must reach the parent.
  label.AddComponent<bs::Image>();  // covers the middle of the button
  Tap(inside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PointerDownReceiverHearsThePressWhereItHappens) {
  // Centred 150 pixels below the middle at half scale: screen x 170..370, y 280..380, so (270,
  // 330) is its centre.
  auto& area = Element("Area", {0, -300}, {400, 200});
  area.AddComponent<bs::Image>();
  auto& receiver = area.AddComponent<bs::PointerDownReceiver>();
  std::vector<Vec2> presses;
  receiver.onPointerDown = [&](Vec2 p) { presses.push_back(p); };

  Tap({270, 330});
  Tap(inside);  // the button, not the area
  Tap({20, 20});
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0], (Vec2{270, 330}));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
