/*
 * Runs two separate generators, one behind Random and one behind PlayRandom, so that draws for
 * looks do not shift the sequence that play depends on. Both are RandomStreams: Seed fills the
 * four state words, NextBits steps them, and the other methods map those bits to numbers and
 * points.
 */
#include "platform/core/Random.h"

namespace bs {
namespace {

// splitmix64 seeds xoshiro256**; both are tiny, fast and well studied.
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must lie between 1 and 63, since a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint64_t kPlaySeed = 0x5EEDull;

RandomStream& Looks() {
  static RandomStream stream;
  return stream;
}

RandomStream& Play() {
  static RandomStream stream(kPlaySeed);
  return stream;
}

}  // namespace

void RandomStream::Seed(std::uint64_t seed) {
  // SplitMix advances this method's own copy of the seed, so the four words differ and even seed 0
  // cannot leave the all-zero state, from which xoshiro never moves.
  for (auto& s : state_) s = SplitMix(seed);
}

std::uint64_t RandomStream::NextBits() {
  std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  // Taken before state_[1] is mixed below; the order of these steps defines the sequence.
  std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

float RandomStream::Value() {
  // 24 bits spread over [0, 1] with both ends reachable.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomStream::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, as the span of the full int range does not fit an int. Range(2, 5) has span 3
  // and yields 2, 3 or 4.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextBits() % span));
}

Vec3 RandomStream::InsideUnitSphere() {
  for (;;) {
    // Braces evaluate left to right, so x, y and z take their draws in a fixed order. Points
    // outside the sphere are drawn again, so the number of draws varies.
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

Vec2 RandomStream::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    // (0.9, 0.9) has squared length 1.62 and is drawn again.
    if (p.SqrLength() <= 1.0f) return p;
  }
}

void Random::InitState(std::uint64_t seed) { Looks().Seed(seed); }
float Random::Range(float min, float max) { return Looks().Range(min, max); }
int Random::Range(int min, int max) { return Looks().Range(min, max); }
float Random::Value() { return Looks().Value(); }
Vec3 Random::InsideUnitSphere() { return Looks().InsideUnitSphere(); }
Vec2 Random::InsideUnitCircle() { return Looks().InsideUnitCircle(); }

void PlayRandom::Restart() { Play().Seed(kPlaySeed); }
float PlayRandom::Range(float min, float max) { return Play().Range(min, max); }
int PlayRandom::Range(int min, int max) { return Play().Range(min, max); }
Vec3 PlayRandom::InsideUnitSphere() { return Play().InsideUnitSphere(); }

}  // namespace bs
