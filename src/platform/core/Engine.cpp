/*
 * Holds the one current engine and runs its frame, passing control in a fixed order between the
 * active scene, the persistent scene, the routines and the added systems. Game time is collected
 * in an accumulator and spent in fixed steps, so a frame may run none, one or several of them.
 * RunFrames and RunFor only repeat RunFrame with a constant frame time.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace bs {
namespace {
Engine* current = nullptr;
}

// A second engine aborts the program, since the static access points can reach only one.
// Construction also resets the clock and reseeds the random source from the settings.
Engine::Engine(EngineSettings settings) : settings_(settings) {
  if (current) {
    std::fprintf(stderr, "only one engine may exist at a time\n");
    std::abort();
  }
  current = this;
  Time::Reset(settings_.fixedDeltaTime);
  Random::InitState(settings_.seed);
}

Engine::~Engine() {
  // Scenes go while the engine is still reachable: their hooks may use it.
  scenes_.Shutdown();
  current = nullptr;
}

Engine& Engine::Get() {
  if (!current) {
    std::fprintf(stderr, "the engine is used before it exists\n");
    std::abort();
  }
  return *current;
}

Engine* Engine::TryGet() { return current; }

// Only the pointer is kept, so a system must outlive its registration or be removed first.
void Engine::AddSystem(EngineSystem& system) { systems_.push_back(&system); }

void Engine::RemoveSystem(EngineSystem& system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

void Engine::RunFrame(float unscaledDelta) {
  Time::BeginFrame(unscaledDelta);
  // Both pointers serve the whole frame. That relies on a scene switch waiting for
  // ApplyPendingLoad, which comes after their last use.
  Scene* loaded[2] = {&scenes_.active(), &scenes_.persistent()};

  for (EngineSystem* s : systems_) s->PollInput();
  for (Scene* s : loaded) s->RunPendingStarts();

  const float step = Time::FixedDeltaTime();
  // The cap keeps a long stall from causing a flood of steps. With the default settings and an
  // empty accumulator, a delta of 1 s adds 0.25 s, which runs 12 steps of 0.02 s and carries about
  // 0.01 s into the next frame.
  fixedAccumulator_ += std::min(Time::DeltaTime(), settings_.maximumDeltaTime);
  // A little slack so that float frame times (1/60 s) don't drop a step.
  while (step > 0 && fixedAccumulator_ + 1e-6 >= step) {
    fixedAccumulator_ -= step;
    Time::EnterFixedStep(true);
    for (Scene* s : loaded) s->RunFixedUpdate();
    for (EngineSystem* sys : systems_) sys->FixedStep(step);
    Time::EnterFixedStep(false);
  }

  for (Scene* s : loaded) s->RunUpdate();
  routines_.Tick();
  for (Scene* s : loaded) s->RunLateUpdate();
  for (EngineSystem* s : systems_) s->AfterLateUpdate();
  for (Scene* s : loaded) s->FlushDestroyed();
  scenes_.AdvanceAsync();
  scenes_.ApplyPendingLoad();
  for (EngineSystem* s : systems_) s->Render();
  for (EngineSystem* s : systems_) s->UpdateAudio();
}

void Engine::Quit() {
  // The loop goes by index and reads the size again each time, so a hook that adds a component
  // does not invalidate it.
  for (Scene* s : {&scenes_.active(), &scenes_.persistent()})
    for (std::size_t i = 0; i < s->components().size(); ++i) s->components()[i]->OnApplicationQuit();
}

void Engine::RunFrames(int count, float frameTime) {
  for (int i = 0; i < count; ++i) RunFrame(frameTime);
}

void Engine::RunFor(double seconds, float frameTime) {
  // Rounds to the nearest whole frame: 0.02 s at 1/60 s is 1.2 frames and runs one.
  int frames = static_cast<int>(seconds / frameTime + 0.5);
  RunFrames(frames, frameTime);
}

}  // namespace bs
