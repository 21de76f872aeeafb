/*
 * Produces random numbers from one process-wide state of four 64-bit words. InitState expands a
 * seed into that state, NextBits advances it, and the other methods shape those bits into floats,
 * integers and points. The same seed therefore repeats results only if the calls come in the same
 * order.
 */
#include "platform/core/Random.h"

namespace bs {
namespace {

// splitmix64 seeds xoshiro256**; both are tiny, fast and well studied.
std::uint64_t state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::InitState(std::uint64_t seed) {
  // SplitMix advances seed through its reference, so the four words come from successive steps.
  for (auto& s : state) s = SplitMix(seed);
}

std::uint64_t Random::NextBits() {
  std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
  // Taken before state[1] changes below; the order of these updates defines the sequence.
  std::uint64_t t = state[1] << 17;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 45);
  return result;
}

float Random::Value() {
  // 24 bits spread over [0, 1] with both ends reachable.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because the span can exceed int: from -2147483648 to 2147483647 it is
  // 4294967295.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextBits() % span));
}

Vec3 Random::InsideUnitSphere() {
  // Draws from the enclosing cube until a point falls inside the sphere, about 52% of tries, so
  // the number of values consumed varies.
  for (;;) {
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

}  // namespace bs
