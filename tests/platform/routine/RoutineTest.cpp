#include "platform/routine/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using ::testing::ElementsAre;

namespace {

struct Steps : bs::Component {
  std::vector<std::string> log;

  bs::Routine WaitSeconds(float seconds) {
    log.push_back("begin");
    co_await bs::Wait::Seconds(seconds);
    log.push_back("after " + std::to_string(bs::Time::FrameCount()));
  }
  bs::Routine FrameByFrame(int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await bs::Wait::NextFrame();
      log.push_back("frame " + std::to_string(bs::Time::FrameCount()));
    }
  }
  bs::Routine UntilFlag(const bool& flag) {
    co_await bs::Wait::Until([&flag] { return flag; });
    log.push_back("flag");
  }
  bs::Routine DeactivateSelf() {
    log.push_back("before");
    gameObject().SetActive(false);
    co_await bs::Wait::NextFrame();
    log.push_back("never");
  }
  bs::Routine Throws() {
    co_await bs::Wait::NextFrame();
    throw std::runtime_error("boom");
  }
};

struct RoutineTest : ::testing::Test {
  bs::Engine engine;
  bs::Scene& scene = engine.scenes().active();
  Steps& steps = scene.CreateObject("steps").AddComponent<Steps>();
  void Frames(int n) { engine.RunFrames(n, 0.1f); }
};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
  steps.StartRoutine(steps.WaitSeconds(1.0f));
  EXPECT_THAT(steps.log, ElementsAre("begin"));
}

TEST_F(RoutineTest, WaitsScaledGameSeconds) {
  steps.StartRoutine(steps.WaitSeconds(0.35f));
  Frames(3);  // 0.3 s
  EXPECT_EQ(steps.log.size(), 1u);
  Frames(1);  // 0.4 s
  EXPECT_THAT(steps.log, ElementsAre("begin", "after 4"));

  steps.log.clear();
  bs::Time::SetTimeScale(0.5f);
  steps.StartRoutine(steps.WaitSeconds(0.1f));
  Frames(1);  // 0.05 s of game time
  EXPECT_EQ(steps.log.size(), 1u);
  Frames(1);
  EXPECT_EQ(steps.log.size(), 2u);
}

TEST_F(RoutineTest, EveryWaitLastsAtLeastOneFrame) {
  steps.StartRoutine(steps.WaitSeconds(0.0f));
  EXPECT_EQ(steps.log.size(), 1u);
  Frames(1);
  EXPECT_EQ(steps.log.size(), 2u);

  steps.log.clear();
  steps.StartRoutine(steps.FrameByFrame(3));
  Frames(4);
  EXPECT_THAT(steps.log, ElementsAre("frame 2", "frame 3", "frame 4"));
}

TEST_F(RoutineTest, WaitsUntilACondition) {
  bool flag = false;
  steps.StartRoutine(steps.UntilFlag(flag));
  Frames(5);
  EXPECT_TRUE(steps.log.empty());
  flag = true;
  Frames(1);
  EXPECT_THAT(steps.log, ElementsAre("flag"));
}

// A pooled object is deactivated and reused: its old routine must not act on the new use.
TEST_F(RoutineTest, DeactivationEndsRoutinesForGood) {
  steps.StartRoutine(steps.WaitSeconds(0.2f));
  steps.gameObject().SetActive(false);
  steps.gameObject().SetActive(true);
  Frames(5);
  EXPECT_THAT(steps.log, ElementsAre("begin"));
  EXPECT_EQ(engine.routines().liveRoutines(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  steps.StartRoutine(steps.DeactivateSelf());
  steps.gameObject().SetActive(true);
  Frames(3);
  EXPECT_THAT(steps.log, ElementsAre("before"));
}

TEST_F(RoutineTest, DestroyAndStopEndRoutines) {
  steps.StartRoutine(steps.FrameByFrame(10));
  auto id = steps.StartRoutine(steps.WaitSeconds(0.1f));
  steps.StopRoutine(id);
  Frames(2);
  EXPECT_THAT(steps.log, ElementsAre("begin", "frame 1", "frame 2"));

  steps.StopAllRoutines();
  Frames(2);
  EXPECT_EQ(steps.log.size(), 3u);

  steps.StartRoutine(steps.FrameByFrame(10));
  scene.Destroy(steps.gameObject());
  Frames(3);
  EXPECT_EQ(engine.routines().liveRoutines(), 0u);
}

TEST_F(RoutineTest, RefusesToStartOnAnInactiveObject) {
  steps.gameObject().SetActive(false);
  bs::LogCapture log;
  EXPECT_FALSE(steps.StartRoutine(steps.WaitSeconds(0.1f)));
  EXPECT_TRUE(steps.log.empty());
  EXPECT_EQ(log.Count(bs::LogLevel::Warning), 1);
}

TEST_F(RoutineTest, AnErrorEndsOnlyThatRoutine) {
  bs::LogCapture log;
  steps.StartRoutine(steps.Throws());
  steps.StartRoutine(steps.FrameByFrame(2));
  Frames(2);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "boom"));
  EXPECT_THAT(steps.log, ElementsAre("frame 1", "frame 2"));
}

// The HUD starts the round controller's game-over routine on its own object.
TEST_F(RoutineTest, ARoutineBelongsToTheComponentThatStartsIt) {
  auto& other = scene.CreateObject("other").AddComponent<Steps>();
  steps.StartRoutine(other.FrameByFrame(5));
  Frames(1);
  other.gameObject().SetActive(false);  // not the owner: goes on
  Frames(1);
  steps.gameObject().SetActive(false);  // the owner: ends
  Frames(3);
  EXPECT_EQ(other.log.size(), 2u);
}

TEST_F(RoutineTest, DelayedCallRunsOnceUnlessCancelledOrDestroyed) {
  int calls = 0;
  steps.Invoke([&] { ++calls; }, 0.25f);
  Frames(2);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(5);
  EXPECT_EQ(calls, 1);

  steps.Invoke([&] { ++calls; }, 0.1f);
  steps.CancelInvoke();
  steps.Invoke([&] { ++calls; }, 0.1f);
  scene.Destroy(steps);
  Frames(3);
  EXPECT_EQ(calls, 1);
}

}  // namespace
