/*
 * Checks the frame loop of bs::Engine: the order of phases in a frame, which components each hook
 * reaches, and how fixed steps follow scaled time. Seeded random numbers and nested log captures
 * are checked as well. The probes report through one shared pointer, phases, which a case aims at
 * its own vector before the first frame and clears at its end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"
#include "support/Recorder.h"

using ::testing::ElementsAre;

namespace {

// Must point at a live vector whenever a frame runs, as the hooks write through it unchecked. The
// probes override no teardown hook, so it can be cleared before the engine goes.
std::vector<std::string>* phases = nullptr;

struct PhaseProbe : bs::Component {
  void FixedUpdate() override { phases->push_back("FixedUpdate"); }
  void Update() override {
    phases->push_back("Update");
    // Without this guard each Update would start one more loop, and a frame would log "routine"
    // several times.
    if (!routineStarted) {
      routineStarted = true;
      StartRoutine(Loop());
    }
  }
  void LateUpdate() override { phases->push_back("LateUpdate"); }
  bs::Routine Loop() {
    for (;;) {
      // Waiting before logging puts the first entry in the frame after the one that started the
      // routine.
      co_await bs::Wait::NextFrame();
      phases->push_back("routine");
    }
  }
  bool routineStarted = false;
};

struct PhaseSystem : bs::EngineSystem {
  void PollInput() override { phases->push_back("input"); }
  void FixedStep(float) override { phases->push_back("physics"); }
  void AfterLateUpdate() override { phases->push_back("tweens"); }
  void Render() override { phases->push_back("render"); }
  void UpdateAudio() override { phases->push_back("audio"); }
};

TEST(EngineTest, FramePhasesRunInOrder) {
  std::vector<std::string> journal;
  phases = &journal;
  bs::Engine engine;
  PhaseSystem system;
  engine.AddSystem(system);
  engine.scenes().active().CreateObject("probe").AddComponent<PhaseProbe>();
  engine.RunFrame(0.02f);  // first frame: Start, then one fixed step
  journal.clear();
  // The frame is as long as one fixed step, 0.02 s, so FixedUpdate and physics each appear exactly
  // once.
  engine.RunFrame(0.02f);
  EXPECT_THAT(journal, ElementsAre("input", "FixedUpdate", "physics", "Update", "routine", "LateUpdate", "tweens",
                                   "render", "audio"));
  // system is declared after the engine and is destroyed before it, so the engine has to let go of
  // it first.
  engine.RemoveSystem(system);
  phases = nullptr;
}

// The frame loops visit only the components whose class has the hook: the
// class itself, a base between it and Component, or a hook out of reach.
struct HookBase : bs::Component {
  std::string name;
  void Update() override { phases->push_back(name + " Update"); }
};
// Has Update only by inheritance, so the engine must find both that hook and the LateUpdate
// declared here.
struct HookHeir : HookBase {
  void LateUpdate() override { phases->push_back(name + " LateUpdate"); }
};
struct HookHidden : bs::Component {
  std::string name;

 private:
  void FixedUpdate() override { phases->push_back(name + " FixedUpdate"); }
};

TEST(EngineTest, EachHookReachesTheComponentsThatHaveItInCreationOrder) {
  std::vector<std::string> seen;
  phases = &seen;
  bs::Engine engine;
  bs::Scene& scene = engine.scenes().active();
  // Overrides no hook and must leave no trace in the list.
  scene.CreateObject("plain").AddComponent<bs::Component>();
  scene.CreateObject("a").AddComponent<HookHeir>().name = "a";
  scene.CreateObject("b").AddComponent<HookHidden>().name = "b";
  auto& c = scene.CreateObject("c");
  c.AddComponent<HookBase>().name = "c";
  engine.RunFrames(1, 0.02f);  // exactly one fixed step
  // The order goes hook by hook across all objects, not object by object: both Updates come before
  // a's LateUpdate.
  EXPECT_THAT(seen, ElementsAre("b FixedUpdate", "a Update", "c Update", "a LateUpdate"));

  // A component gone leaves its hooks; one added later joins at the end.
  seen.clear();
  scene.Destroy(c);
  scene.CreateObject("d").AddComponent<HookHeir>().name = "d";
  engine.RunFrames(1, 0.02f);  // c goes at the end of this frame
  // c still took part in the frame just run, so its entries are dropped before the one that
  // counts.
  seen.clear();
  engine.RunFrames(1, 0.02f);
  EXPECT_THAT(seen, ElementsAre("b FixedUpdate", "a Update", "d Update", "a LateUpdate", "d LateUpdate"));
  phases = nullptr;
}

TEST(EngineTest, FixedStepsFollowGameTime) {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports hooks
  bs::Engine engine;
  auto& rec = engine.scenes().active().CreateObject("r").AddComponent<test::Recorder>(journal, "r");
  engine.RunFrames(60, 1.0f / 60.0f);  // one second at 60 frames per second
  EXPECT_EQ(rec.fixedUpdates, 50);     // 0.02 s steps
  EXPECT_NEAR(bs::Time::GameTime(), 1.0, 1e-5);

  bs::Time::SetTimeScale(0.5f);
  engine.RunFrames(60, 1.0f / 60.0f);
  // 60 frames at half speed add 0.5 s of game time, which is 25 steps of 0.02 s: 50 + 25 = 75.
  EXPECT_EQ(rec.fixedUpdates, 75);
  EXPECT_NEAR(bs::Time::GameTime(), 1.5, 1e-5);
  // Unscaled time ignores the scale: 1 s from each of the two runs.
  EXPECT_NEAR(bs::Time::UnscaledTime(), 2.0, 1e-5);

  bs::Time::SetTimeScale(0.0f);
  engine.RunFrames(10);
  // At scale 0 game time stands still, so no step falls due however many frames pass.
  EXPECT_EQ(rec.fixedUpdates, 75);
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
  bs::Random::InitState(42);
  std::vector<float> first;
  for (int i = 0; i < 100; ++i) first.push_back(bs::Random::Range(-2.0f, 3.0f));
  bs::Random::InitState(42);
  // Exact equality is meant: the same seed must give the same bits, not just close values.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(bs::Random::Range(-2.0f, 3.0f), first[static_cast<std::size_t>(i)]);

  bool sawMin = false, sawLast = false;
  for (int i = 0; i < 10000; ++i) {
    float f = bs::Random::Range(0.5f, 0.75f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 0.75f);
    int n = bs::Random::Range(3, 7);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 7);  // the upper bound is excluded
    sawMin |= n == 3;
    sawLast |= n == 6;
    bs::Vec3 p = bs::Random::InsideUnitSphere();
    ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
  }
  // Range(3, 7) can give four values, so missing one of them in 10000 draws is practically
  // impossible.
  EXPECT_TRUE(sawMin && sawLast);
  // Equal bounds are allowed and give that bound, even for whole numbers, where the upper one is
  // otherwise excluded.
  EXPECT_EQ(bs::Random::Range(5, 5), 5);
  EXPECT_EQ(bs::Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(LogTest, CaptureSeesEveryLevelAndNests) {
  bs::LogCapture outer;
  {
    bs::LogCapture inner;
    bs::Log::Info("hello");
    bs::Log::Warning("careful");
    bs::Log::Error("broken");
    EXPECT_EQ(inner.entries().size(), 3u);
    EXPECT_TRUE(inner.Contains(bs::LogLevel::Warning, "careful"));
    EXPECT_FALSE(inner.Contains(bs::LogLevel::Error, "careful"));
  }
  bs::Log::Info("after");
  // The outer capture also received the three entries made while the inner one was open: 3 + 1 =
  // 4.
  EXPECT_EQ(outer.entries().size(), 4u);
  EXPECT_EQ(outer.entries().back().text, "after");
}

}  // namespace
