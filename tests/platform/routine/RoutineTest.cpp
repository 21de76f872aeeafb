#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"

using ::testing::ElementsAre;

namespace {

// The log belongs to the component whose member coroutine runs, even if another component started
// it. Tests may therefore read it only while that component exists.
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
  // The flag is held by reference across the wait, so the caller's variable must outlive the
  // routine.
  bs::Routine UntilFlag(const bool& flag) {
    co_await bs::Wait::Until([&flag] { return flag; });
    log.push_back("flag");
  }
  bs::Routine DeactivateSelf() {
    log.push_back("before");
    // This runs before the first wait, so the object goes inactive while StartRoutine is still on
    // the stack.
    gameObject().SetActive(false);
    co_await bs::Wait::NextFrame();
    log.push_back("never");
  }
  // Notes when the routine's frame goes.
  struct Local {
    std::vector<std::string>* log;
    // The local lives in the coroutine frame, so this entry marks the moment the frame is
    // destroyed, whether the body ran to its end or was dropped at a wait.
    ~Local() { log->push_back("locals destroyed"); }
  };
  bs::Routine DeactivateSelfThenWait() {
    Local local{&log};
    co_await bs::Wait::NextFrame();
    log.push_back("before");
    gameObject().SetActive(false);
    log.push_back("after deactivation");
    co_await bs::Wait::NextFrame();
    log.push_back("never");
  }
  // As the enemy's death routine does.
  bs::Routine DeactivateSelfLast() {
    Local local{&log};
    co_await bs::Wait::NextFrame();
    log.push_back("before");
    gameObject().SetActive(false);
    log.push_back("after deactivation");
  }
  // Counts into the caller's variable, so that a step taken after this component is gone still shows.
  bs::Routine Tally(int* steps) {
    for (;;) {
      co_await bs::Wait::NextFrame();
      ++*steps;
    }
  }
  bs::Routine Throws() {
    // Waiting first makes the error surface while the engine runs a frame, not inside the call to
    // StartRoutine.
    co_await bs::Wait::NextFrame();
    throw std::runtime_error("boom");
  }
};

enum class WaitKind { NextFrame, ZeroSeconds, TrueCondition };
constexpr WaitKind kWaitKinds[] = {WaitKind::NextFrame, WaitKind::ZeroSeconds, WaitKind::TrueCondition};

// The shortest wait of each kind; notes the frame it ends in.
bs::Routine ShortestWait(WaitKind kind, std::int64_t* endedInFrame) {
  if (kind == WaitKind::NextFrame)
    co_await bs::Wait::NextFrame();
  else if (kind == WaitKind::ZeroSeconds)
    co_await bs::Wait::Seconds(0.0f);
  else
    co_await bs::Wait::Until([] { return true; });
  *endedInFrame = bs::Time::FrameCount();
}

// Begins one wait of each kind, and a delayed call of no time, from inside a
// frame, before that frame's routines run.
struct InFrameWaiter : bs::Component {
  bool fromFixedUpdate = false;
  std::int64_t beganInFrame = 0;
  std::int64_t endedInFrame[std::size(kWaitKinds)] = {};
  std::int64_t calledInFrame = 0;

  void FixedUpdate() override {
    if (fromFixedUpdate) Begin();
  }
  void Update() override {
    if (!fromFixedUpdate) Begin();
  }
  void Begin() {
    if (beganInFrame) return;
    beganInFrame = bs::Time::FrameCount();
    for (std::size_t k = 0; k < std::size(kWaitKinds); ++k) StartRoutine(ShortestWait(kWaitKinds[k], &endedInFrame[k]));
    Invoke([this] { calledInFrame = bs::Time::FrameCount(); }, 0.0f);
  }
};

struct RoutineTest : ::testing::Test {
  // The order of these members matters: the scene comes from the engine and the component from the
  // scene, and members are initialised as declared.
  bs::Engine engine;
  bs::Scene& scene = engine.scenes().active();
  Steps& steps = scene.CreateObject("steps").AddComponent<Steps>();
  // A step of 0.1 s lets the tests count waits in tenths of a second, scaled by the time scale.
  void Frames(int n) { engine.RunFrames(n, 0.1f); }
};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
  steps.StartRoutine(steps.WaitSeconds(1.0f));
  EXPECT_THAT(steps.log, ElementsAre("begin"));
}

