// The TNT barrel: what sets it off, and the blast's order of pushes and kills.
#include <gmock/gmock.h>

#include "enemies/EnemyBase.h"
#include "props/AmbientSFX.h"
#include "props/BarrelSFX.h"
#include "props/CameraShake.h"
#include "props/PropFixture.h"
#include "props/TNTBarrel.h"

namespace {

using test::PropFixture;

// Checks what sets off a TNT barrel and what its blast does to the bodies around it. Tnt builds an
// active barrel with a static body and its sound parts, and a test then calls OnExplode or hands
// the barrel a contact. The pushes are read from the bodies' velocities right after the call, with
// no physics step between. An exploded barrel is recognised by its object being switched off.
struct TntTest : PropFixture {
  KX::TNTBarrel& Tnt(bs::Vec2 at, const std::string& tag = "TNT") {
    auto& o = Object("tnt", at, tag);
    o.SetActive(false);
    o.AddComponent<bs::Rigidbody2D>().SetBodyType(bs::RigidbodyType2D::Static);
    o.AddComponent<bs::CircleCollider2D>().SetRadius(0.4f);
    o.AddComponent<bs::AudioSource>();
    o.AddComponent<KX::BarrelSFX>();
    auto& tnt = o.AddComponent<KX::TNTBarrel>();
    tnt._explosion = clipA;
    o.SetActive(true);
    return tnt;
  }
  // The object must have a Rigidbody2D, as the pointer is used unchecked.
  static bs::Vec2 Velocity(const bs::GameObject& o) { return o.GetComponent<bs::Rigidbody2D>()->velocity(); }
};

TEST_F(TntTest, TheBlastPushesInColliderOrderAndRaisesItsForceAtTheFirstHungObject) {
  auto& tnt = Tnt({0, 0});
  auto& centre = Object("centre", {0, 0});  // a static prop right at the barrel's centre
  centre.AddComponent<bs::Rigidbody2D>().SetBodyType(bs::RigidbodyType2D::Static);
  centre.AddComponent<bs::CircleCollider2D>().SetRadius(0.1f);
  // The order in which these bodies are made matters to the expected speeds: the enemy is reached
  // before the hung object raises the force, and the second barrel after it.
  auto& enemy = Body("enemy", {1, 0}, "Muzzi Yellow");
  auto& dying = enemy.AddComponent<KX::EnemyBase>();
  auto& hung = Body("hung", {0, 1.5f}, "Hung Object");
  auto& second = Tnt({2, 0});
  second.GetComponent<bs::Rigidbody2D>()->SetBodyType(bs::RigidbodyType2D::Dynamic);
  auto& player = Body("player", {-1, 0}, "Player");
  // Kinematic, so that a blast which freed it like the static prop would show up as a changed body
  // type.
  player.GetComponent<bs::Rigidbody2D>()->SetBodyType(bs::RigidbodyType2D::Kinematic);
  auto& far = Body("far", {5, 0});
  Steps(1);

  std::vector<std::string> heard;
  auto id = KX::TNTBarrel::onTNTExploded.Subscribe(std::function<void(bs::Vec3)>(
      [&](bs::Vec3) { heard.push_back(Velocity(enemy).x == 0 ? "before the pushes" : "after a push"); }));
  tnt.OnExplode();
  // The event is static and the handler refers to locals of this test, so it must be removed
  // before they go out of scope.
  KX::TNTBarrel::onTNTExploded.Unsubscribe(id);

  EXPECT_THAT(heard, testing::ElementsAre("before the pushes"));
  EXPECT_FALSE(tnt.gameObject().activeSelf());
  // The explosion is heard even though the barrel itself has just been switched off.
  EXPECT_EQ(Played("a"), 1);
  // Two impulses of 10 on 1 kg, then death.
  EXPECT_NEAR(Velocity(enemy).x, 20, 0.01f);
  EXPECT_TRUE(dying._characterIsDead);
  // One impulse at 10, a second at 1000; everything after it gets 1000.
  EXPECT_NEAR(Velocity(hung).y, 1010, 0.1f);
  EXPECT_NEAR(Velocity(second.gameObject()).x, 1000, 0.1f);
  EXPECT_TRUE(second.gameObject().activeSelf()) << "a thrown barrel does not explode from the blast";
  // The raised force stays in the barrel's own field, which is why it also applies to the bodies
  // reached later.
  EXPECT_EQ(tnt._explosionForce, KX::TNTBarrel::kHungObjectForce);
  // Freed but not pushed: the body at the centre.
  EXPECT_EQ(centre.GetComponent<bs::Rigidbody2D>()->bodyType(), bs::RigidbodyType2D::Dynamic);
  // Its offset from the barrel is zero, which gives no direction to push along.
  EXPECT_EQ(Velocity(centre), (bs::Vec2{0, 0}));
  // Never thrown: the player.
  EXPECT_EQ(player.GetComponent<bs::Rigidbody2D>()->bodyType(), bs::RigidbodyType2D::Kinematic);
  EXPECT_EQ(Velocity(player), (bs::Vec2{0, 0}));
  EXPECT_EQ(Velocity(far), (bs::Vec2{0, 0}));
}

TEST_F(TntTest, WhatSetsOffABarrelStandingOrHanging) {
  struct Case {
    const char* barrelTag;
    const char* otherTag;
    bool explodes;
  };
  // Bullets, boulders and hung objects set off a standing barrel. Sticky and bouncy surfaces do so
  // only for a hanging one, and another barrel does not set off a standing one.
  for (Case c : {Case{"TNT", "Player Bullet", true}, Case{"TNT", "Boulder", true}, Case{"TNT", "Hung Object", true},
                 Case{"TNT", "Sticky", false}, Case{"TNT", "Bouncy", false}, Case{"Hung Barrel", "Sticky", true},
                 Case{"Hung Barrel", "Bouncy", true}, Case{"TNT", "Barrel", false}}) {
    SCOPED_TRACE(testing::Message() << c.barrelTag << " touched by " << c.otherTag);
    auto& tnt = Tnt({0, 0}, c.barrelTag);
    auto& other = Body("other", {0, 3}, c.otherTag);
    Steps(1);
    // The other body is really three units away, so the outcome rests on the tags and not on a
    // physical touch.
    tnt.OnCollisionEnter2D(ContactWith(other, {0, 0.4f}));
    EXPECT_EQ(!tnt.gameObject().activeSelf(), c.explodes);
    if (std::string(c.otherTag) == "Player Bullet") {
      EXPECT_FALSE(other.activeSelf()) << "the bullet ends there";
    }
    scene.Destroy(tnt.gameObject());
    scene.Destroy(other);
    Steps(1);
  }
}

TEST_F(TntTest, TheAmbientPlayerSoundsEveryBlastAndTheCameraShakesForEach) {
  auto& ambient = Object("ambient", {0, 0});
  ambient.AddComponent<bs::AudioSource>();
  ambient.AddComponent<KX::AmbientSFX>()._explosionClip = clipB;
  auto& camera = Object("camera", {0, 0});
  auto& shake = camera.AddComponent<KX::CameraShake>();
  // Lets the ambient player and the shake start before the first blast, so that neither misses it.
  Frame();
  Tnt({0, 0}).OnExplode();
  // Built only after the first blast is over, so the two explosions cannot affect each other.
  Tnt({4, 0}).OnExplode();
  Frame();
  EXPECT_EQ(Played("b"), 2);
  EXPECT_EQ(Played("a"), 2) << "each barrel's own sound as well";
  EXPECT_TRUE(shake.shaking());
  EXPECT_EQ(bs::Device::vibrationCount(), 2);
}

}  // namespace
