// The bullet's flight rules on real physics: what ends a flight, what counts
// as a miss, kills within one flight, and the contact effect.
#include <gtest/gtest.h>

#include "PlayerLevel.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/TrailRenderer.h"
#include "player/PlayerBullet.h"
#include "player/PlayerController.h"

namespace {

using bs::Vec2;

struct BulletTest : ::testing::Test, test::PlayerLevel {
  // The level is already open and in play when a test body starts. Tests that depend on other
  // level settings use a fixture without this step and call Open themselves.
  void SetUp() override {
    Open();
    StartPlay();
  }
};

// How a flight ends, with or without an enemy passed first.
struct MissCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  const char* tag;    // of the object at the end of the flight; null for none
  const char* layer;  // of that object; empty for the default
  bool enemyFirst;
  bool missed;
  // Counted over the whole flight; passing an enemy adds none.
  int effects;  // contact effects shown
  bool selfShoot = false;
  bool otherPartEnds = false;  // the object itself switches the bullet off
};

// Rows come in pairs, without and with an enemy passed first. The enemy turns a miss into none for
// OutOfScreen and for the ricochet limit, but not for a barrel or for a flight that runs out its 4
// s. TNT, the player and an end brought about by another object are not misses either way.
const MissCase kMissCases[] = {
    {"OutOfScreen", "OutOfScreen", "", false, true, 1},
    {"OutOfScreenAfterAnEnemy", "OutOfScreen", "", true, false, 1},
    {"Barrel", "Barrel", "", false, true, 1},
    {"BarrelAfterAnEnemy", "Barrel", "", true, true, 1},
    {"TNT", "TNT", "", false, false, 2},
    {"TNTAfterAnEnemy", "TNT", "", true, false, 2},
    {"PastTheRicochetLimit", "Untagged", "BouncyLayer", false, true, 1},
    {"PastTheRicochetLimitAfterAnEnemy", "Untagged", "BouncyLayer", true, false, 1},
    {"Player", "Player", "", false, false, 1, true},
    {"PlayerAfterAnEnemy", "Player", "", true, false, 1, true},
    {"StillFlyingAfter4s", nullptr, "", false, true, 0},
    {"StillFlyingAfter4sAfterAnEnemy", nullptr, "", true, true, 0},
    {"EndedByAnotherPart", "Untagged", "", false, false, 1, false, true},
    {"EndedByAnotherPartAfterAnEnemy", "Untagged", "", true, false, 1, false, true},
};

struct MissTableTest : ::testing::TestWithParam<MissCase>, test::PlayerLevel {};

TEST_P(MissTableTest, TheFlightEndsAndCountsAMissAsTabled) {
  const MissCase& c = GetParam();
  // Set before Open, because the level is handed to the LevelManager while the scene is built.
  level.playerSettings.ricochetQuantity = 0;  // the first bounce is past the limit
  Open();
  StartPlay();
  // The enemy is a trigger on the line of flight, so the bullet passes through it and still
  // reaches the end object at x = 3.
  if (c.enemyFirst) Enemy("Enemy", {1, 0});
  if (c.tag) {
    auto& end = Block("End", {3, 0}, {0.5f, 4}, c.tag, c.layer);
    if (c.otherPartEnds) {
      // The probe switches the bullet off during the contact itself, so the flight ends without
      // the bullet's own rules having chosen it.
      end.AddComponent<test::BulletProbe>().onContact = [](bs::GameObject& bullet) { bullet.SetActive(false); };
    }
  }
  test::ShotEvents events;
  Fire({1, 0});
  // Taken right after the shot: once the flight is over the bullet is inactive and flyingBullet()
  // would no longer find it.
  bs::GameObject* bullet = flyingBullet();
  ASSERT_NE(bullet, nullptr);
  // At speed 10 the end object is reached in under 0.3 s, so with one the flight is long over.
  // Without one the bullet must still be flying, just short of its 4 s.
  Seconds(3.9);
  EXPECT_EQ(bullet->activeSelf(), c.tag == nullptr);
  if (!c.tag) {
    EXPECT_EQ(events.missed, 0);
    // Now 4.1 s after the shot, past the time limit.
    Seconds(0.2);
    EXPECT_FALSE(bullet->activeSelf());
  }
  EXPECT_EQ(events.missed, c.missed ? 1 : 0);
  EXPECT_EQ(events.selfShoot, c.selfShoot ? 1 : 0);
  EXPECT_EQ(static_cast<int>(effects().played.size()), c.effects);
  for (const bs::Vec3& p : effects().played) {
    // The end object is centred on x = 3 and 0.5 wide, so its near face is at 3 - 0.25 = 2.75. For
    // a flight without effects the loop checks nothing.
    EXPECT_NEAR(p.x, 2.75f, 0.03f);  // on the face of the end object
    EXPECT_EQ(p.z, 0.0f);
  }
  if (c.effects == 2) {
    // The second effect of TNT appears at the same contact point as the first.
    EXPECT_EQ(effects().played[0], effects().played[1]);
  }
}

