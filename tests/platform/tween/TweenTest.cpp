#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

using bs::Ease;
using bs::Tween;
using bs::Vec3;
// An engine with the tween phase and one object to move about.
struct TweenTest : ::testing::Test {
  // Must stay first: scene and box below are initialised from it, and members are built in the
  // order they are declared.
  bs::Engine engine;
  bs::TweenSystem tweens;
  bs::Scene& scene = engine.scenes().active();
  bs::GameObject& box = scene.CreateObject("box");

  TweenTest() { engine.AddSystem(tweens); }

  void Frames(int n) { engine.RunFrames(n, 1 / 60.f); }
  // Frames until `seconds` of game time have passed.
  void Run(double seconds) { engine.RunFor(seconds, 1 / 60.f); }
};

TEST_F(TweenTest, OutElasticScaleOvershootsAndEndsExactly) {
  const Vec3 big{1.1f, 1.1f, 0};
  bool done = false;
  Tween::Scale(box.transform(), big, 0.5f).SetEase(Ease::OutElastic).OnComplete([&] { done = true; });
  float peak = 0;
  // 29 frames are 0.483 s, one frame short of the 0.5 s the tween lasts.
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    peak = std::max(peak, box.transform().localScale().x);
  }
  EXPECT_GT(peak, 1.12f);  // past the end on the way
  EXPECT_FALSE(done);
  Frames(1);  // 30 frames of 1/60 s: the tween's half second
  EXPECT_TRUE(done);
  EXPECT_EQ(box.transform().localScale(), big);
  // A finished tween leaves the count in the very frame it completes.
  EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST_F(TweenTest, PunchScaleReturnsExactlyToTheStartScale) {
  struct Case {
    Vec3 start;
    int vibrato;
  } cases[] = {{{1, 1, 1}, 1}, {{0.7f, 1.3f, 1}, 10}};
  for (const Case& c : cases) {
    box.transform().SetLocalScale(c.start);
    Tween::PunchScale(box.transform(), Vec3{1, 1, 1} * 0.12f, 0.1f, c.vibrato, 1);
    // Half of the 0.1 s punch; the ten frames after it run well past the end.
    Frames(3);
    EXPECT_NE(box.transform().localScale(), c.start) << "the punch is under way";
    Frames(10);
    // 0.7 and 1.3 have no exact binary form, so adding a punch and taking it off again could
    // drift. The exact comparison demands the start scale itself.
    EXPECT_EQ(box.transform().localScale(), c.start) << "vibrato " << c.vibrato;
  }
}

