// The UI motion widgets: the pulse, the punch, the touch mark and the
// background fit.
#include <gmock/gmock.h>

#include <cmath>

#include "frontend/BackgroundScaler.h"
#include "frontend/ButtonMover.h"
#include "frontend/PunchScaleButton.h"
#include "frontend/TouchableArea.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"  // Button.h needs it first

namespace {

using bs::Vec3;

// Drives the UI motion components frame by frame on a bare engine at 60 frames a second and reads
// the outcome from local scales, tween counts and component fields. Punch builds its button
// inactive and wakes it once the fields are set, so waking already sees them, then runs the frame
// that attaches the click handler. BackgroundTest adds a camera and an inactive background, so a
// test can change the view before the fit happens. The expected fit on each axis is the size of
// the view divided by the size of the sprite.
struct MotionTest : ::testing::Test {
  bs::Engine engine;
  bs::TweenSystem tweens;
  bs::Scene& scene = engine.scenes().active();

  MotionTest() { engine.AddSystem(tweens); }
  void Run(double seconds) { engine.RunFor(seconds, 1 / 60.f); }
  static bool Resting(const bs::GameObject& o) { return o.transform().localScale() == Vec3{1, 1, 1}; }

  // A button with a punch, set up before it wakes.
  KX::PunchScaleButton& Punch(bool autoMove, Vec3 scale = {1, 1, 1}) {
    auto& o = scene.CreateObject("Skip Button");
    o.SetActive(false);
    o.transform().SetLocalScale(scale);
    o.AddComponent<bs::Button>();
    auto& punch = o.AddComponent<KX::PunchScaleButton>();
    punch._autoMove = autoMove;
    o.SetActive(true);
    engine.RunFrame(1 / 60.f);  // first frame: the click handler
    return punch;
  }
};

TEST_F(MotionTest, ASecondClickDuringAPunchIsIgnored) {
  auto& punch = Punch(false);
  auto* button = punch.GetComponent<bs::Button>();
  EXPECT_TRUE(Resting(punch.gameObject()));
  button->Click();
  engine.RunFrame(1 / 60.f);
  EXPECT_FALSE(Resting(punch.gameObject()));
  button->Click();  // still punching: nothing new starts
  // The count stays at the one tween of the first click; a second one would start from a scale
  // already off 1 and could leave the button there.
  EXPECT_EQ(bs::Tween::RunningCount(), 1);
  // With the frame already run, the default punch has to be over within about 0.12 s.
  Run(0.1);
  EXPECT_TRUE(Resting(punch.gameObject()));
  EXPECT_EQ(bs::Tween::RunningCount(), 0);
}

TEST_F(MotionTest, AButtonRestingAtAnotherScaleNeverPunchesOnAClick) {
  // A resting scale of 1.2 is treated like a punch in progress, so the click starts no tween.
  auto& punch = Punch(false, {1.2f, 1.2f, 1});
  punch.GetComponent<bs::Button>()->Click();
  EXPECT_EQ(bs::Tween::RunningCount(), 0);
}

TEST_F(MotionTest, WithoutAutoModeEnablingDoesNothing) {
  auto& punch = Punch(false);
  punch.SetEnabled(false);
  punch.SetEnabled(true);
  Run(3);
  EXPECT_EQ(bs::Tween::RunningCount(), 0);
  // Auto mode would have raised the strength to 0.3, so 0.12 shows that enabling left the fields
  // alone too.
  EXPECT_FLOAT_EQ(punch._maxScale, 0.12f);
}

TEST_F(MotionTest, AutoModePunchesAtOnceThenEveryTwoSecondsWithItsOwnStrength) {
  auto& o = scene.CreateObject("Skip Button");
  o.AddComponent<bs::Button>();
  auto& punch = o.AddComponent<KX::PunchScaleButton>();
  // The object is already active, so the component woke with auto mode off. Disabling it, setting
  // the flag and enabling it again gives the enable step the flag it reads.
  punch.SetEnabled(false);  // as the round controller finds it
  punch._autoMove = true;
  punch.SetEnabled(true);
  EXPECT_FLOAT_EQ(punch._maxScale, 0.3f);
  EXPECT_FLOAT_EQ(punch._duration, 0.4f);
  std::vector<double> starts;
  float biggest = 1;
  bool wasResting = true;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    engine.RunFrame(1 / 60.f);
    const bool resting = Resting(o);
    // A start is the frame in which the scale leaves 1, so a punch that spans many frames is
    // counted once. Five seconds hold the starts at 0, 2 and 4.
    if (wasResting && !resting) starts.push_back(frame / 60.0);
    wasResting = resting;
    biggest = std::max(biggest, o.transform().localScale().x);
  }
  ASSERT_EQ(starts.size(), 3u);
  // The tolerance of 0.02 s is a little more than one frame of 1/60 s.
  EXPECT_NEAR(starts[0], 0, 0.02);
  EXPECT_NEAR(starts[1], 2, 0.02);
  EXPECT_NEAR(starts[2], 4, 0.02);
  // The peak is the resting scale plus the strength: 1 + 0.3 = 1.3.
  EXPECT_NEAR(biggest, 1.3f, 0.02f);
}