std::string MissCaseName(const ::testing::TestParamInfo<MissCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Flights, MissTableTest, ::testing::ValuesIn(kMissCases), MissCaseName);

// With a limit of q, q bounces are survived and bounce q + 1 ends the flight;
// the layer "BouncyLayer" makes a bounce surface.
struct RicochetTest : ::testing::TestWithParam<int>, test::PlayerLevel {};

TEST_P(RicochetTest, TheBounceAfterTheLimitEndsTheFlight) {
  const int limit = GetParam();
  level.playerSettings.ricochetQuantity = limit;
  level.playerSettings.bulletSpeed = 20;
  Open();
  StartPlay();
  auto& left = Block("Beam", {-0.75f, 0}, {0.5f, 4}, "Untagged", "BouncyLayer").AddComponent<test::BulletProbe>();
  auto& right = Block("Wall", {0.75f, 0}, {0.5f, 4}, "Untagged", "BouncyLayer").AddComponent<test::BulletProbe>();
  test::ShotEvents events;
  Fire({1, 0});
  bs::GameObject* bullet = flyingBullet();
  Seconds(3.5);  // well inside the 4 s
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_EQ(left.contacts + right.contacts, limit + 1);
  EXPECT_EQ(static_cast<int>(effects().played.size()), limit + 1);
  EXPECT_EQ(events.missed, 1);

  // The pool hands the same bullet out again: its count starts afresh.
  left.contacts = right.contacts = 0;
  Fire({1, 0});
  ASSERT_EQ(flyingBullet(), bullet) << "the test needs the bullet reused";
  Seconds(3.5);
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_EQ(left.contacts + right.contacts, limit + 1) << "the reused bullet kept its bounces";
}

// With 0 the very first bounce ends the flight; 30 shows that a long series is counted without a
// slip.
INSTANTIATE_TEST_SUITE_P(Limits, RicochetTest, ::testing::Values(30, 0));

// A level whose bullets may not bounce once: any surface that counts ends
// the flight at its first contact. Set before the level opens, which is
// when the bullet's level reads it.
struct NoRicochetTest : ::testing::Test, test::PlayerLevel {
  void SetUp() override {
    level.playerSettings.ricochetQuantity = 0;
    Open();
    StartPlay();
  }
};

// What an object is called is the designer's choice: a beam's name on
// another layer makes no bounce surface.
TEST_F(NoRicochetTest, ANameIsNoBounceSurface) {
  auto& left = Block("Wooden Beam (3)", {-0.75f, 0}, {0.5f, 4}).AddComponent<test::BulletProbe>();
  auto& right = Block("Wooden Beam", {0.75f, 0}, {0.5f, 4}).AddComponent<test::BulletProbe>();
  test::ShotEvents events;
  Fire({1, 0});
  bs::GameObject* bullet = flyingBullet();
  Seconds(2);
  EXPECT_GE(left.contacts + right.contacts, 8);
  EXPECT_TRUE(bullet->activeSelf()) << "a bounce was counted against the limit of 0";
  EXPECT_EQ(events.missed, 0);
}

TEST_F(NoRicochetTest, BordersWallsAreNeitherCountedNorShown) {
  auto& left = Block("Border L", {-0.75f, 0}, {0.5f, 4}, "Untagged", "Borders").AddComponent<test::BulletProbe>();
  auto& right = Block("Border R", {0.75f, 0}, {0.5f, 4}, "Untagged", "Borders").AddComponent<test::BulletProbe>();
  test::ShotEvents events;
  Fire({1, 0});
  bs::GameObject* bullet = flyingBullet();
  Seconds(2);
  EXPECT_GE(left.contacts + right.contacts, 8);
  EXPECT_TRUE(bullet->activeSelf());
  EXPECT_TRUE(effects().played.empty());
  EXPECT_EQ(events.missed, 0);
}

// Events expected from one flight through a row of this many enemies: the second enemy raises the
// double kill, and the third and later ones a multiple kill apiece.
struct KillCase {
  int enemies;
  int doubleKills, multipleKills;
};

