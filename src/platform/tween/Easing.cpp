/*
 * Pure functions that map linear progress to eased progress or to a punch's offset, with the end
 * values returned before any formula runs.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace bs {
namespace {
// One full wave spans 3 units of 10 t, or 0.3 of the tween.
constexpr float kElasticPeriod = 2 * kPi / 3;  // radians per unit of 10 t
}

const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "linear";
    case Ease::InQuad:
      return "in-quad";
    case Ease::OutQuad:
      return "out-quad";
    case Ease::InElastic:
      return "in-elastic";
    case Ease::OutElastic:
      return "out-elastic";
  }
  return "?";
}

float Evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  // Needed for an exact end: the out-elastic formula gives about 1.0005 at 1.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InElastic:
      return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElasticPeriod) + 1;
  }
  return t;
}

float PunchCurve(float t, int vibrato, float elasticity) {
  if (t <= 0 || t >= 1) return 0;
  const int swings = std::max(1, vibrato);
  float along = t * static_cast<float>(swings);
  // The cap keeps rounding just below t = 1 from starting an extra swing. With 4 swings,
  // elasticity 0.5 and t = 0.375, along is 1.5, swing 1, strength 0.75 and side -0.5, so the
  // offset is -0.375.
  int swing = std::min(static_cast<int>(along), swings - 1);
  float strength = static_cast<float>(swings - swing) / static_cast<float>(swings);
  float side = swing % 2 == 0 ? 1.0f : -Clamp01(elasticity);
  return std::sin(kPi * (along - static_cast<float>(swing))) * strength * side;
}

}  // namespace bs
