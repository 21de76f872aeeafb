// The scene's contact effect and the camera shake.
#include <gmock/gmock.h>

#include <optional>

#include "platform/core/ObjectTemplate.h"
#include "platform/prefs/PlainPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Lifetime.h"
#include "player/PlayerBase.h"
#include "player/PlayerBullet.h"
#include "props/Boulder.h"
#include "props/CameraShake.h"
#include "props/PropFixture.h"
#include "props/TNTBarrel.h"
#include "props/VFXSFXManager.h"
#include "round/ObjectPooling.h"

namespace {

using test::PropFixture;

// Checks pooled contact effects and camera shake by building small scenes on PropFixture and
// stepping them by frames or seconds. EffectsTest wires a spark template into an ObjectPooling and
// a VFXSFXManager, then counts the sparks left after PlayEffect. ShakeTest raises the static
// events of Boulder, TNTBarrel and PlayerBullet and watches a CameraShake answer them. A further
// test adds a Camera beside the shake, to tell what is drawn from what a touch maps to. Each setup
// runs a Frame before anything is triggered.
struct EffectsTest : PropFixture {
  bs::CodeTemplate spark{"Spark", [](bs::Scene& s, bs::Transform* parent) -> bs::GameObject& {
                           auto& o = s.CreateObject("Spark", parent);
                           o.AddComponent<bs::Lifetime>().seconds = 0.3f;  // goes back to its pool
                           // A copy starts switched off, so it does not count as an active spark
                           // until something takes it into use.
                           o.SetActive(false);
                           return o;
                         }};
  // Counts by name and skips objects already destroyed. With activeOnly false, sparks resting in
  // the pool are counted too.
  int Sparks(bool activeOnly = true) const {
    int n = 0;
    for (const auto& o : scene.objects())
      n += o->name() == "Spark" && !o->isDestroyed() && (!activeOnly || o->activeSelf());
    return n;
  }
  KX::VFXSFXManager& Manager(int pooled, bool grows) {
    auto& pooling = Object("pool", {0, 0});
    // Switched off while its list is filled, so the pool first becomes active with poolItems
    // complete. The manager below gets its pool and effect the same way.
    pooling.SetActive(false);
    auto& pool = pooling.AddComponent<KX::ObjectPooling>();
    pool.poolItems.push_back({&spark, pooled, grows});
    pooling.SetActive(true);
    auto& o = Object("effects", {0, 0});
    o.SetActive(false);
    auto& manager = o.AddComponent<KX::VFXSFXManager>();
    manager.Constructor(&pool);
    manager.effect.VFX = &spark;
    manager.effect.SFX = clipA;
    manager.effect.localPosOffset = {0, 0.5f, 0};
    o.SetActive(true);
    Frame();  // the pool fills
    return manager;
  }
};

TEST_F(EffectsTest, EachContactTakesItsOwnPooledEffectAtItsPointAndASound) {
  // Two contacts meet a pool of exactly two that may not grow, so the final count of 2 shows that
  // no extra spark was made.
  auto& manager = Manager(2, false);
  EXPECT_EQ(manager.GetComponent<bs::AudioSource>()->volume, KX::VFXSFXManager::kAddedPlayerVolume);
  manager.PlayEffect({1, 1, 0});
  manager.PlayEffect({-2, 0, 0});
  std::vector<bs::Vec3> at;
  for (const auto& o : scene.objects())
    if (o->name() == "Spark" && o->activeSelf()) at.push_back(o->transform().position());
  // Each point is the contact plus the half unit offset, 1 + 0.5 = 1.5 and 0 + 0.5 = 0.5. The
  // order in which the sparks are found does not matter.
  EXPECT_THAT(at, testing::UnorderedElementsAre(bs::Vec3{1, 1.5f, 0}, bs::Vec3{-2, 0.5f, 0}));
  EXPECT_EQ(Played("a"), 2);
  // Longer than the spark's lifetime of 0.3 s.
  Seconds(0.5);
  EXPECT_EQ(Sparks(), 0) << "back in the pool once played";
  EXPECT_EQ(Sparks(false), 2);
}

TEST_F(EffectsTest, AnEffectThePoolCannotGiveIsMadeAndGoesOnceItHasPlayed) {
  auto& manager = Manager(1, false);
  // One contact gets the pooled spark and the other 49 need sparks made on the spot, which must be
  // gone afterwards while the pooled one stays.
  for (int i = 0; i < 50; ++i) manager.PlayEffect({0, 0, 0});
  EXPECT_EQ(Sparks(), 50);
  Seconds(0.5);
  EXPECT_EQ(Sparks(false), 1) << "only the pooled one is left";
}

struct ShakeTest : PropFixture {
  KX::CameraShake* shake = nullptr;
  ShakeTest() {
    // Away from the origin, so a shake that ended at zero instead of at its resting place would be
    // noticed.
    auto& camera = Object("camera", {1, 2});
    shake = &camera.AddComponent<KX::CameraShake>();
    Frame();
  }
};

TEST_F(ShakeTest, TwoGroundContactsCloseTogetherShakeOnceOnAndVibrateTwiceUnlessSwitchedOff) {
  struct Case {
    // Empty means that nothing is stored, which must act like 0. A stored 1 stops the vibration
    // but not the shake.
    std::optional<int> stored;  // "Shake"
    int vibrations;
  };
  // The empty case has to come first, because the later ones store a value and nothing here
  // removes it.
  for (Case c : {Case{std::nullopt, 2}, Case{0, 2}, Case{1, 0}}) {
    SCOPED_TRACE(c.stored.value_or(-1));
    bs::Device::Reset();
    bs::Device::SetHeadless(true);
    if (c.stored) bs::PlainPrefs::SetInt("Shake", *c.stored);
    KX::Boulder::onBoulderCollision.Raise();
    Seconds(0.3);
    EXPECT_TRUE(shake->shaking());
    KX::Boulder::onBoulderCollision.Raise();
    // Now 0.75 s after the first contact but only 0.45 s after the second, so the shake is still
    // on only if the second restarted it. The next 0.1 s brings that to 0.55 s, past the half
    // second.
    Seconds(0.45);
    EXPECT_TRUE(shake->shaking()) << "the second contact restarted the full half second";
    EXPECT_NE(shake->transform().localPosition(), (bs::Vec3{1, 2, 0}));
    Seconds(0.1);
    EXPECT_FALSE(shake->shaking());
    EXPECT_EQ(shake->transform().localPosition(), (bs::Vec3{1, 2, 0}));
    EXPECT_EQ(bs::Device::vibrationCount(), c.vibrations);
  }
}

// Only the picture shakes: a touch made during a shake points at the world
// point it did before, so a shot aimed then flies along the line drawn.
TEST_F(PropFixture, AShakingCameraMovesThePictureNotWhatATouchPointsAt) {
  auto& object = Object("camera", {1, 2});
  auto& camera = object.AddComponent<bs::Camera>();
  auto& shake = object.AddComponent<KX::CameraShake>();
  Frame();
  const bs::Vec3 touch{100, 300, 10};
  const bs::Vec3 before = camera.ScreenToWorldPoint(touch);
  // Kept from before the shake as the reference for both the movement and the return.
  const bs::Affine2 drawnBefore = camera.WorldToDrawable();
  shake.TriggerShake();
  Seconds(0.2);
  ASSERT_TRUE(shake.shaking());
  EXPECT_TRUE(camera.WorldToDrawable().tx != drawnBefore.tx || camera.WorldToDrawable().ty != drawnBefore.ty)
      << "the picture moves";
  EXPECT_EQ(camera.ScreenToWorldPoint(touch), before);
  // With a Camera on the object the transform stays put and only the drawing matrix moves. In
  // ShakeTest, which has no Camera, the transform itself is displaced.
  EXPECT_EQ(object.transform().localPosition(), (bs::Vec3{1, 2, 0}));
  Seconds(0.5);
  EXPECT_FALSE(shake.shaking());
  EXPECT_EQ(camera.WorldToDrawable().tx, drawnBefore.tx) << "and comes back";
  EXPECT_EQ(camera.WorldToDrawable().ty, drawnBefore.ty);
}

// A TNT blast shakes harder the nearer it is to the player, never below a
// quarter of the full jitter; a double kill shakes lightly; each buzzes.
TEST_F(ShakeTest, ABlastShakesByItsDistanceFromThePlayerAndADoubleKillShakesToo) {
  bs::Device::Reset();
  bs::Device::SetHeadless(true);
  auto& hero = Object("player", {1, -8});
  hero.AddComponent<KX::PlayerBase>();
  struct Case {
    bs::Vec3 blastAt;
    float strength;
  };
  // The blasts are 0, 6 and 28 units from the player, and the last is far enough to rest on the
  // lower limit.
  for (Case c : {Case{{1, -8, 0}, 1.0f}, Case{{1, -2, 0}, 0.5f}, Case{{1, 20, 0}, KX::CameraShake::kWeakest}}) {
    SCOPED_TRACE(c.blastAt.y);
    KX::TNTBarrel::onTNTExploded.Raise(c.blastAt);
    EXPECT_TRUE(shake->shaking());
    EXPECT_FLOAT_EQ(shake->strength(), c.strength);
    Seconds(0.6);
    EXPECT_FALSE(shake->shaking());
  }
  KX::PlayerBullet::onDoubleKill.Raise();
  EXPECT_FLOAT_EQ(shake->strength(), KX::CameraShake::kDoubleKill);
  // Three blasts and one double kill, counted since the single reset at the top.
  EXPECT_EQ(bs::Device::vibrationCount(), 4);
}

}  // namespace
