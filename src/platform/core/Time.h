#pragma once

#include <cstdint>

namespace bs {

// Frame and game clocks. Game time advances by the scaled frame time; during
// fixed steps DeltaTime() is the fixed step, as game code expects.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static double GameTime();  // scaled seconds since the engine started
  static double UnscaledTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static std::int64_t FrameCount();
  static bool InFixedStep();

  // Engine side.
  static void Reset(float fixedDeltaTime);
  static void BeginFrame(float unscaledDelta);
  static void SetFixedDeltaTime(float step);
  static void EnterFixedStep(bool inside);
};

}  // namespace bs
