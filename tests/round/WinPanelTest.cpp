// The win panel's count of misses, as the player reads it.
#include <gtest/gtest.h>

#include "player/PlayerBullet.h"
#include "round/RoundFixture.h"

namespace {

using test::RoundFixture;

struct WinPanelTest : RoundFixture {};

TEST_F(WinPanelTest, TheMissesAreCountedInWordsThatAgreeWithTheirNumber) {
  struct Case {
    int misses;
    const char* shown;
  };
  for (const Case& c : {Case{0, "No misses!"}, Case{1, "1 miss"}, Case{2, "2 misses"}}) {
    SCOPED_TRACE(c.misses);
    Open("Level 2");
    for (int i = 0; i < c.misses; ++i) KX::PlayerBullet::onBulletMissed.Raise();
    Find<KX::LevelManager>().LevelComplete();
    EXPECT_EQ(Hud()._missesTxt->text, c.shown);
  }
}

}  // namespace