TEST_F(MotionTest, TheButtonMoverRestsGrowsAndShrinksBackToItsOwnScale) {
  auto& o = scene.CreateObject("Start Button");
  o.transform().SetLocalScale({0.8f, 0.8f, 1});
  o.AddComponent<KX::ButtonMover>();
  Run(1.1);  // at rest, then the move step that stays in place
  EXPECT_EQ(o.transform().localScale(), (Vec3{0.8f, 0.8f, 1}));
  Run(0.65);
  // The peak, 1.75 s after the start, is 1.1 itself and not 1.1 times the resting 0.8. The grow
  // step also takes z down to 0.
  EXPECT_NEAR(o.transform().localScale().x, 1.1f, 1e-4);
  EXPECT_NEAR(o.transform().localScale().z, 0, 1e-4);
  Run(0.6);
  EXPECT_NEAR(o.transform().localScale().x, 0.8f, 1e-4);
  o.SetActive(false);
  o.SetActive(true);  // the loop starts over from the rest
  // The same 1.1 + 0.65 s as above. Meeting the peak at this moment shows that the loop began
  // anew.
  Run(1.75);
  EXPECT_NEAR(o.transform().localScale().x, 1.1f, 1e-4);
}

TEST_F(MotionTest, ATouchableAreaKeepsItsPressUntilReset) {
  auto& area = scene.CreateObject("Area").AddComponent<KX::TouchableArea>();
  EXPECT_FALSE(area.WasTouched());
  area.OnPointerDown({10, 10});
  EXPECT_TRUE(area.WasTouched());
  area.ResetTouch();
  EXPECT_FALSE(area.WasTouched());
}

// A 10 x 20 world-unit background under a camera of size 5.
struct BackgroundTest : MotionTest {
  bs::Camera* camera = nullptr;
  bs::GameObject* background = nullptr;

  void SetUp() override {
    bs::Paths::SetContentDir(BANKSHOT_CONTENT_DIR);
    bs::Screen::SetDrawableSize(1080, 1920);
    auto& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    // Ten units in front of the background's plane at z 0; the perspective fit and the viewport
    // corners below depend on this distance.
    cam.transform().SetLocalPosition({0, 0, -10});
    camera = &cam.AddComponent<bs::Camera>();
    background = &scene.CreateObject("Background");
    background->SetActive(false);
    auto& display = background->AddComponent<bs::SpriteRenderer>();
    display.SetSprite("art/level/wall.svg");
    display.size = {10, 20};
    background->AddComponent<KX::BackgroundScaler>();
  }
  void TearDown() override {
    // Screen size and content folder are global, so they are put back for the tests that run
    // afterwards.
    bs::Screen::SetDrawableSize(540, 960);
    bs::Paths::SetContentDir({});
  }
  Vec3 Scale() const { return background->transform().localScale(); }
};

