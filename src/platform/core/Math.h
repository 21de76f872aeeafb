/*
 * Small value types for points, colours and 2D placements, with the scalar helpers that go with
 * them. Angles are given in degrees and turned into radians only around the trigonometric calls.
 * Degenerate input, such as a vector too short to normalise or a placement that cannot be
 * inverted, gets a fixed fallback value rather than a division by nearly zero.
 */
#pragma once

#include <cmath>

namespace bs {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Compares the floats exactly, without tolerance, so results that differ only by rounding are
  // unequal.
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float len = Length();
    // A vector of length 1e-5 or less has no dependable direction and gives the zero vector, so
    // callers can't assume a length of one.
    return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // Signed angle in degrees from a to b, counter-clockwise positive.
  static float SignedAngle(Vec2 a, Vec2 b) {
    // The first argument is the cross product and the second the dot product, so neither vector
    // needs unit length. From (1, 0) to (0, 1) they are 1 and 0, which gives 90; swapping the
    // vectors gives -90.
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * kRad2Deg;
  }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}  // NOLINT: 2D points widen freely

  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

struct Color {
  // A default colour is opaque white, not black or transparent.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// A 2D affine placement: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2 {
  // The pairs (a, b) and (c, d) are the images of the x and y axes, and (tx, ty) that of the
  // origin. The defaults leave points unchanged.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scales first, then rotates, then moves. With t (5, 0), 90 degrees and s (2, 1), the point (1,
  // 0) becomes (2, 0), then (0, 2), then (5, 2), apart from rounding.
  static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // The right-hand placement acts first: (p * q).Apply(v) equals p.Apply(q.Apply(v)) up to
  // rounding. A parent therefore goes on the left of its child, and swapping them changes the
  // result.
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, as suits directions and offsets, which have no position.
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 Inverse() const {
    float det = a * d - b * c;
    // A determinant this small means that an axis has collapsed, for example through a scale of
    // zero. The result is then the identity, which a caller can't tell from a real inverse.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is the old one sent through the inverted axes and negated. For a scale of 2
    // with tx 6, ia is 0.5 and the new tx is -3, so x = 6 maps back to 0.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

// Expects lo to be no greater than hi. A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t is not clamped, so values outside 0 to 1 extrapolate: Lerp(2, 4, 1.5) is 5.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself prevents overshoot and makes the arrival exact. From 1 towards 5
  // in steps of 3, the first call gives 4 and the second 5. A negative maxDelta moves away from
  // the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
  Vec2 d = target - current;
  float len = d.Length();
  // The zero test matters when maxDistance is negative: the first test then fails even at the
  // target, and the division below would be by zero.
  if (len <= maxDistance || len == 0.0f) return target;
  // Scales the whole offset, so the direction is kept. From (0, 0) towards (6, 8) with a distance
  // of 5, the length is 10, the factor 0.5 and the result (3, 4).
  return current + d * (maxDistance / len);
}

}  // namespace bs