TEST_F(RoutineTest, WaitsScaledGameSeconds) {
  steps.StartRoutine(steps.WaitSeconds(0.35f));
  // Three frames give 0.3 s, short of 0.35; the fourth gives 0.4 s, so the routine resumes in
  // frame 4.
  Frames(3);  // 0.3 s
  EXPECT_EQ(steps.log.size(), 1u);
  Frames(1);  // 0.4 s
  EXPECT_THAT(steps.log, ElementsAre("begin", "after 4"));

  steps.log.clear();
  // At half speed each 0.1 s frame adds 0.05 s, so a wait of 0.1 s takes two frames instead of
  // one.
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
  // Frame 1 is already spent, so the three waits end in frames 2, 3 and 4. The fourth frame run
  // here, number 5, must add nothing.
  Frames(4);
  EXPECT_THAT(steps.log, ElementsAre("frame 2", "frame 3", "frame 4"));
}

// Update and FixedUpdate run before the routines of their frame.
TEST_F(RoutineTest, AWaitBegunInsideAFrameEndsInTheNextFrame) {
  for (bool fromFixedUpdate : {false, true}) {
    SCOPED_TRACE(fromFixedUpdate ? "from FixedUpdate" : "from Update");
    auto& waiter = scene.CreateObject("waiter").AddComponent<InFrameWaiter>();
    waiter.fromFixedUpdate = fromFixedUpdate;
    Frames(3);
    ASSERT_NE(waiter.beganInFrame, 0);
    for (std::size_t k = 0; k < std::size(kWaitKinds); ++k)
      EXPECT_EQ(waiter.endedInFrame[k], waiter.beganInFrame + 1) << "wait kind " << k;
    EXPECT_EQ(waiter.calledInFrame, waiter.beganInFrame + 1) << "a delayed call of no time";
  }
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
  // No frame runs between the two calls, so the routine must be ended by the deactivation itself
  // and not by a later check of whether the object is active.
  steps.gameObject().SetActive(false);
  steps.gameObject().SetActive(true);
  Frames(5);
  EXPECT_THAT(steps.log, ElementsAre("begin"));
  EXPECT_EQ(engine.routines().liveRoutines(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  steps.StartRoutine(steps.DeactivateSelf());
  // With the object active again before the next frame, a routine that was merely paused would go
  // on and log "never".
  steps.gameObject().SetActive(true);
  Frames(3);
  EXPECT_THAT(steps.log, ElementsAre("before"));
}

// Ended, but never under its own feet: it runs on to its next wait or its
// end, and only then does its frame go, once.
TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectGoesAfterItsStepOnce) {
  for (bool last : {false, true}) {
    SCOPED_TRACE(last ? "deactivates as its last step" : "deactivates, then waits");
    steps.log.clear();
    steps.gameObject().SetActive(true);
    steps.StartRoutine(last ? steps.DeactivateSelfLast() : steps.DeactivateSelfThenWait());
    // This one frame ends the first wait, so the routine deactivates its object from within its
    // own step. The log order shows that the step was finished before the locals went.
    Frames(1);
    EXPECT_THAT(steps.log, ElementsAre("before", "after deactivation", "locals destroyed"));
    EXPECT_EQ(engine.routines().liveRoutines(), 0u);
    steps.gameObject().SetActive(true);
    Frames(3);
    // A second destruction of the frame, or a resumed routine, would add a fourth entry.
    EXPECT_EQ(steps.log.size(), 3u);
  }
}

TEST_F(RoutineTest, DestroyAndStopEndRoutines) {
  steps.StartRoutine(steps.FrameByFrame(10));
  // "begin" is logged inside StartRoutine, before the stop, so it comes first; "after" must never
  // follow.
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
  // Just the engine's count is read here, because the component may no longer exist after Destroy.
  EXPECT_EQ(engine.routines().liveRoutines(), 0u);
}

TEST_F(RoutineTest, RefusesToStartOnAnInactiveObject) {
  steps.gameObject().SetActive(false);
  bs::LogCapture log;
  EXPECT_FALSE(steps.StartRoutine(steps.WaitSeconds(0.1f)));
  // Calling the coroutine only creates it. Its body runs once it is started, so a refused routine
  // does not even log "begin".
  EXPECT_TRUE(steps.log.empty());
  EXPECT_EQ(log.Count(bs::LogLevel::Warning), 1);
}

TEST_F(RoutineTest, AnErrorEndsOnlyThatRoutine) {
  bs::LogCapture log;
  // The failing routine is started first, so the other one has to get through the same frame in
  // which the error is thrown.
  steps.StartRoutine(steps.Throws());
  steps.StartRoutine(steps.FrameByFrame(2));
  Frames(2);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "boom"));
  EXPECT_THAT(steps.log, ElementsAre("frame 1", "frame 2"));
}

