// A level's own background picture over the level base's, on the small level
// scene of the round tests.
#include <gtest/gtest.h>

#include "frontend/BackgroundScaler.h"
#include "frontend/LevelBackdrop.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "round/RoundFixture.h"

namespace {

using test::RoundFixture;

// Opens two levels built from the same decorated scene, where the asset of one names a background
// and the asset of the other does not, and compares the sprite path left on the renderer after
// each load. Level 2, which uses assets[1], goes first, so a picture carried over from it would
// show up in Level 1.
TEST_F(RoundFixture, ALevelThatNamesABackgroundShowsItAndTheOthersKeepTheBasesOwn) {
  assets[1].miscSettings.background = bs::Sprite::Load("art/level/wall.svg");
  ASSERT_NE(assets[1].miscSettings.background, nullptr);
  const bs::Sprite* base = bs::Sprite::Load("art/level/background.svg");
  bs::SpriteRenderer* display = nullptr;
  // Runs again for each scene opened, so display points at the renderer of the level just loaded.
  decorate = [&](bs::Scene& s, KX::UIManager&) {
    auto& background = s.CreateObject("Background");
    display = &background.AddComponent<bs::SpriteRenderer>();
    display->sprite = base;
    background.AddComponent<KX::LevelBackdrop>();
    background.AddComponent<KX::BackgroundScaler>();
  };
  for (auto [scene, shown] : {std::pair{"Level 2", "art/level/wall.svg"}, {"Level 1", "art/level/background.svg"}}) {
    SCOPED_TRACE(scene);
    Open(scene);
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->sprite, nullptr);
    EXPECT_EQ(display->sprite->path(), shown);
  }
}

}  // namespace
