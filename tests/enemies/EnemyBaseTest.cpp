#include <gmock/gmock.h>

#include "EnemyFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsMaterial2D.h"

namespace enemies_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts the overlaps that begin on its object.
struct TriggerCount : bs::Component {
  int entered = 0;
  void OnTriggerEnter2D(bs::Collider2D&) override { ++entered; }
};

TEST_F(EnemyScene, KillsOnlyByTheKillingTags) {
  struct Row {
    const char* tag;
    bool kills;
  };
  const Row rows[] = {
      {"Player Bullet", true}, {"Barrel", true},        {"Boulder", true}, {"Boxing Glove", true},
      {"Hung Object", true},   {"Hung Barrel", true},   {"TNT", false},    {"Enemy Bullet", false},
      {"Player", false},       {"Muzzi Yellow", false}, {"Bouncy", false}, {"Untagged", false},
  };
  std::vector<EnemyParts<KX::EnemyBase>> enemies;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    bs::Vec2 at{static_cast<float>(i) * 3, 0};
    enemies.push_back(AddEnemy("Enemy " + std::to_string(i), at));
    AddBall(rows[i].tag, at);
  }
  Begin();
  Steps(2);
  int killed = 0;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].tag);
    EXPECT_EQ(enemies[i].enemy->_characterIsDead, rows[i].kills);
    killed += rows[i].kills;
  }
  EXPECT_EQ(deaths, killed);
  EXPECT_EQ(coins->_currentLevelCoin, 2 * killed);
}

TEST_F(EnemyScene, DiesOnceHoweverOftenAndByHowManyItIsTouched) {
  auto e = AddEnemy("Enemy");
  auto& touches = e.object->AddComponent<TriggerCount>();
  // Two killers on it at once, and a bullet that passes through, bounces off a
  // wall and passes through again, all before the enemy is removed.
  AddBall("Boulder", {0, 0.6f});  // clear of the bullet's path
  AddBall("Hung Object", {0, -0.6f});
  AddBall("Player Bullet", {-2, 0}, {10, 0});
  auto& wall = scene.CreateObject("wall");
  wall.transform().SetPosition({3, 0});
  wall.AddComponent<bs::BoxCollider2D>().SetSize({0.5f, 4});
  wall.GetComponent<bs::BoxCollider2D>()->SetSharedMaterial(
      std::make_shared<bs::PhysicsMaterial2D>(bs::PhysicsMaterial2D{0, 1}));
  Begin();
  Steps(1);
  EXPECT_THAT(TakeTriggers(*e.animator), ElementsAre("die"));

  Steps(60);  // 1.2 s: the bullet has been through twice
  ASSERT_EQ(touches.entered, 4);
  e.enemy->Die();  // as a TNT blast would
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(coins->_currentLevelCoin, 2);
  EXPECT_THAT(TakeTriggers(*e.animator), IsEmpty());
  EXPECT_EQ(PlayedCount("hit"), 1);
}

TEST_F(EnemyScene, EveryEnabledEnemyPlaysItsDeathClipAtADeathBeforeTheHitSound) {
  auto dying = AddEnemy("Dying");
  AddEnemy("Second", {3, 0});
  AddEnemy("Third", {6, 0});
  auto away = AddEnemy("Switched off", {9, 0});
  away.object->SetActive(false);
  Begin();
  bool aliveWhenAnnounced = false;
  auto watch = KX::EnemyBase::enemyDead.Subscribe([&] { aliveWhenAnnounced = !dying.enemy->_characterIsDead; });

  dying.enemy->Die();
  KX::EnemyBase::enemyDead.Unsubscribe(watch);

  std::vector<std::string> clips;
  for (auto& s : Played()) clips.emplace_back(s.clip);
  EXPECT_THAT(clips, ElementsAre("death", "death", "death", "hit"));
  EXPECT_TRUE(aliveWhenAnnounced);
}

TEST_F(EnemyScene, GloatsAtThreeMissesAndLaughsAtTheFourth) {
  auto e = AddEnemy("Enemy");
  Begin();
  struct Row {
    const char* trigger;
    int laughs;  // laugh sounds so far
    int missedShots;
  };
  const Row rows[] = {{"EnemyVictory", 0, 1},
                      {"EnemyVictory", 0, 2},
                      {"EnemyVictory", 0, 3},
                      {"EnemyLaugh", 1, 0},
                      {"EnemyVictory", 1, 1}};
  int miss = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("miss " + std::to_string(++miss));
    KX::PlayerBullet::onBulletMissed.Raise();
    EXPECT_THAT(TakeTriggers(*e.animator), ElementsAre(row.trigger));
    EXPECT_EQ(PlayedCount("laugh"), row.laughs);
    EXPECT_EQ(e.enemy->missedShots, row.missedShots);
    EXPECT_TRUE(e.bubble->activeSelf());
    Run(1.5);  // past the laugh's length
  }
}