TEST_F(BackgroundTest, TheOrthographicFitStretchesEachAxisToTheView) {
  background->transform().SetLocalScale({1, 1, 3});
  background->SetActive(true);
  engine.RunFrame(1 / 60.f);
  // A camera of size 5 sees 10 units of height, and 10 / 20 = 0.5. The view is 10 * 1080 / 1920 =
  // 5.625 wide, which over 10 gives 0.5625. The z of 3 must survive because the fit concerns x and
  // y alone.
  EXPECT_FLOAT_EQ(Scale().y, 0.5f);
  EXPECT_FLOAT_EQ(Scale().x, 1080.0f / 1920.0f);
  EXPECT_FLOAT_EQ(Scale().z, 3);
}

TEST_F(BackgroundTest, TheFittedBackgroundCoversTheViewOnEveryWindowShape) {
  for (auto [w, h] : {std::pair{540.f, 960.f}, {1080.f, 1920.f}, {1920.f, 1080.f}, {800.f, 800.f}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    bs::Screen::SetDrawableSize(w, h);
    // The fit is done once per object unless test mode is on, so each window shape gets a new
    // background.
    auto& fitted = scene.CreateObject("Fitted");
    auto& display = fitted.AddComponent<bs::SpriteRenderer>();
    display.SetSprite("art/level/background.svg");
    fitted.AddComponent<KX::BackgroundScaler>();
    engine.RunFrame(1 / 60.f);
    // The z of 10 is the distance from the camera to the background, so both corners lie in the
    // plane where it is drawn.
    const Vec3 low = camera->ViewportToWorldPoint({0, 0, 10}), high = camera->ViewportToWorldPoint({1, 1, 10});
    const bs::Bounds drawn = display.bounds();
    EXPECT_NEAR(drawn.min().x, low.x, 1e-3);
    EXPECT_NEAR(drawn.min().y, low.y, 1e-3);
    EXPECT_NEAR(drawn.max().x, high.x, 1e-3);
    EXPECT_NEAR(drawn.max().y, high.y, 1e-3);
  }
}

TEST_F(BackgroundTest, ThePerspectiveFitUsesTheViewAtTheBackgroundsDistance) {
  camera->orthographic = false;
  camera->fieldOfView = 90;  // the view is twice the distance high
  background->SetActive(true);
  engine.RunFrame(1 / 60.f);
  // At distance 10 a 90 degree view is 2 * 10 * tan(45) = 20 high, so y is 20 / 20 = 1. The width
  // is 20 * 9 / 16 = 11.25, so x is 11.25 / 10 = 1.125.
  EXPECT_NEAR(Scale().y, 20.0f / 20, 1e-4);
  EXPECT_NEAR(Scale().x, 20.0f * 9 / 16 / 10, 1e-4);
}

TEST_F(BackgroundTest, TheFitIsRedoneEveryFrameOnlyInTestMode) {
  auto& followed = scene.CreateObject("Followed");
  auto& display = followed.AddComponent<bs::SpriteRenderer>();
  display.SetSprite("art/level/wall.svg");
  display.size = {10, 20};
  followed.AddComponent<KX::BackgroundScaler>()._executeInUpdate = true;
  background->SetActive(true);
  engine.RunFrame(1 / 60.f);
  // Doubling the size makes the view 20 high. The object in test mode follows to 20 / 20 = 1,
  // while the other keeps the 0.5 of its first frame.
  camera->orthographicSize = 10;
  engine.RunFrame(1 / 60.f);
  EXPECT_FLOAT_EQ(Scale().y, 0.5f);
  EXPECT_FLOAT_EQ(followed.transform().localScale().y, 1.0f);
}

TEST_F(BackgroundTest, WithoutASpriteDisplayNothingIsFitted) {
  auto& bare = scene.CreateObject("Bare");
  bare.AddComponent<KX::BackgroundScaler>();
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(bare.transform().localScale(), (Vec3{1, 1, 1}));
}

}  // namespace
