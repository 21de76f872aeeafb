#pragma once

#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/routine/RoutineScheduler.h"

namespace bs {

// A part of the engine that takes its turn in the frame (input, physics,
// tweens, rendering, audio). Systems run in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PollInput() {}
  // One fixed step, after every FixedUpdate of that step.
  virtual void FixedStep(float step) { (void)step; }
  virtual void AfterLateUpdate() {}
  virtual void Render() {}
  virtual void UpdateAudio() {}
};

struct EngineSettings {
  float fixedDeltaTime = 0.02f;    // seconds per physics step
  float maximumDeltaTime = 0.25f;  // a frame never runs more fixed steps than this covers
  std::uint64_t seed = 1;          // random source
};

// The frame loop. One engine exists at a time; game code reaches it through
// the static facades (Time, SceneManager, Random).
//
// Frame order: input, pending Start hooks, fixed steps (FixedUpdate, then the
// systems' step), Update, routines, LateUpdate, tweens, deferred destroys, a
// requested scene switch, render, audio.
class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static Engine* TryGet();

  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  const EngineSettings& settings() const { return settings_; }

  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);

  void RunFrame(float unscaledDelta);
  // Runs frames of a fixed length; for tests and the headless runner.
  void RunFrames(int count, float frameTime = 1.0f / 60.0f);
  void RunFor(double seconds, float frameTime = 1.0f / 60.0f);
  // Tells every component that the game is closing.
  void Quit();

 private:
  EngineSettings settings_;
  RoutineScheduler routines_;  // outlives the scenes, whose teardown stops routines
  SceneManager scenes_;
  std::vector<EngineSystem*> systems_;
  double fixedAccumulator_ = 0;
};

}  // namespace bs
