// The hint after a lost round: the first shot of the level's stored solution
// drawn from the muzzle at the start of the next round, once.
#include <gtest/gtest.h>

#include <fstream>

#include "PlayerLevel.h"
#include "frontend/MenuManager.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"
#include "player/AimHint.h"
#include "player/AimingLineDots.h"
#include "round/GameManager.h"
#include "round/UIManager.h"

namespace {

using bs::TouchPhase;
using bs::Vec2;

// The record of lost rounds outlives a scene, which the retries below rely on, so it is cleared
// before and after each test to keep one test's loss out of the next.
struct AimHintTest : ::testing::Test, test::PlayerLevel {
  AimHintTest() { KX::AimHint::ForgetLosses(); }
  ~AimHintTest() override { KX::AimHint::ForgetLosses(); }

  // The hint as the level's content adds it, pointing at `target`.
  KX::AimHint& AddHint(std::optional<Vec2> target = Vec2{1, 1}, bool dotted = false) {
    auto& o = scene().CreateObject("Hint Line");
    if (dotted)
      o.AddComponent<KX::AimingLineDots>();
    else
      o.AddComponent<bs::LineRenderer>();
    auto& hint = o.AddComponent<KX::AimHint>();
    hint.Constructor(&gameManager(), scene().FindObjectOfType<KX::MenuManager>(true));
    hint.SetTarget(target);
    return hint;
  }
  // Meant for hints with a plain line, as AddHint itself gives a dotted one no LineRenderer.
  static bool Drawn(KX::AimHint& hint) { return hint.GetComponent<bs::LineRenderer>()->enabled(); }
  // Runs the game-over routine directly instead of losing by play. The ASSERT returns from this
  // helper alone, so the calling test goes on after a failure.
  void LoseTheRound() {
    hud().StartRoutine(gameManager().IEGameOver());
    Seconds(3.2);
    ASSERT_TRUE(gameManager()._gameOver());
  }
  // A hint belongs to its scene, so a pointer from before the load must not be used after it;
  // tests call AddHint again and take the new address.
  void Retry() {
    engine.scenes().LoadNow("Level 1");
    Frame();
  }
};

TEST_F(AimHintTest, AfterALostRoundTheNextOpensWithTheFirstShotUntilTheFingerComes) {
  Open();
  KX::AimHint* hint = &AddHint();
  StartPlay();
  EXPECT_FALSE(hint->showing()) << "no round lost yet";
  LoseTheRound();
  EXPECT_TRUE(KX::AimHint::LostBefore("Level 1"));
  EXPECT_FALSE(hint->showing()) << "not in the lost round itself";

  Retry();
  hint = &AddHint();
  Frame();
  EXPECT_FALSE(Drawn(*hint)) << "not before play starts";
  StartPlay();
  ASSERT_TRUE(hint->showing());
  EXPECT_TRUE(Drawn(*hint));
  // From the muzzle (the origin here) toward the shot, the aim line's length.
  auto& line = *hint->GetComponent<bs::LineRenderer>();
  ASSERT_EQ(line.positionCount(), 2);
  EXPECT_NEAR(line.GetPosition(0).x, 0, 1e-4);
  // Six units along the direction (1, 1) are about 4.243 on each axis; the target gives the
  // direction, not the length.
  EXPECT_NEAR(line.GetPosition(1).x, 6 / std::sqrt(2.0f), 1e-3);
  EXPECT_NEAR(line.GetPosition(1).y, 6 / std::sqrt(2.0f), 1e-3);

  Touch(TouchPhase::Began, {-1, 2});
  Frame();
  EXPECT_FALSE(hint->showing()) << "the player aims";
  EXPECT_FALSE(Drawn(*hint));
  Touch(TouchPhase::Ended, {-1, 2});
  Seconds(1);
  EXPECT_FALSE(hint->showing()) << "once a round";
}

TEST_F(AimHintTest, TheHintGoesByItselfAfterItsSecondsAndALevelWithoutASolutionGetsNone) {
  Open();
  AddHint();
  StartPlay();
  LoseTheRound();
  Retry();
  KX::AimHint* hint = &AddHint();
  // StartPlay leaves the hint 1.0 s old, so it is 1.8 s old at the second check and 2.1 s at the
  // third, on either side of the limit.
  hint->showSeconds = 2;
  StartPlay();  // shown 0.1 s in, when play starts; 1.1 s
  EXPECT_TRUE(hint->showing());
  Seconds(0.8);
  EXPECT_TRUE(hint->showing());
  Seconds(0.3);
  EXPECT_FALSE(hint->showing());

  // Content without stored solutions.
  const auto before = bs::Paths::ContentDir();
  // The test never creates this folder, so no solution can be read from it. The setting is static,
  // hence the old folder is put back at the end.
  bs::Paths::SetContentDir(saves.path() / "no-solutions");
  Retry();
  hint = &AddHint(std::nullopt);
  StartPlay();
  EXPECT_FALSE(hint->showing());
  EXPECT_FALSE(Drawn(*hint));
  bs::Paths::SetContentDir(before);
}

TEST_F(AimHintTest, AShotThatWaitsBeatsUpToItsMomentInGameTimeAndStaysThroughTheTouch) {
  Open();
  AddHint();
  StartPlay();
  LoseTheRound();
  Retry();
  const double loadedAt = bs::Time::GameTime();
  KX::AimHint* hint = &AddHint(std::nullopt, true);
  const double moment = 4.0;  // game seconds after this scene's load
  // The last flag marks a shot that waits for its moment; with it a touch leaves the hint up,
  // whereas a plain hint goes at the first touch.
  hint->SetShot(KX::AimHint::Shot{{1, 1}, moment, true});
  StartPlay();  // 0.1 s after the load
  ASSERT_TRUE(hint->showing());
  auto& dots = *hint->GetComponent<KX::AimingLineDots>();
  EXPECT_GE(dots.points().size(), 2u) << "along the bullet's path";
  Touch(TouchPhase::Began, {1, 1});
  Frame();
  EXPECT_TRUE(hint->showing()) << "the player aims along it and waits";
  // Sampled each frame: quiet until the count-in, three beats in its last
  // second, then the swell at the moment.
  std::vector<double> onsets;
  // Stays -1 if the hint is still up at the 10 s limit, which then fails the last check instead of
  // looping for ever.
  double goneAt = -1;
  for (bool was = false; goneAt < 0 && bs::Time::GameTime() - loadedAt < 10;) {
    Frame();
    const double t = bs::Time::GameTime() - loadedAt;
    if (!hint->showing()) goneAt = t;
    // Counts only the change from quiet to beating, so a beat that lasts several frames gives one
    // onset.
    if (hint->beating() && !was) onsets.push_back(t);
    was = hint->beating();
  }
  ASSERT_EQ(onsets.size(), 4u);
  // Beats at 3, 3.333 and 3.667 s, then the swell at 4 s.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(onsets[i], moment - 1 + i / 3.0, 0.02) << i;
  EXPECT_NEAR(goneAt, moment + 1.0 / 3, 0.02) << "past its moment the hint goes, later than its 3 s";
}

TEST_F(AimHintTest, AShotWhoseMomentHasPassedWhenPlayStartsIsAPlainHint) {
  Open();
  AddHint();
  StartPlay();
  LoseTheRound();
  Retry();
  KX::AimHint* hint = &AddHint(std::nullopt, true);
  // Play starts about 0.1 s after the load, later than 0.05, so the waiting flag no longer counts:
  // there is no beat, and a touch ends the hint.
  hint->SetShot(KX::AimHint::Shot{{1, 1}, 0.05, true});  // before play can start
  StartPlay();
  ASSERT_TRUE(hint->showing());
  EXPECT_FALSE(hint->beating());
  Touch(TouchPhase::Began, {1, 1});
  Frame();
  EXPECT_FALSE(hint->showing()) << "the finger ends it, as any hint";
}

TEST_F(AimHintTest, TheFirstShotIsReadFromTheContentsStoredSolution) {
  const auto content = saves.path() / "content";
  std::filesystem::create_directories(content / "solutions");
  // The tap is passed over and the later shot ignored. A hold of 0.01 s is shorter than a frame,
  // so the release counts as one frame after the press: 0.5 + 1/60, about 0.517. Each temporary
  // stream closes its file at the end of its statement, before the solutions are read.
  std::ofstream(content / "solutions" / "level7.json") << R"({"actions": [
    {"at": 0.3, "tap": "Start Button"},
    {"at": 0.5, "shoot": {"x": 1.5, "y": -2.25}, "hold": 0.01},
    {"at": 2.5, "shoot": {"x": 9, "y": 9}}
  ]})";
  std::ofstream(content / "solutions" / "level8.json") << R"({"actions": [{"at": 0.3, "tap": "Start Button"}]})";
  // This hold is longer than a frame and counts in full: 0.425 + 0.2 = 0.625. With level 7 it
  // brackets the limit for waiting: the press at 0.425 does not wait, the one at 0.5 does.
  std::ofstream(content / "solutions" / "level6.json") << R"({"actions": [
    {"at": 0.3, "tap": "Start Button"}, {"at": 0.425, "shoot": {"x": 1, "y": 2}, "hold": 0.2}]})";
  std::ofstream(content / "solutions" / "level9.json") << "not json";
  const auto before = bs::Paths::ContentDir();
  bs::Paths::SetContentDir(content);
  const auto seven = KX::AimHint::FirstShotOf(7);
  ASSERT_TRUE(seven);
  EXPECT_FLOAT_EQ(seven->target.x, 1.5f);
  EXPECT_FLOAT_EQ(seven->target.y, -2.25f);
  EXPECT_NEAR(seven->releaseAt, 0.5 + 1.0 / 60, 1e-9) << "a frame after its press";
  EXPECT_TRUE(seven->waits) << "pressed later than the first moment after the start";
  const auto six = KX::AimHint::FirstShotOf(6);
  ASSERT_TRUE(six);
  EXPECT_NEAR(six->releaseAt, 0.625, 1e-9);
  EXPECT_FALSE(six->waits) << "pressed as soon as play allows";
  EXPECT_FALSE(KX::AimHint::FirstShotOf(8)) << "no shot in it";
  EXPECT_FALSE(KX::AimHint::FirstShotOf(9)) << "unreadable";
  EXPECT_FALSE(KX::AimHint::FirstShotOf(10)) << "no file";
  bs::Paths::SetContentDir(before);
}

// A level's map says whether its idea is timing; the loader keeps what it
// says on the scene (a map that says nothing, or false, is no timing level).
TEST_F(AimHintTest, AMapWhoseIdeaIsTimingSaysSoInItsProperties) {
  bs::Scene timing("Level 7", 7), plain("Level 8", 8), untold("Level 9", 9);
  timing.SetMapProperty("timing", "true");
  plain.SetMapProperty("timing", "false");
  EXPECT_TRUE(KX::AimHint::MapSaysTiming(timing));
  EXPECT_FALSE(KX::AimHint::MapSaysTiming(plain));
  EXPECT_FALSE(KX::AimHint::MapSaysTiming(untold));
}

}  // namespace