// The HUD starts the round controller's game-over routine on its own object.
TEST_F(RoutineTest, ARoutineBelongsToTheComponentThatStartsIt) {
  auto& other = scene.CreateObject("other").AddComponent<Steps>();
  // The coroutine is a member of one component and started by another: the entries go to
  // other.log, while steps decides how long it runs.
  steps.StartRoutine(other.FrameByFrame(5));
  Frames(1);
  other.gameObject().SetActive(false);  // not the owner: goes on
  Frames(1);
  steps.gameObject().SetActive(false);  // the owner: ends
  Frames(3);
  EXPECT_EQ(other.log.size(), 2u);
}

// A routine run for another component ends at once when either is destroyed.
TEST_F(RoutineTest, ARoutineRunForAnotherComponentEndsWhenEitherIsDestroyed) {
  engine.scenes().AddScene("Next", [](bs::Scene&, std::string&) { return true; });
  struct Case {
    const char* name;
    std::function<void(Steps& owner, Steps& member)> end;
  };
  const Case cases[] = {
      {"the owner's object", [&](Steps& owner, Steps&) { scene.Destroy(owner.gameObject()); }},
      {"the owner alone", [&](Steps& owner, Steps&) { scene.Destroy(owner); }},
      {"the member's object", [&](Steps&, Steps& member) { scene.Destroy(member.gameObject()); }},
      {"the member alone", [&](Steps&, Steps& member) { scene.Destroy(member); }},
      // Last: it unloads the fixture's scene.
      {"the member's scene",
       [&](Steps& owner, Steps&) {
         // The owner is moved out of the scene first, so that loading the next one destroys the
         // member alone.
         bs::SceneManager::DontDestroyOnLoad(owner.gameObject());
         engine.scenes().LoadNow("Next");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& owner = scene.CreateObject("owner").AddComponent<Steps>();
    auto& member = scene.CreateObject("member").AddComponent<Steps>();
    // The counter lives in the test, so a step wrongly taken after the member's destruction is
    // still counted and can be seen.
    int taken = 0;
    owner.StartRoutine(member.Tally(&taken));
    Frames(2);
    ASSERT_EQ(taken, 2);
    c.end(owner, member);
    Frames(3);
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(engine.routines().liveRoutines(), 0u);
  }
}

TEST_F(RoutineTest, DelayedCallRunsOnceUnlessCancelledOrDestroyed) {
  int calls = 0;
  // After two frames 0.2 s have passed, and after three 0.3 s, which is past the delay of 0.25 s.
  steps.Invoke([&] { ++calls; }, 0.25f);
  Frames(2);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(5);
  EXPECT_EQ(calls, 1);

  steps.Invoke([&] { ++calls; }, 0.1f);
  // The first of these calls is cancelled and the second is lost with its component, so the count
  // has to stay at 1 for both reasons.
  steps.CancelInvoke();
  steps.Invoke([&] { ++calls; }, 0.1f);
  scene.Destroy(steps);
  Frames(3);
  EXPECT_EQ(calls, 1);
}

#if BANKSHOT_ASAN
bs::Routine Idle() { co_await bs::Wait::NextFrame(); }

// Routine frames are recycled and never given back: only plain frames in the
// sanitizer build let it see a frame used after its routine is gone.
TEST(RoutineFrameDeathTest, TouchingTheFrameOfAGoneRoutineIsReported) {
  // Release hands the coroutine handle over to the test, which must then destroy the frame itself.
  bs::Routine::Handle handle = Idle().Release();
  handle.destroy();
  // The statement runs in a child process that is expected to die. The volatile variable keeps the
  // otherwise unused read from being optimised away.
  EXPECT_DEATH(
      {
        volatile std::int64_t frame = handle.promise().wait.notBeforeFrame;
        (void)frame;
      },
      "heap-use-after-free");
}
#endif

}  // namespace
