/*
 * Keeps one process-wide clock that BeginFrame advances and the getters read. EnterFixedStep(true)
 * switches DeltaTime to the fixed step and needs a matching call with false, or later frame code
 * keeps seeing that step.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace bs {
namespace {

struct Clock {
  float delta = 0;
  float unscaledDelta = 0;
  float fixedDelta = 0.02f;
  double gameTime = 0;
  double unscaledTime = 0;
  float scale = 1;
  std::int64_t frame = 0;
  bool inFixed = false;
};

Clock clock;

}  // namespace

float Time::DeltaTime() { return clock.inFixed ? clock.fixedDelta : clock.delta; }
float Time::UnscaledDeltaTime() { return clock.unscaledDelta; }
float Time::FixedDeltaTime() { return clock.fixedDelta; }
double Time::GameTime() { return clock.gameTime; }
double Time::UnscaledTime() { return clock.unscaledTime; }
float Time::TimeScale() { return clock.scale; }
// A negative scale becomes 0, which stops game time instead of reversing it. The current delta
// stays as it is until the next BeginFrame.
void Time::SetTimeScale(float scale) { clock.scale = std::max(0.0f, scale); }
std::int64_t Time::FrameCount() { return clock.frame; }
bool Time::InFixedStep() { return clock.inFixed; }

void Time::Reset(float fixedDeltaTime) {
  clock = Clock{};
  clock.fixedDelta = fixedDeltaTime;
}

void Time::BeginFrame(float unscaledDelta) {
  clock.unscaledDelta = unscaledDelta;
  // With 0.1 seconds and scale 0.5, delta is 0.05: game time gains 0.05, unscaled time 0.1.
  clock.delta = unscaledDelta * clock.scale;
  clock.unscaledTime += unscaledDelta;
  clock.gameTime += clock.delta;
  ++clock.frame;
}

void Time::SetFixedDeltaTime(float step) { clock.fixedDelta = step; }
void Time::EnterFixedStep(bool inside) { clock.inFixed = inside; }

}  // namespace bs
