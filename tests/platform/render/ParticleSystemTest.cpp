/*
 * Steps a particle effect by hand and checks how many particles live, when the effect ends, what
 * hiding it does and where gravity takes it. Time moves only through Simulate, as no engine frames
 * are run, so the counts follow from the steps given. The gravity test alone draws a frame, to
 * read positions back as pixels.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"

namespace {

class ParticleSystemTest : public test::RenderFixture {
 protected:
  bs::ParticleSystem& Effect() {
    auto& o = scene().CreateObject("fx");
    auto& ps = o.AddComponent<bs::ParticleSystem>();
    return ps;
  }
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeAndStopLetsParticlesRunOut) {
  auto& ps = Effect();  // plays when created
  EXPECT_EQ(ps.particleCount(), 20);
  ps.Simulate(0.5f);
  EXPECT_EQ(ps.particleCount(), 20);
  ps.Simulate(0.2f);  // past the 0.6 s lifetime
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isAlive());  // still playing its 1 s
  // Brings the total to 1.1 s, past the playing time.
  ps.Simulate(0.4f);
  EXPECT_FALSE(ps.isAlive());

  ps.rateOverTime = 100;
  ps.loop = true;
  ps.Play();
  ps.Simulate(0.1f);
  EXPECT_EQ(ps.particleCount(), 30);  // the burst and 10 streamed
  ps.Stop();
  // The oldest particles are now 0.2 s old, well short of 0.6 s.
  ps.Simulate(0.1f);
  EXPECT_EQ(ps.particleCount(), 30);  // nothing new, nothing died yet
  EXPECT_TRUE(ps.isAlive());
}

TEST_F(ParticleSystemTest, PoolCapsTheCountHidingClearsItAndShowingPlaysItAfresh) {
  auto& ps = Effect();
  // Drops the burst made on creation, so what follows counts emitted particles alone.
  ps.Clear();
  ps.Emit(10000);
  EXPECT_EQ(ps.particleCount(), ps.maxParticles);
  ps.gameObject().SetActive(false);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.gameObject().SetActive(true);  // a pooled effect taken again
  EXPECT_EQ(ps.particleCount(), ps.burstCount);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDownAndPresetsAreFoundByName) {
  auto& ps = Effect();
  ps.Clear();
  // Without a starting speed, gravity is the only thing that moves them.
  ps.startSpeedMin = ps.startSpeedMax = 0;
  ps.gravityModifier = 1;
  ps.startLifetime = 10;
  ps.Emit(50);
  // Speed grows before each move: 9.81 x 0.01 x (1+2+3+4+5) = 1.47.
  for (int i = 0; i < 5; ++i) ps.Simulate(0.1f);
  // Drawn where they fell: 1.47 units below after five 0.1 s steps.
  render->DrawFrame();
  EXPECT_NE(PixelAt({0, -1.47f}) & 0xFF, 0u);
  EXPECT_EQ(PixelAt({0, 0}), 0u);

  bs::LogCapture log;
  EXPECT_TRUE(ps.UsePreset("Explosion"));
  EXPECT_EQ(ps.burstCount, 60);
  EXPECT_FALSE(ps.UsePreset("Confetti"));
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "Confetti"));
}

}  // namespace
