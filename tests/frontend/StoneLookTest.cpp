// The stone's look follows the shop rank of item 1.
#include <gmock/gmock.h>

#include "frontend/StoneLook.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/prefs/SecurePrefs.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "support/SavesFolder.h"

namespace {

TEST(StoneLookTest, RanksZeroAndOneShowThePlainStoneAndEachLaterRankTheNextLook) {
  // Each pair is a purchase count and the index expected among four looks: 4 gives 3, the last
  // one, 9 is held at 3, and -1 is held at 0.
  for (auto [count, index] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {9, 3}, {-1, 0}})
    EXPECT_EQ(KX::StoneLook::LookIndex(count, 4), index) << count;
  // With no looks at all there is no valid index, and -1 says so.
  EXPECT_EQ(KX::StoneLook::LookIndex(2, 0), -1);
}

TEST(StoneLookTest, EachShotOfThePooledStoneTakesTheLookOfTheRankThen) {
  test::SavesFolder saves("stone-look");
  bs::Paths::SetContentDir(BANKSHOT_CONTENT_DIR);
  bs::Engine engine;
  auto& stone = engine.scenes().active().CreateObject("Player Bullet");
  // Inactive while it is put together, so the first activation below already finds the looks and
  // the rank.
  stone.SetActive(false);
  auto& display = stone.AddComponent<bs::SpriteRenderer>();
  auto& trail = stone.AddComponent<bs::TrailRenderer>();
  auto& look = stone.AddComponent<KX::StoneLook>();
  const bs::Sprite* plain = bs::Sprite::Load("art/fx/stone.svg");
  const bs::Sprite* fire = bs::Sprite::Load("art/fx/stone_4.svg");
  // A sprite, then the trail's start and end colours, in rank order. The second look has no sprite
  // on purpose.
  look.looks = {{plain, {1, 1, 1, 1}, {1, 1, 1, 0}},
                {nullptr, {0, 0, 1, 1}, {0, 0, 1, 0}},
                {plain, {0, 1, 0, 1}, {0, 1, 0, 0}},
                {fire, {1, 0.5f, 0, 1}, {1, 0, 0, 0}}};
  display.sprite = plain;

  // Count 4 selects index 3, the look with the fire sprite.
  bs::SecurePrefs::SetInt("1_PurchaseCount", 4);
  stone.SetActive(true);
  EXPECT_EQ(display.sprite, fire);
  EXPECT_EQ(trail.startColor, (bs::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(trail.endColor, (bs::Color{1, 0, 0, 0}));

  stone.SetActive(false);  // back in the pool
  // Count 2 selects index 1, the blue look: only the trail should change, which shows that the
  // rank is read again on activation.
  bs::SecurePrefs::SetInt("1_PurchaseCount", 2);
  stone.SetActive(true);
  EXPECT_EQ(display.sprite, fire);  // a look without a sprite keeps the one drawn
  EXPECT_EQ(trail.startColor, (bs::Color{0, 0, 1, 1}));
  // The content folder is static, so it is cleared for the tests that follow.
  bs::Paths::SetContentDir({});
}

}  // namespace
