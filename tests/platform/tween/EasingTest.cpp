#include <gtest/gtest.h>

#include "platform/tween/Easing.h"

namespace {

using bs::Ease;

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InElastic, Ease::OutElastic}) {
    EXPECT_EQ(bs::Evaluate(e, 0), 0.0f) << bs::EaseName(e);
    EXPECT_EQ(bs::Evaluate(e, 1), 1.0f) << bs::EaseName(e);
    EXPECT_EQ(bs::Evaluate(e, 1.5f), 1.0f) << bs::EaseName(e) << " past the end";
  }
}

TEST(EasingTest, CurvesHaveTheirShapes) {
  struct Case {
    Ease ease;
    float t, value;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f}, {Ease::InQuad, 0.5f, 0.25f},  {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.9f, 0.81f},  {Ease::OutQuad, 0.1f, 0.19f},
  };
  for (const Case& c : cases) EXPECT_NEAR(bs::Evaluate(c.ease, c.t), c.value, 1e-6f) << bs::EaseName(c.ease);

  // Elastic ones overshoot: out past the end early, in below the start late.
  float outMax = 0, inMin = 0;
  for (int i = 1; i < 100; ++i) {
    outMax = std::max(outMax, bs::Evaluate(Ease::OutElastic, i / 100.f));
    inMin = std::min(inMin, bs::Evaluate(Ease::InElastic, i / 100.f));
  }
  EXPECT_GT(outMax, 1.2f);
  EXPECT_LT(inMin, -0.2f);
  EXPECT_NEAR(bs::Evaluate(Ease::OutElastic, 0.3f), 1 - bs::Evaluate(Ease::InElastic, 0.7f), 1e-5f) << "mirror images";
}

TEST(EasingTest, PunchSwingsOutComesBackAndWeakens) {
  // One swing: out and back, never past the start.
  EXPECT_NEAR(bs::PunchCurve(0.5f, 1, 1), 1.0f, 1e-6f);
  for (int i = 0; i <= 20; ++i) EXPECT_GE(bs::PunchCurve(i / 20.f, 1, 1), 0.0f);
  // Four swings: the second goes back past the start, weaker; no elasticity, not past.
  EXPECT_NEAR(bs::PunchCurve(0.125f, 4, 1), 1.0f, 1e-6f);
  EXPECT_NEAR(bs::PunchCurve(0.375f, 4, 1), -0.75f, 1e-6f);
  EXPECT_NEAR(bs::PunchCurve(0.375f, 4, 0), 0.0f, 1e-6f);
  EXPECT_EQ(bs::PunchCurve(1, 4, 1), 0.0f);
}

}  // namespace
