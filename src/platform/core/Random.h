#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace bs {

// The game's one random source. Seeded for headless runs so that a replay is
// repeatable; the mapping from bits to ranges is our own, so it does not vary
// between standard libraries.
class Random {
 public:
  static void InitState(std::uint64_t seed);
  // Uniform in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform in [0, 1].
  static float Value();
  static Vec3 InsideUnitSphere();
  static Vec2 InsideUnitCircle();

 private:
  static std::uint64_t NextBits();
};

}  // namespace bs
