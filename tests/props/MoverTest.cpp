// Movers and the push button.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "platform/render/SpriteRenderer.h"
#include "props/MovingDoor.h"
#include "props/MovingPlatform.h"
#include "props/PropFixture.h"
#include "props/PushingButton.h"
#include "props/ZRotator.h"
#include "round/LevelManager.h"

namespace {

using test::PropFixture;

// Checks platforms, spinners, doors and the push button, one prop at a time. The fixture sets up a
// LevelManager holding a single level, and Mover builds a switched-off prop that a test
// configures, activates and then starts by OnMove, by an automatic start or by a contact. Contacts
// are handed straight to OnCollisionEnter2D, so no physics collision has to be staged. Tests that
// loop over cases destroy the prop and run a Frame before building the next one.
struct MoverTest : PropFixture {
  KX::LevelManager* levels = nullptr;
  MoverTest() {
    auto& managers = Object("managers", {0, 0});
    managers.SetActive(false);
    levels = &managers.AddComponent<KX::LevelManager>();
    KX::Level one;
    one.name = "Level 1";
    levels->SetLevelAssets({one});
    managers.SetActive(true);
  }
  // Returns the prop still switched off. The caller sets its fields first and must then activate
  // the object itself.
  template <class T>
  T& Mover(bs::Vec2 at) {
    auto& o = Object("mover", at);
    o.SetActive(false);
    o.AddComponent<bs::Rigidbody2D>().SetBodyType(bs::RigidbodyType2D::Kinematic);
    o.AddComponent<bs::BoxCollider2D>();
    auto& mover = o.AddComponent<T>();
    // Only types derived from MovingObject are given the level manager. For others the call is
    // left out at compile time, so T need not have a Constructor.
    if constexpr (std::is_base_of_v<KX::MovingObject, T>) mover.Constructor(levels);
    return mover;
  }
};

TEST_F(MoverTest, APlatformStartsAFrameLateAtItsStartAndSwingsFirstTheWayItIsSet) {
  struct Case {
    KX::Direction direction;
    // Each point lies 1.5 units from the start, the full reach of the swing: to the left 2 - 1.5 =
    // 0.5. None must not move at all.
    bs::Vec2 quarter;  // where it is a quarter period in, from (2, 1)
  };
  for (Case c :
       {Case{KX::Direction::Left, {0.5f, 1}}, Case{KX::Direction::Right, {3.5f, 1}}, Case{KX::Direction::Up, {2, 2.5f}},
        Case{KX::Direction::Down, {2, -0.5f}}, Case{KX::Direction::None, {2, 1}}}) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    auto& platform = Mover<KX::MovingPlatform>({2, 1});
    platform._startDirection = c.direction;
    platform.gameObject().SetActive(true);
    Frame();  // its first frame: still
    platform.OnMove();
    Frame();  // the clock starts now
    EXPECT_TRUE(platform.moving());
    EXPECT_NEAR(platform.transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(platform.transform().position().y, 1, 1e-4f);
    // After a quarter period a sine is at its peak, where the position changes slowest, so
    // rounding the time to whole frames hardly shows.
    const double quarter = std::numbers::pi / 2 / platform._speed;  // about 1.05 s at 1.5 rad/s
    Seconds(quarter);
    EXPECT_NEAR(platform.transform().position().x, c.quarter.x, 0.05f);
    EXPECT_NEAR(platform.transform().position().y, c.quarter.y, 0.05f);
    platform.OnStop();
    const bs::Vec3 stopped = platform.transform().position();
    Seconds(0.5);
    // Compared exactly, since a stopped platform may not drift at all.
    EXPECT_EQ(platform.transform().position(), stopped);
    scene.Destroy(platform.gameObject());
    Frame();
  }
}

TEST_F(MoverTest, ASpinnerTurnsClockwiseToTheRightAndCounterClockwiseToTheLeft) {
  for (auto [direction, sign] :
       {std::pair{KX::RotatorDirection::Right, -1.0f}, std::pair{KX::RotatorDirection::Left, 1.0f}}) {
    auto& spinner = Mover<KX::ZRotator>({0, 0});
    spinner._startDirection = direction;
    spinner._autoStart = true;
    spinner.gameObject().SetActive(true);
    Seconds(2.0);
    // At 1.5 rad/s for 2 s the turn is 3 radians, clockwise being negative. That is just under
    // half a turn, so the sign still tells the direction.
    EXPECT_NEAR(spinner.transform().rotation(), sign * 1.5f * 2.0f, 0.05f);
    scene.Destroy(spinner.gameObject());
    Frame();
  }
}

TEST_F(MoverTest, AMoverStartsWhenTheBulletHitsItIfItIsSetTo) {
  auto& lazy = Mover<KX::ZRotator>({0, 0});
  // The two spinners differ only in _autoStartWithBullet, which lazy leaves at its default. Both
  // are handed a contact with the same bullet.
  auto& eager = Mover<KX::ZRotator>({3, 0});
  eager._autoStartWithBullet = true;
  lazy.gameObject().SetActive(true);
  eager.gameObject().SetActive(true);
  Frame();
  auto& bullet = Body("bullet", {9, 9}, "Player Bullet");
  for (KX::ZRotator* mover : {&lazy, &eager}) mover->OnCollisionEnter2D(ContactWith(bullet, {0, 0}));
  EXPECT_FALSE(lazy.moving());
  EXPECT_TRUE(eager.moving());
}

TEST_F(MoverTest, ADoorSlidesItsDistanceOnceTheWayItIsSetAndStays) {
  struct Case {
    KX::MovingDoor::MoveDirection direction;
    bs::Vec3 step;  // one unit of its slide
  };
  for (Case c :
       {Case{KX::MovingDoor::MoveDirection::Up, {0, 1, 0}}, Case{KX::MovingDoor::MoveDirection::Left, {-1, 0, 0}},
        Case{KX::MovingDoor::MoveDirection::Right, {1, 0, 0}}}) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    auto& door = Mover<KX::MovingDoor>({1, 1});
    door.moveDirection = c.direction;
    door.gameObject().SetActive(true);
    Frame();
    door.OnMove();
    // The door covers one unit a second over five units, so it is still sliding at 4.9 s and has
    // finished at 5.1 s.
    Seconds(4.9);
    EXPECT_TRUE(door.moving());
    const bs::Vec3 partWay = door.transform().position();
    EXPECT_NEAR(partWay.x, 1 + 4.9f * c.step.x, 0.05f);
    EXPECT_NEAR(partWay.y, 1 + 4.9f * c.step.y, 0.05f);
    Seconds(0.2);
    EXPECT_FALSE(door.moving());
    const bs::Vec3 end = bs::Vec3{1, 1, 0} + c.step * 5;
    // Far tighter than the 0.05 allowed part way: the door has to land on its end point, not
    // merely stop near it.
    EXPECT_LT((door.transform().position() - end).Length(), 1e-5f);
    door.OnMove();
    Seconds(1.0);
    EXPECT_LT((door.transform().position() - end).Length(), 1e-5f) << "it slides once";
    scene.Destroy(door.gameObject());
    Frame();
  }
}

