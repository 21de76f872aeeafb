#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace bs {

// A xoshiro256** generator; the mapping from bits to ranges is our own, so it
// does not vary between standard libraries.
class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 0) { Seed(seed); }
  void Seed(std::uint64_t seed);
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // Uniform in [0, 1].
  float Value();
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();

 private:
  std::uint64_t NextBits();
  std::uint64_t state_[4] = {};
};

// The game's random source for looks: speech, shakes of the camera, waits
// that change nothing a level needs. Seeded for headless runs so that a
// replay is repeatable.
class Random {
 public:
  static void InitState(std::uint64_t seed);
  static float Range(float min, float max);
  static int Range(int min, int max);
  static float Value();
  static Vec3 InsideUnitSphere();
  static Vec2 InsideUnitCircle();
};

// The random source for whatever can decide a round (a barrel's drag, when a
// box shakes, where an enemy's bullet flies). Every scene load starts it
// afresh from one fixed seed, so a level plays the same physics on every seed
// and after every restart: a solution proven once holds for every player.
class PlayRandom {
 public:
  static void Restart();
  static float Range(float min, float max);
  static int Range(int min, int max);
  static Vec3 InsideUnitSphere();
};

}  // namespace bs
