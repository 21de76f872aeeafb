/*
 * Flies one enemy bullet taken from the level's pool and checks its speed, its lifetime, its reuse
 * and what it ends on. SetUp has to run a frame before it asks for the bullet, since the pool
 * fills in that frame. The tests then launch the bullet and step the physics in 20 ms frames.
 */
#include <gmock/gmock.h>

#include "EnemyFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"

namespace enemies_test {
namespace {

// Counts the solid contacts that begin on its object.
struct ContactCount : bs::Component {
  int entered = 0;
  void OnCollisionEnter2D(const bs::Collision2D&) override { ++entered; }
};

struct BulletScene : EnemyScene {
  KX::EnemyBullet* bullet = nullptr;

  void SetUp() override {
    Begin();  // fills the pool
    bullet = pool->ActivatePooledObjectByTag("Enemy Bullet")->GetComponent<KX::EnemyBullet>();
  }
  bs::GameObject& object() const { return bullet->gameObject(); }
  // The first test reads the velocity right after this, with no frame between, so the setters must
  // already have applied it.
  void Launch(bs::Vec2 from, bs::Vec2 direction, float speed = 4) {
    object().transform().SetPosition(from);
    bullet->SetBulletSpeed(speed);
    bullet->SetDirection(direction);
  }
};

TEST_F(BulletScene, FliesAtItsSpeedWhateverItsMassAndGoesAfterItsLifetime) {
  Launch({0, 0}, {0, 1}, 4);
  EXPECT_EQ(object().GetComponent<bs::Rigidbody2D>()->velocity(), (bs::Vec2{0, 4}));
  Run(4.9);
  EXPECT_TRUE(object().activeSelf());
  // 19.6 units, give or take little more than one step of 0.08.
  EXPECT_NEAR(object().transform().position().y, 4 * 4.9, 0.1);
  Run(0.2);
  EXPECT_FALSE(object().activeSelf());
}

TEST_F(BulletScene, AReusedBulletKeepsNoTimerOfItsLastFlight) {
  Launch({0, 0}, {1, 0});
  Run(3);
  object().SetActive(false);  // ended early, as by the player contact
  ASSERT_EQ(pool->ActivatePooledObjectByTag("Enemy Bullet"), &object());
  Launch({0, 0}, {1, 0});
  // 5.5 s after the first launch but only 2.5 s into the second; the next wait brings the second
  // to 5.1 s.
  Run(2.5);  // past the first flight's end
  EXPECT_TRUE(object().activeSelf());
  Run(2.6);
  EXPECT_FALSE(object().activeSelf());
}

TEST_F(BulletScene, EndsOnThePlayerAndIsLeftToThePhysicsOtherwise) {
  struct Row {
    const char* tag;
    bool ends;
  };
  for (const Row& row : {Row{"Player", true}, Row{"Untagged", false}, Row{"Muzzi Yellow", false}}) {
    SCOPED_TRACE(row.tag);
    auto& block = scene.CreateObject(std::string(row.tag) + " block");
    block.SetTag(row.tag);
    block.transform().SetPosition({2, 0});
    block.AddComponent<bs::BoxCollider2D>().SetSize({0.5f, 2});
    auto& contacts = block.AddComponent<ContactCount>();
    if (!object().activeSelf()) pool->ActivatePooledObjectByTag("Enemy Bullet");
    Launch({0, 0}, {1, 0}, 10);

    // The block's near face is at 1.75 and the bullet's radius is 0.1, so they meet after 1.65
    // units.
    Steps(20);                       // 0.4 s: it reaches the block after about 0.17 s
    EXPECT_EQ(contacts.entered, 1);  // the block learns of the touch either way
    EXPECT_EQ(object().activeSelf(), !row.ends);
    scene.Destroy(block);
    object().SetActive(false);
    // Lets the destroyed block go before the next one is built in the same place.
    Steps(1);
  }
}

}  // namespace
}  // namespace enemies_test