TEST_F(MoverTest, AButtonIsPushedOnceForGoodByABulletOrABoulder) {
  struct Case {
    const char* pusher;
    // Matters only for bullets. The boulder and hung object rows have it set, yet those pushers
    // stay.
    bool destroysBullet;  // the button's setting
    bool pusherEnds;      // the bullet is taken away
    bool letsBodiesBy;    // the collider became a trigger
  };
  // A bullet leaves the collider solid, while a boulder or a hung object turns it into a trigger.
  for (Case c : {Case{"Player Bullet", true, true, false}, Case{"Player Bullet", false, false, false},
                 Case{"Boulder", true, false, true}, Case{"Hung Object", true, false, true}}) {
    SCOPED_TRACE(std::string(c.pusher) + (c.destroysBullet ? "" : ", the button keeps no bullet"));
    auto& button = Mover<KX::PushingButton>({0, 0});
    button._destroybullet = c.destroysBullet;
    button.gameObject().AddComponent<bs::SpriteRenderer>();
    int pushes = 0;
    // The listener holds a reference to this case's counter, so the button is destroyed before the
    // counter goes out of scope.
    button.pushedEvent.AddListener([&] { ++pushes; });
    button.gameObject().SetActive(true);
    Frame();
    auto& pusher = Body("pusher", {0, 2}, c.pusher);
    button.OnCollisionEnter2D(ContactWith(pusher, {0, 0.5f}));
    // A second hit on a button already pushed. It must not raise the event again, nor take this
    // bullet away even where the setting would.
    auto& later = Body("later", {0, 3}, "Player Bullet");
    button.OnCollisionEnter2D(ContactWith(later, {0, 0.5f}));
    EXPECT_EQ(pushes, 1);
    EXPECT_TRUE(button.buttonPushed());
    // A bullet is taken away by switching it off, not by destroying it, so the reference can still
    // be read here.
    EXPECT_EQ(!pusher.activeSelf(), c.pusherEnds);
    EXPECT_TRUE(later.activeSelf()) << "a later bullet bounces off with no effect";
    EXPECT_EQ(button.GetComponent<bs::BoxCollider2D>()->isTrigger(), c.letsBodiesBy);
    scene.Destroy(button.gameObject());
    Frame();
  }
}

}  // namespace
