// The slingshot character: what a shot costs and shows, hurt and death, and
// its sounds.
#include <gtest/gtest.h>

#include <limits>

#include "GameComponents.h"
#include "PlayerLevel.h"
#include "frontend/MenuManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/PlayerSfx.h"
#include "round/GameManager.h"
#include "round/UIManager.h"

namespace {

using bs::Vec2;

// Shots, their cost, the player's death and its sounds are checked here on a whole level with real
// physics. The fixture opens nothing itself: each test first sets what it needs, such as the pool
// size that Open reads, and then opens the level.
struct ShooterTest : ::testing::Test, test::PlayerLevel {
  std::string label() { return hud()._bulletTxt->text; }
};

TEST_F(ShooterTest, EachShotCostsOneBulletOfTheRoundAndTheLabelKeepsItsForm) {
  pooledBullets = 1;
  Open();
  StartPlay();
  ASSERT_EQ(label(), "X 10");
  test::ShotEvents events;
  Tap({1, 0});
  EXPECT_EQ(gameManager().CurrentLevelBullets(), 9);
  EXPECT_EQ(hud().bulletUICounter(), 9);
  EXPECT_EQ(label(), "X 9");
  EXPECT_EQ(Played(launchClip), 1);

  // The only bullet is still in flight: the shot finds none and still costs one.
  bs::LogCapture log;
  // Tap runs only two frames, so the pool's single bullet is still out. The count drops from 9 to
  // 8 while the shot event stays at 1.
  Fire({0, 1});
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "No available inactive object found for tag: Player Bullet"));
  EXPECT_EQ(events.shot, 1);
  EXPECT_EQ(gameManager().CurrentLevelBullets(), 8);
  EXPECT_EQ(hud().bulletUICounter(), 8) << "the HUD counts the round's bullets, not its own";
  EXPECT_EQ(label(), "X 8");

  // An empty round must stay at 0 rather than count down to -1.
  gameManager().SetCurrentLevelBullets(0);
  Fire({0, 1});
  EXPECT_EQ(gameManager().CurrentLevelBullets(), 0);
  EXPECT_EQ(label(), "X 0");
}

// A NaN impulse passes through everything and kills every enemy on the way.
TEST_F(ShooterTest, AnAimWithoutADirectionShootsNothing) {
  Open();
  StartPlay();
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // The muzzle is at the origin, so {0, 0} aims at the muzzle itself and has zero length. Unlike a
  // shot that finds no free bullet, these leave the count at 10.
  for (Vec2 target : {Vec2{inf, 0}, Vec2{0, -inf}, Vec2{nan, 1}, Vec2{0, 0}}) {
    bs::LogCapture log;
    Fire(target);
    EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "no shot: the aim has no direction")) << target.x;
    EXPECT_EQ(flyingBullet(), nullptr);
    EXPECT_EQ(gameManager().CurrentLevelBullets(), 10);
  }
  // Huge but finite, it is still a direction.
  Fire({3.4e38f, 0});
  // The square of 3.4e38 overflows a float, so a length taken naively would be infinite and the
  // direction lost. The full speed of 10 along x shows it was kept.
  ASSERT_NE(flyingBullet(), nullptr);
  EXPECT_EQ(body(*flyingBullet()).velocity(), (Vec2{10, 0}));
}

TEST_F(ShooterTest, AReusedBulletStartsItsFlightAtRestFromTheMuzzle) {
  pooledBullets = 1;
  Open();
  StartPlay();
  Block("Catcher", {3, 0}, {0.5f, 4}, "OutOfScreen");
  Fire({1, 0});
  bs::GameObject* bullet = flyingBullet();
  ASSERT_NE(bullet, nullptr);
  // The catcher's face is at x = 2.75, under 0.3 s away at speed 10, so the flight is over by now.
  Seconds(0.5);
  ASSERT_FALSE(bullet->activeSelf());

  Fire({0, 2});
  ASSERT_TRUE(bullet->activeSelf());
  // No frame has run since Fire, so the values are those of the launch itself. Speed left from the
  // first flight would show in x.
  EXPECT_EQ(body(*bullet).velocity(), (Vec2{0, 10}));
  EXPECT_EQ(bullet->transform().position().xy(), (Vec2{0, 0}));
  EXPECT_EQ(Played(launchClip), 2);
}

TEST_F(ShooterTest, AnEnemyBulletKillsThePlayerOnceAndLosesTheRoundAndOtherContactsDoNot) {
  Open();
  auto& gameOverPanel = scene().CreateObject("Game Over Panel");
  gameOverPanel.SetActive(false);
  hud()._gameOverPanel = &gameOverPanel;
  auto& ball = scene().CreateObject("Ball");
  auto& enemyBullet = scene().CreateObject("Enemy Bullet");
  enemyBullet.SetTag("Enemy Bullet");
  bs::Collision2D contact;

  contact.gameObject = &ball;
  controller().OnCollisionEnter2D(contact);
  EXPECT_FALSE(controller()._characterIsDead);
  EXPECT_FALSE(animator().IsTriggerSet("die"));

  contact.gameObject = &enemyBullet;
  controller().OnCollisionEnter2D(contact);
  EXPECT_TRUE(controller()._characterIsDead);
  EXPECT_TRUE(animator().IsTriggerSet("die"));
  // A set trigger would hide a second death, so it is cleared before the same contact is repeated.
  animator().ResetTrigger("die");
  controller().OnCollisionEnter2D(contact);
  EXPECT_FALSE(animator().IsTriggerSet("die"));

  // The round is lost: the knocked-out hero shoots no more, and the game-over
  // panel follows the death animation.
  KX::MenuManager::Instance()->GameStarted();
  Seconds(0.2);
  test::ShotEvents events;
  Tap({1, 1});
  EXPECT_EQ(events.shot, 0);
  EXPECT_TRUE(gameManager()._gameOver());
  // With the 0.2 s wait and the tap's two frames, this is about 1.33 s after the death. The panel
  // must appear between then and about 1.63 s.
  Seconds(1.1);
  EXPECT_FALSE(gameOverPanel.activeSelf());
  Seconds(0.3);
  EXPECT_TRUE(gameOverPanel.activeSelf());
}

TEST_F(ShooterTest, TheCharacterStartsInItsIdlePoseAndTheShootingAnimationPullsTheRope) {
  KX::RegisterGameComponents();
  Open();
  EXPECT_TRUE(animator().IsTriggerSet("SlingshotIde"));
  auto& sfx = *player().GetComponent<KX::PlayerSfx>();
  // Invoke returning true shows the method was found and run, so the silence for 1 comes from its
  // argument; only 0 plays the pull clip.
  EXPECT_TRUE(bs::Reflection::Invoke(sfx, "ShootAnimationEvent", 1));
  EXPECT_EQ(Played(pullClip), 0);
  EXPECT_TRUE(bs::Reflection::Invoke(sfx, "ShootAnimationEvent", 0));
  EXPECT_EQ(Played(pullClip), 1);
  sfx.PlayClip(hurtClip);
  EXPECT_EQ(Played(hurtClip), 1);
}

}  // namespace