TEST_F(TweenTest, MovesReachWorldAndLocalTargetsExactly) {
  auto& parent = scene.CreateObject("parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 2, 1});
  // The values expected below count from world (0, 0), so the box has to keep its world place
  // under a parent that is shifted by 10 and scaled by 2.
  box.transform().SetParent(&parent.transform());
  auto& other = scene.CreateObject("other");

  Tween::Move(box.transform(), {3, 4, 0}, 0.2f);
  Tween::MoveLocal(other.transform(), {-1, 7, 2}, 0.3f).SetEase(Ease::InQuad);
  // 6 frames are 0.1 s. Out-quad gives 0.75 at half time, so x is 0.75 * 3 = 2.25 and y is 0.75 *
  // 4 = 3.
  Frames(6);
  // Half the time, three quarters of the way (out-quad), from where it was.
  EXPECT_NEAR(box.transform().position().x, 2.25f, 1e-4f);
  EXPECT_NEAR(box.transform().position().y, 3.0f, 1e-4f);
  Run(0.3);
  EXPECT_NEAR(box.transform().position().x, 3, 1e-5f);
  EXPECT_NEAR(box.transform().position().y, 4, 1e-5f);
  // Compared exactly, as this object has no parent and its local position is what the tween sets;
  // the world position above goes through the parent's shift and scale, hence the tolerance.
  EXPECT_EQ(other.transform().localPosition(), (Vec3{-1, 7, 2}));
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenItStarts) {
  bs::TweenHandle h = Tween::MoveLocal(box.transform(), {10, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
  Run(0.25);
  EXPECT_EQ(box.transform().localPosition(), (Vec3{}));
  box.transform().SetLocalPosition({6, 0, 0});  // moved by someone else during the delay
  // 0.75 s in all, so the tween is 0.25 s in, halfway from 6 to 10. A start read at creation would
  // give 5.
  Run(0.5);                                     // the delay, then half the tween
  EXPECT_NEAR(box.transform().localPosition().x, 8, 0.1f);
  EXPECT_TRUE(h.IsActive());
}

// The frame a delay ends in is not lost: what is left of it already moves
// the tween, so long frames end a delayed tween when its time is up.
TEST_F(TweenTest, ADelayedTweenUsesTheRestOfTheFrameItsDelayEndedIn) {
  bool done = false;
  Tween::MoveLocal(box.transform(), {10, 0, 0}, 0.3f).SetEase(Ease::Linear).SetDelay(0.1f).OnComplete([&] {
    done = true;
  });
  engine.RunFrame(0.25f);  // 0.15 s of the tween
  EXPECT_NEAR(box.transform().localPosition().x, 5, 0.01f);
  engine.RunFrame(0.25f);  // 0.4 s: past its 0.1 + 0.3 s
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, AYoyoPulseGrowsAndShrinksBackAndAnEndlessOneRunsUntilKilled) {
  int completions = 0;
  // Two loops of 0.5 s, one out and one back; the completion comes once, after the second.
  Tween::Scale(box.transform(), {2, 2, 1}, 0.5f).SetLoops(2, bs::LoopType::Yoyo).OnComplete([&] { ++completions; });
  Run(0.5);
  EXPECT_EQ(box.transform().localScale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(completions, 0);
  Run(0.5);
  EXPECT_EQ(box.transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(completions, 1);

  bs::TweenHandle pulse = Tween::Scale(box.transform(), {3, 3, 1}, 0.2f).SetLoops(-1, bs::LoopType::Yoyo);
  Run(10);
  EXPECT_TRUE(pulse.IsActive());
  // After 10 s, which is 50 loops, completing an endless yoyo still lands on the target value, not
  // on the scale it started from.
  pulse.Kill(true);
  EXPECT_FALSE(pulse.IsActive());
  EXPECT_EQ(box.transform().localScale(), (Vec3{3, 3, 1}));
}

TEST_F(TweenTest, KillStopsInPlaceOrCompletes) {
  int done = 0;
  bs::TweenHandle a = Tween::MoveLocal(box.transform(), {10, 0, 0}, 1).OnComplete([&] { ++done; });
  Frames(10);
  Vec3 at = box.transform().localPosition();
  a.Kill();
  Frames(10);
  EXPECT_EQ(box.transform().localPosition(), at);
  EXPECT_EQ(done, 0);
  a.Kill(true);  // already dead: nothing happens
  EXPECT_EQ(done, 0);

  Tween::MoveLocal(box.transform(), {5, 5, 0}, 1).OnComplete([&] { ++done; });
  Tween::Scale(box.transform(), {4, 4, 4}, 1);
  // Returns how many tweens it ended, the move and the scale. Both jump to their ends, but just
  // the move has a callback, so done rises by one.
  EXPECT_EQ(Tween::Kill(box, true), 2);
  EXPECT_EQ(box.transform().localPosition(), (Vec3{5, 5, 0}));
  EXPECT_EQ(box.transform().localScale(), (Vec3{4, 4, 4}));
  EXPECT_EQ(done, 1);
}

// A tween of one second at 60 frames a second is over on its 60th frame,
// not a frame later.
TEST_F(TweenTest, AOneSecondTweenEndsOnItsSixtiethFrame) {
  bool done = false;
  bs::TweenHandle move =
      Tween::MoveLocal(box.transform(), {60, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  Frames(59);
  EXPECT_TRUE(move.IsActive());
  EXPECT_FALSE(done);
  EXPECT_LT(box.transform().localPosition().x, 60);
  Frames(1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(done);
  EXPECT_EQ(box.transform().localPosition(), (Vec3{60, 0, 0}));
}

// A finished tween's slot goes to the next tween; the old handle must not
// reach the new one.
TEST_F(TweenTest, AFinishedTweensHandleNeverReachesTheNextTweenInItsSlot) {
  bs::TweenHandle old = Tween::MoveLocal(box.transform(), {1, 0, 0}, 0.1f);
  Frames(10);
  ASSERT_FALSE(old.IsActive());
  bs::TweenHandle next = Tween::Scale(box.transform(), {4, 4, 4}, 1);
  ASSERT_EQ(next.index(), old.index()) << "the test needs the slot reused";
  EXPECT_FALSE(old.IsActive());
  old.Kill(true);
  old.SetLoops(-1);
  EXPECT_TRUE(next.IsActive());
  EXPECT_LT(box.transform().localScale().x, 4) << "the old handle completed the new tween";
  Frames(61);
  EXPECT_FALSE(next.IsActive()) << "the old handle made the new tween loop";
}

TEST_F(TweenTest, ATweenDiesWithItsTarget) {
  bool done = false;
  bs::TweenHandle move = Tween::MoveLocal(box.transform(), {5, 0, 0}, 1).OnComplete([&] { done = true; });
  std::string label = "10";
  bs::GameObject& labelObject = scene.CreateObject("label");
  // The setter writes a local string, not the object; the object is passed so that the tween ends
  // along with it.
  Tween::Text(&labelObject, "10", "25", 1, [&](std::string_view s) { label = s; });
  Frames(5);
  scene.Destroy(box);
  scene.Destroy(labelObject);
  Frames(2);  // destroyed at the end of the first frame, noticed by the tween in the next
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(Tween::RunningCount(), 0);
  Run(2);
  EXPECT_FALSE(done);
}

TEST_F(TweenTest, ScaledTweensWaitOutAPauseUnscaledOnesDoNot) {
  auto& other = scene.CreateObject("other");
  Tween::MoveLocal(box.transform(), {1, 0, 0}, 0.5f);
  Tween::MoveLocal(other.transform(), {1, 0, 0}, 0.5f).SetUnscaledTime();
  bs::Time::SetTimeScale(0);
  // With the scale at 0 the first tween gets no time, while the unscaled one finishes its 0.5 s.
  Run(1);
  // The time scale is global, so it is put back before the checks and for the tests that follow.
  bs::Time::SetTimeScale(1);
  EXPECT_EQ(box.transform().localPosition(), (Vec3{}));
  EXPECT_EQ(other.transform().localPosition(), (Vec3{1, 0, 0}));
}

TEST_F(TweenTest, NumbersAndTextsEndOnTheirValues) {
  std::vector<float> counted;
  Tween::Number(nullptr, 0, 250, 0.5f, [&](float v) { counted.push_back(v); }).SetEase(Ease::Linear);
  std::vector<std::string> shown;
  Tween::Text(nullptr, "120", "95", 0.5f, [&](std::string_view s) { shown.emplace_back(s); });
  Run(1);
  ASSERT_FALSE(counted.empty());
  EXPECT_EQ(counted.back(), 250.0f);
  EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
  // Only changes are handed on: one per typed character.
  EXPECT_EQ(shown, (std::vector<std::string>{"920", "95"}));
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
  // The chained tween may reuse the finished one's slot; it must still run
  // once per frame, for its own full length.
  Tween::MoveLocal(box.transform(), {1, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
    // Starts at 0.25 s and lasts 0.5 s, so it is halfway at 0.5 s and done at 0.75 s.
    Tween::MoveLocal(box.transform(), {1, 10, 0}, 0.5f).SetEase(Ease::Linear);
  });
  Run(0.25);
  EXPECT_EQ(box.transform().localPosition(), (Vec3{1, 0, 0}));
  Run(0.25);
  // y grows by 10 / 30 = 0.33 a frame, so a tolerance of 0.2 catches a single frame skipped or run
  // twice.
  EXPECT_NEAR(box.transform().localPosition().y, 5, 0.2f);
  Run(0.25);
  EXPECT_EQ(box.transform().localPosition(), (Vec3{1, 10, 0}));
}

TEST_F(TweenTest, ASetterThatKillsEverythingIsSafe) {
  int calls = 0;
  Tween::Number(nullptr, 0, 1, 1, [&](float) {
    ++calls;
    // Removes the running tweens, this one included, while the system is still in the middle of
    // stepping them.
    Tween::KillAll();
  });
  Tween::MoveLocal(box.transform(), {1, 0, 0}, 1);
  Frames(3);
  EXPECT_EQ(calls, 1);
  // The move started after the number, so it was killed before its first step.
  EXPECT_EQ(box.transform().localPosition(), (Vec3{}));
}

TEST(TweenWithoutSystemTest, StartingATweenWithoutTheSystemIsAnErrorLine) {
  bs::Engine engine;
  bs::LogCapture log;
  auto& go = engine.scenes().active().CreateObject("x");
  bs::TweenHandle h = Tween::Scale(go.transform(), {2, 2, 2}, 1);
  EXPECT_FALSE(h.IsActive());
  // Calls chained on a handle that never became active must do nothing, so that game code need not
  // test it first.
  h.SetEase(Ease::Linear).Kill();
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "TweenSystem"));
}

}  // namespace
