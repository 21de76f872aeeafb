// Touch input, the aim line and the body rotation, driven by scripted touches
// on a level scene.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerLevel.h"
#include "frontend/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "player/AimingLine.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/PlayerRotateAimManager.h"
#include "round/GameManager.h"
#include "round/LevelManager.h"

namespace {

using bs::TouchPhase;
using bs::Vec2;
using bs::Vec3;

struct AimingTest : ::testing::Test, test::PlayerLevel {
  bs::LineRenderer& line() { return *aimLine().GetComponent<bs::LineRenderer>(); }
  Vec3 marker() { return aimLine()._sp->transform().position(); }
  // The launch direction of the bullet in flight.
  Vec2 launchDirection() {
    bs::GameObject* b = flyingBullet();
    EXPECT_NE(b, nullptr);
    return b ? body(*b).velocity().Normalized() : Vec2{};
  }
};

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(AimingTest, ATouchAimsAFixedLengthLineAtTheFingerAndItsReleaseFiresOnceAtTheReleasePoint) {
  Open();
  StartPlay();
  test::ShotEvents events;
  Touch(TouchPhase::Began, {0.5f, 0.5f});
  Frame();
  EXPECT_TRUE(playerInput()._isTouching);
  EXPECT_EQ(events.touchBegin, 1);
  EXPECT_TRUE(aimLine().gameObject().activeSelf());

  // Near and far fingers give a line of the same length, from the muzzle.
  for (Vec2 finger : {Vec2{0.5f, 0.5f}, Vec2{-2.0f, 4.0f}}) {
    Touch(TouchPhase::Moved, finger);
    Frame();
    SCOPED_TRACE(finger.x);
    ASSERT_EQ(line().positionCount(), 2);
    ExpectNear(line().GetPosition(0).xy(), {0, 0});
    Vec2 end = finger.Normalized() * 3.0f;
    ExpectNear(line().GetPosition(1).xy(), end);
    ExpectNear(marker().xy(), end);
    EXPECT_EQ(aimLine()._sp->transform().rotation(), 0.0f);
  }
  EXPECT_EQ(events.shot, 0);

  Touch(TouchPhase::Ended, {2.0f, 1.0f});
  Frame();
  Frame();
  EXPECT_EQ(events.shot, 1);
  EXPECT_EQ(events.touchEnd, 1);
  EXPECT_FALSE(playerInput()._isTouching);
  EXPECT_FALSE(aimLine().gameObject().activeSelf());
  EXPECT_TRUE(animator().IsTriggerSet("SlingshotIdle"));
  ExpectNear(launchDirection(), Vec2{2.0f, 1.0f}.Normalized());
  ExpectNear(body(*flyingBullet()).velocity(), Vec2{2.0f, 1.0f}.Normalized() * 10.0f, 1e-2f);
}

TEST(AimingLineTest, TheLineHasItsLengthInTheFingersDirectionAndCollapsesOnTheOrigin) {
  bs::Engine engine;
  auto& o = engine.scenes().active().CreateObject("Aim Line");
  auto& drawn = o.AddComponent<bs::LineRenderer>();
  auto& aim = o.AddComponent<KX::AimingLine>();
  aim._sp = &engine.scenes().active().CreateObject("Marker").AddComponent<bs::SpriteRenderer>();
  engine.RunFrame(1 / 60.f);
  aim.SetOriginLinePos({1, 2});
  struct Case {
    Vec3 target;
    Vec2 end;
  };
  const Case cases[] = {
      {{1, 2 + 0.001f, 7}, {1, 52}},  // a finger next to the muzzle: full length; z ignored
      {{101, 2, 0}, {51, 2}},         // far away: the same length
      {{-2, -2, 0}, {1 - 30, 2 - 40}},
      {{1, 2, 0}, {1, 2}},  // on the origin: collapsed
  };
  for (const Case& c : cases) {
    aim.SetAimingLinePos(c.target);
    SCOPED_TRACE(c.target.x);
    EXPECT_EQ(drawn.GetPosition(0), (Vec3{1, 2, 0}));
    ExpectNear(drawn.GetPosition(1).xy(), c.end, 1e-3f);
    EXPECT_EQ(drawn.GetPosition(1).z, 0.0f);
    ExpectNear(aim._sp->transform().position().xy(), c.end, 1e-3f);
  }
}

TEST_F(AimingTest, ACancelledTouchNeitherFiresNorEndsAndTheNextTouchStartsAgain) {
  Open();
  StartPlay();
  test::ShotEvents events;
  Touch(TouchPhase::Began, {1, 1});
  Frame();
  Touch(TouchPhase::Moved, {-1, 2});
  Frame();
  Touch(TouchPhase::Canceled, {-1, 2});
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(events.shot, 0);
  EXPECT_EQ(events.touchEnd, 0);
  EXPECT_TRUE(playerInput()._isTouching);
  EXPECT_TRUE(aimLine().gameObject().activeSelf());
  ExpectNear(line().GetPosition(1).xy(), Vec2{-1, 2}.Normalized() * 3.0f);

  Tap({2, -1});
  EXPECT_EQ(events.touchBegin, 2);
  EXPECT_EQ(events.shot, 1);
  EXPECT_EQ(events.touchEnd, 1);
  ExpectNear(launchDirection(), Vec2{2, -1}.Normalized());
}

// A release counts even when its touch came down where input was not taken:
// it fires at the last stored aim target, not at the release point.
TEST_F(AimingTest, AReleaseIsActedOnAlthoughItsBeganWasNot) {
  Open();
  test::ShotEvents events;
  controller()._mouseOrTouchPosition = {1, 1, 0};
  Touch(TouchPhase::Began, {-2, 1});  // before play started
  Frame();
  KX::MenuManager::Instance()->GameStarted();
  Seconds(0.2);
  Touch(TouchPhase::Ended, {-2, 1});
  Frame();
  EXPECT_EQ(events.touchBegin, 0);
  EXPECT_EQ(events.shot, 1);
  EXPECT_EQ(events.touchEnd, 1);
  ExpectNear(launchDirection(), Vec2{1, 1}.Normalized());

  // The top of the screen is UI now.
  bs::Input::SetPointerOverUITest([](Vec2 screen) { return screen.y > 800; });
  Seconds(1);  // the first bullet flies off the view
  controller()._mouseOrTouchPosition = {-1, 1, 0};
  bs::Input::InjectTouch(TouchPhase::Began, {270, 900});
  Frame();
  Touch(TouchPhase::Moved, {2, -2});
  Frame();
  Touch(TouchPhase::Ended, {2, -2});
  Frame();
  EXPECT_EQ(events.touchBegin, 0);
  EXPECT_EQ(events.shot, 2);
  EXPECT_EQ(events.touchEnd, 2);
  EXPECT_EQ(controller()._mouseOrTouchPosition, (Vec3{-1, 1, 0}));
  ExpectNear(body(*bullets()[1]).velocity().Normalized(), Vec2{-1, 1}.Normalized());
}

// A touch that began aiming ends aiming where it is let go: over a HUD button
// it fires, and back on the slingshot it is cancelled without a shot.
TEST_F(AimingTest, AnAimReleasedOverTheUIFiresAndOneReleasedOnTheSlingshotIsCancelled) {
  Open();
  StartPlay();
  test::ShotEvents events;
  bs::Input::SetPointerOverUITest([](Vec2 screen) { return screen.y > 800; });
  Touch(TouchPhase::Began, {1, 1});
  Frame();
  const Vec2 overUi{1.5f, 8.0f};
  ASSERT_GT(ScreenOf(overUi).y, 800);
  Touch(TouchPhase::Moved, overUi);
  Frame();
  Touch(TouchPhase::Ended, overUi);
  Frame();
  EXPECT_EQ(events.shot, 1);
  EXPECT_EQ(events.touchEnd, 1);
  EXPECT_FALSE(playerInput()._isTouching);
  EXPECT_FALSE(aimLine().gameObject().activeSelf());
  ExpectNear(launchDirection(), overUi.Normalized());
  Seconds(1);

  // Dragged away and back onto the muzzle point, within a fingertip of it.
  Touch(TouchPhase::Began, {-2, 1});
  Frame();
  Touch(TouchPhase::Moved, {0.4f, -0.3f});
  Frame();
  Touch(TouchPhase::Ended, {0.4f, -0.3f});
  Frame();
  EXPECT_EQ(events.touchBegin, 2);
  EXPECT_EQ(events.shot, 1);
  EXPECT_EQ(events.touchEnd, 2);
  EXPECT_FALSE(playerInput()._isTouching);
  EXPECT_FALSE(aimLine().gameObject().activeSelf());

  // Just outside it the release fires as always.
  Touch(TouchPhase::Began, {-2, 1});
  Frame();
  Touch(TouchPhase::Ended, {0.75f, 0});
  Frame();
  EXPECT_EQ(events.shot, 2);
}

TEST_F(AimingTest, TouchesDoNothingBeforePlayStarts) {
  Open();
  Seconds(1.1);
  test::ShotEvents events;
  Tap({1, 1});
  EXPECT_EQ(events.touchBegin + events.shot + events.touchEnd, 0);
  EXPECT_FALSE(playerInput()._isTouching);
  EXPECT_FALSE(aimLine().gameObject().activeSelf());
}

// Once the round refuses shots, a touch being aimed is dropped without a shot
// or its end event, and the aim line is left as it was; later touches do nothing.
enum class Refusal { GameOver, CannotShoot, LevelWon };

struct RefusedInputTest : ::testing::TestWithParam<Refusal>, test::PlayerLevel {};

TEST_P(RefusedInputTest, DropsTheAimedTouchAndIgnoresLaterOnes) {
  Open();
  StartPlay();
  test::ShotEvents events;
  Touch(TouchPhase::Began, {1, 1});
  Frame();
  ASSERT_TRUE(playerInput()._isTouching);
  switch (GetParam()) {
    case Refusal::GameOver:
      gameManager().StartRoutine(gameManager().IEGameOver());
      Seconds(3.1);
      ASSERT_TRUE(gameManager()._gameOver());
      EXPECT_TRUE(playerInput()._canShoot);
      break;
    case Refusal::CannotShoot:
      playerInput()._canShoot = false;
      Frame();
      break;
    case Refusal::LevelWon:
      KX::LevelManager::OnLevelCompleted.Raise();
      EXPECT_FALSE(playerInput()._canShoot);
      Frame();
      break;
  }
  EXPECT_FALSE(playerInput()._isTouching);
  Touch(TouchPhase::Ended, {1, 1});
  Frame();
  Tap({-1, 1});
  EXPECT_EQ(events.touchBegin, 1);
  EXPECT_EQ(events.shot, 0);
  EXPECT_EQ(events.touchEnd, 0);
  EXPECT_TRUE(aimLine().gameObject().activeSelf());
}

std::string RefusalName(const ::testing::TestParamInfo<Refusal>& p) {
  switch (p.param) {
    case Refusal::GameOver:
      return "GameOver";
    case Refusal::CannotShoot:
      return "CannotShoot";
    case Refusal::LevelWon:
      return "LevelWon";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedInputTest,
                         ::testing::Values(Refusal::GameOver, Refusal::CannotShoot, Refusal::LevelWon), RefusalName);

// The blend value turns a quarter per quarter turn of the finger around the
// pivot, starting straight below; a mirrored character reads it backwards.
TEST_F(AimingTest, TheBodyTurnsTowardTheFingerAndAMirroredBodyTheOtherWayRound) {
  level.playerSettings.bulletQuantity = 50;  // every case fires
  pooledBullets = 12;
  Open();
  StartPlay();
  struct Case {
    Vec2 finger;  // world units around the pivot at the origin
    float plain, mirrored;
  };
  const Case cases[] = {
      {{0, -2}, 0.0f, 1.0f}, {{1, -1}, 0.125f, 0.875f}, {{2, 0}, 0.25f, 0.75f},
      {{0, 2}, 0.5f, 0.5f},  {{-2, 0}, 0.75f, 0.25f},   {{-1, -1}, 0.875f, 0.125f},
  };
  for (bool mirrored : {false, true}) {
    player().transform().SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (mirrored ? "mirrored " : "") << c.finger.x << "," << c.finger.y);
      Touch(TouchPhase::Began, c.finger);
      Frame();
      float expected = mirrored ? c.mirrored : c.plain;
      EXPECT_NEAR(rotation()._blendParameter, expected, 1e-4f);
      EXPECT_NEAR(animator().GetFloat("RotateAim"), expected, 1e-4f);
      Touch(TouchPhase::Ended, c.finger);
      Frame();
    }
  }
}

TEST_F(AimingTest, ATouchAtTheScreenCornerOrNoTouchLeavesTheBodyAsItWas) {
  Open();
  StartPlay();
  Touch(TouchPhase::Began, {2, 0});
  Frame();
  ASSERT_NEAR(animator().GetFloat("RotateAim"), 0.25f, 1e-4f);
  bs::Input::InjectTouch(TouchPhase::Moved, {0, 0});
  Frame();
  EXPECT_NEAR(animator().GetFloat("RotateAim"), 0.25f, 1e-4f);
  bs::Input::InjectTouch(TouchPhase::Canceled, {0, 0});
  Frame();
  Frame();  // still aiming, with no touch on the screen
  ASSERT_TRUE(playerInput()._isTouching);
  EXPECT_NEAR(rotation()._blendParameter, 0.25f, 1e-4f);
}

}  // namespace