TEST_F(EnemyScene, EachMissHidesTheBubbleAtTheEndOfItsOwnWait) {
  auto e = AddEnemy("Enemy");
  e.enemy->_dialogeDisappearTime = 4.5f;  // each bubble stays 4 to 5 s
  Begin();
  KX::PlayerBullet::onBulletMissed.Raise();
  Run(2);
  KX::PlayerBullet::onBulletMissed.Raise();  // shows it again; its own wait ends at 6 to 7 s
  Run(1.9);
  EXPECT_TRUE(e.bubble->activeSelf());
  Run(1.2);  // 5.1 s: the first miss's wait is over and hides the second's bubble
  EXPECT_FALSE(e.bubble->activeSelf());
  const std::string frozen = e.label->text;
  Run(0.5);
  EXPECT_EQ(e.label->text, frozen);  // the second typing ended with it
}

TEST_F(EnemyScene, ADeadEnemyNoLongerGloatsButStillSetsItsLaugh) {
  auto dead = AddEnemy("Dead");
  auto alive = AddEnemy("Alive", {3, 0});
  Begin();
  dead.enemy->Die();
  TakeTriggers(*dead.animator);

  KX::PlayerBullet::onBulletMissed.Raise();
  EXPECT_THAT(TakeTriggers(*dead.animator), IsEmpty());
  EXPECT_FALSE(dead.bubble->activeSelf());
  EXPECT_EQ(dead.enemy->missedShots, 0);
  EXPECT_THAT(TakeTriggers(*alive.animator), ElementsAre("EnemyVictory"));

  Run(1.1);  // before the removal; past the laugh's length
  KX::PlayerBullet::onSelfShoot.Raise();
  EXPECT_THAT(TakeTriggers(*dead.animator), ElementsAre("EnemyLaugh"));
  EXPECT_THAT(TakeTriggers(*alive.animator), ElementsAre("EnemyLaugh"));
  EXPECT_EQ(PlayedCount("laugh"), 1);  // the living one's only
}

TEST_F(EnemyScene, ARemovedEnemyLeavesAGhostAndIsCountedOut) {
  auto e = AddEnemy("Enemy", {2, 3});
  AddEnemy("Other", {-3, 0});
  Begin();
  ASSERT_EQ(roster->_currentLevelEnemyQuantity(), 2);
  bs::GameObject* ghost = pool->pools.front().second.front().get();

  e.enemy->Die();
  const double diedAt = bs::Time::GameTime();
  TakeTriggers(*e.animator);
  while (e.object->activeSelf() && bs::Time::GameTime() < diedAt + 2) {
    EXPECT_FALSE(ghost->activeSelf());
    Steps(1);
  }
  EXPECT_NEAR(bs::Time::GameTime() - diedAt, 1.5, 0.021);
  EXPECT_FALSE(e.object->activeSelf());
  EXPECT_TRUE(ghost->activeSelf());
  EXPECT_EQ(ghost->transform().position(), (bs::Vec3{2, 3, 0}));
  EXPECT_EQ(roster->_currentLevelEnemyQuantity(), 2);
  Steps(1);
  EXPECT_EQ(roster->_currentLevelEnemyQuantity(), 1);  // a frame after the removal

  KX::PlayerBullet::onBulletMissed.Raise();  // no longer listening
  EXPECT_THAT(TakeTriggers(*e.animator), IsEmpty());
}

TEST_F(EnemyScene, WithoutAFreeGhostTheEnemyIsStillRemovedAndCountedOut) {
  auto first = AddEnemy("First");
  auto second = AddEnemy("Second", {3, 0});
  Begin();
  first.enemy->Die();
  second.enemy->Die();  // the pool has one ghost: the second goes without one
  bs::LogCapture log;
  Run(1.6);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Warning, "No available inactive object found for tag: Enemy Ghost"));
  EXPECT_FALSE(first.object->activeSelf());
  EXPECT_FALSE(second.object->activeSelf());
  EXPECT_EQ(roster->_currentLevelEnemyQuantity(), 0);
}

}  // namespace
}  // namespace enemies_test
