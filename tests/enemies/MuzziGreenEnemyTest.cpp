#include <gmock/gmock.h>

#include <cmath>

#include "EnemyFixture.h"
#include "platform/core/Log.h"

namespace enemies_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A shooting enemy with a shoot point beside it and, unless told otherwise,
// a target up and to the left (so the line to it is not along an axis).
struct ShooterScene : EnemyScene {
  EnemyParts<KX::MuzziGreenEnemy> shooter;
  bs::GameObject* muzzle = nullptr;
  bs::GameObject* target = nullptr;

  void Build(bool withTarget = true) {
    shooter = AddEnemy<KX::MuzziGreenEnemy>("Green", {1, 1});
    muzzle = &scene.CreateObject("Shoot Point", &shooter.object->transform());
    muzzle->transform().SetLocalPosition({0.5f, 0.5f, 0});
    target = &scene.CreateObject("Player");
    target->SetTag("Player");
    target->transform().SetPosition({-4, 6, 0});
    shooter.enemy->shootPoint = muzzle;
    if (withTarget) shooter.enemy->_target = target;
    Begin();
  }

  // Degrees from the line to the target to the bullet's flight, counterclockwise positive.
  float Deviation(bs::Vec2 velocity) const {
    bs::Vec3 d = target->transform().position() - muzzle->transform().position();
    float cross = d.x * velocity.y - d.y * velocity.x;
    float dot = d.x * velocity.x + d.y * velocity.y;
    return std::atan2(cross, dot) * 57.29578f;
  }
  // The enemy bullet out of the pool, or null.
  bs::GameObject* FlyingBullet() const {
    for (auto& [tmpl, list] : pool->pools)
      for (auto& ref : list)
        if (ref && ref->CompareTag("Enemy Bullet") && ref->activeSelf()) return ref.get();
    return nullptr;
  }
  // Fires once and returns the bullet, left flying.
  bs::GameObject* Shoot() {
    shooter.enemy->ShootAtPlayer();
    return FlyingBullet();
  }
};

TEST_F(ShooterScene, ShotsLeaveWithinTheToleranceWindowAndNeverStraight) {
  struct Row {
    float tolerance;
    float cwMin, cwMax;    // clockwise window, degrees (empty when min > max)
    float ccwMin, ccwMax;  // counterclockwise window
  };
  const Row rows[] = {{5, 10, 20, 10, 20}, {0, 5, 15, 1, 0}, {2, 7, 17, 7, 17}};
  Build();
  for (const Row& row : rows) {
    SCOPED_TRACE("tolerance " + std::to_string(row.tolerance));
    shooter.enemy->SetShotTolerance(row.tolerance);
    bs::Random::InitState(42);
    float cwLow = 90, cwHigh = 0, ccwLow = 90, ccwHigh = 0;
    int cw = 0, ccw = 0;
    for (int i = 0; i < 400; ++i) {
      bs::GameObject* bullet = Shoot();
      ASSERT_TRUE(bullet);
      EXPECT_EQ(bullet->transform().position(), muzzle->transform().position());
      bs::Vec2 v = bullet->GetComponent<bs::Rigidbody2D>()->velocity();
      EXPECT_NEAR(v.Length(), 20, 1e-3);
      float a = Deviation(v);
      if (a < 0) {
        ++cw;
        cwLow = std::min(cwLow, -a);
        cwHigh = std::max(cwHigh, -a);
      } else {
        ++ccw;
        ccwLow = std::min(ccwLow, a);
        ccwHigh = std::max(ccwHigh, a);
      }
      bullet->SetActive(false);  // back to the pool
    }
    EXPECT_GE(cwLow, row.cwMin - 1e-3f);
    EXPECT_LE(cwHigh, row.cwMax + 1e-3f);
    EXPECT_LT(cwLow, row.cwMin + 0.5f);  // the whole window is used
    EXPECT_GT(cwHigh, row.cwMax - 0.5f);
    if (row.ccwMin > row.ccwMax) {
      EXPECT_EQ(ccw, 0);
    } else {
      EXPECT_GT(ccw, 150);  // either side about as often
      EXPECT_GT(cw, 150);
      EXPECT_GE(ccwLow, row.ccwMin - 1e-3f);
      EXPECT_LE(ccwHigh, row.ccwMax + 1e-3f);
      EXPECT_LT(ccwLow, row.ccwMin + 0.5f);
      EXPECT_GT(ccwHigh, row.ccwMax - 0.5f);
    }
  }
}

TEST_F(ShooterScene, AttacksEveryFiveSecondsFromItsFirstFrame) {
  Build();
  Run(4.9);
  EXPECT_THAT(TakeTriggers(*shooter.animator), IsEmpty());
  Run(0.2);
  EXPECT_THAT(TakeTriggers(*shooter.animator), ElementsAre("EnemyAttack"));
  Run(4.8);
  EXPECT_THAT(TakeTriggers(*shooter.animator), IsEmpty());
  Run(0.3);
  EXPECT_THAT(TakeTriggers(*shooter.animator), ElementsAre("EnemyAttack"));
}

TEST_F(ShooterScene, WithoutATargetItNeverAttacks) {
  Build(false);
  Run(12);
  EXPECT_THAT(TakeTriggers(*shooter.animator), IsEmpty());
  EXPECT_EQ(shooter.enemy->timeSinceLastShot, 0);
}

TEST_F(ShooterScene, ItsAttackAnimationFiresTheShot) {
  auto controller = std::make_shared<bs::AnimatorController>();
  bs::AnimatorState idle, attack;
  idle.name = "Idle";
  attack.name = "Attack";
  attack.clip.length = 0.5f;
  attack.clip.loop = false;
  attack.clip.events.push_back({0.2f, "ShootAtPlayer", {}});
  controller->states = {idle, attack};
  controller->transitions = {{"Idle", "Attack", "EnemyAttack"}, {"Attack", "Idle", ""}};
  Build();
  shooter.animator->controller = controller;
  shooter.object->SetActive(false);  // enters its default state when enabled again
  shooter.object->SetActive(true);

  Run(5.1);
  EXPECT_EQ(shooter.animator->currentStateName(), "Attack");
  EXPECT_EQ(FlyingBullet(), nullptr);  // the shot comes 0.2 s into the animation
  Run(0.2);
  bs::GameObject* bullet = FlyingBullet();
  ASSERT_TRUE(bullet);
  EXPECT_NEAR(bullet->GetComponent<bs::Rigidbody2D>()->velocity().Length(), 20, 1e-3);
}

TEST_F(ShooterScene, ItIsInjectedAsAnEnemyAndAsAShooter) {
  Build();
  ASSERT_TRUE(Shoot());  // its own pool
  shooter.enemy->Die();
  EXPECT_EQ(coins->_currentLevelCoin, 2);
  Run(1.6);
  EXPECT_TRUE(pool->pools.front().second.front()->activeSelf());  // the enemy's pool: a ghost
  EXPECT_EQ(roster->_currentLevelEnemyQuantity(), 0);
}

TEST_F(ShooterScene, AnEmptyPoolSkipsTheShot) {
  pool->poolItems = {{&ghostTemplate, 1, false}};
  Build();
  bs::LogCapture log;
  EXPECT_EQ(Shoot(), nullptr);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "No available inactive object found for tag: Enemy Bullet"));
}

}  // namespace
}  // namespace enemies_test