TEST_F(BulletTest, OneFlightPassingSeveralEnemiesRaisesOneDoubleKillThenAMultipleKillForEachFurther) {
  for (KillCase c : {KillCase{1, 0, 0}, KillCase{2, 1, 0}, KillCase{3, 1, 1}, KillCase{4, 1, 2}}) {
    SCOPED_TRACE(c.enemies);
    std::vector<bs::GameObject*> row;
    // The enemies stand at x = 0.6, 1.0, 1.4 and 1.8, 0.2 wide, so they are met one after another
    // and all before the catcher's face at 2.75.
    for (int i = 0; i < c.enemies; ++i) row.push_back(&Enemy("Enemy " + std::to_string(i), {0.6f + 0.4f * i, 0}));
    auto& catcher = Block("Catcher", {3, 0}, {0.5f, 4}, "OutOfScreen");
    test::ShotEvents events;
    bs::LogCapture log;
    Fire({1, 0});
    Seconds(0.5);
    EXPECT_EQ(events.doubleKill, c.doubleKills);
    EXPECT_EQ(events.multipleKill, c.multipleKills);
    int lines = 0;
    // The log line belongs to the multiple kill alone; a double kill must not write it.
    for (const bs::LogEntry& e : log.entries())
      lines += e.level == bs::LogLevel::Log && e.text == "Multiple Kill, Excellent";
    EXPECT_EQ(lines, c.multipleKills);
    EXPECT_EQ(events.missed, 0);
    // The row and the catcher are cleared away, since enemies left standing would add kills to the
    // next case.
    for (bs::GameObject* e : row) scene().Destroy(*e);
    scene().Destroy(catcher);
    Frame();
  }
}

TEST_F(BulletTest, AnEnemyOverlappedTwiceCountsOncePerFlightAndAgainInTheNext) {
  auto& enemy = Enemy("Enemy", {1, 0}).AddComponent<test::BulletProbe>();
  Enemy("Other Enemy", {-1, 0});
  // Sends the bullet back through the first enemy, then past the other one to the catcher. The way
  // is about 6 units, 0.6 s at speed 10, so the flight is over within the 1.5 s below.
  Block("Wall", {2, 0}, {0.5f, 4});
  Block("Catcher", {-3, 0}, {0.5f, 4}, "OutOfScreen");
  for (int flight = 1; flight <= 2; ++flight) {
    SCOPED_TRACE(flight);
    test::ShotEvents events;
    // The probe lives through both flights, unlike the event counters, which start from zero with
    // each new ShotEvents.
    enemy.overlaps = 0;
    Fire({1, 0});
    Seconds(1.5);
    ASSERT_EQ(flyingBullet(), nullptr);
    EXPECT_EQ(enemy.overlaps, 2);  // out and back
    // The first enemy once and the other once: the second distinct one.
    EXPECT_EQ(events.doubleKill, 1);
    EXPECT_EQ(events.multipleKill, 0);
    EXPECT_EQ(events.missed, 0);
  }
}

TEST_F(BulletTest, TheBulletComingBackHurtsThePlayerOnceWithoutAMiss) {
  test::ShotEvents events;
  ASSERT_FALSE(animator().IsTriggerSet("PlayerHurt"));
  // The muzzle is at the origin and the player's body at (0, -3), so this shot goes straight down
  // into it. The box is one unit high, which puts the contact on its top face at y = -2.5.
  Fire({0, -3});
  bs::GameObject* bullet = flyingBullet();
  Seconds(0.5);
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_EQ(events.selfShoot, 1);
  EXPECT_EQ(events.missed, 0);
  EXPECT_TRUE(animator().IsTriggerSet("PlayerHurt"));
  EXPECT_EQ(Played(hurtClip), 1);
  ASSERT_EQ(effects().played.size(), 1u);
  EXPECT_NEAR(effects().played[0].y, -2.5f, 0.03f);
}

TEST_F(BulletTest, TheTrailIsOffUntilTheLaunchAndEachFlightRaisesOnBulletShotOnce) {
  test::ShotEvents events;
  bs::GameObject* bullet = bullets().front();
  bullet->SetActive(true);  // the pool's activation, without a launch
  EXPECT_EQ(events.shot, 1);
  EXPECT_FALSE(bullet->GetComponent<bs::TrailRenderer>()->enabled());
  // Launches the bullet directly, not through the controller, so that activation and launch can be
  // checked apart: the event came with the activation and must not come again here.
  bullet->GetComponent<KX::PlayerBullet>()->Shoot({0, 1, 0}, controller()._shootPosition.get(), 10);
  EXPECT_TRUE(bullet->GetComponent<bs::TrailRenderer>()->enabled());
  EXPECT_EQ(body(*bullet).velocity(), (Vec2{0, 10}));
  EXPECT_EQ(events.shot, 1);
}

}  // namespace
