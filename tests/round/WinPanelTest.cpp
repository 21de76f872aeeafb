// The win panel as the player reads it: the count of misses, and a won round
// that stays won.
#include <gtest/gtest.h>

#include "player/PlayerBase.h"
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

// The frog's last bullet may still be in the air when the last enemy falls:
// its hit on the hero after the win loses nothing.
TEST_F(WinPanelTest, AHitOnTheHeroAfterTheWinLeavesTheRoundWon) {
  Open("Level 1");
  Find<KX::LevelManager>().LevelComplete();
  KX::PlayerBase::onPlayerKilled.Raise();
  Seconds(2);  // past the death animation's wait
  EXPECT_TRUE(Hud()._winPanel->activeSelf());
  EXPECT_FALSE(Hud()._gameOverPanel->activeSelf());
}

}  // namespace
