#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace bs {

// The ready-made looks of the game's small effects.
enum class ParticleEffect { Explosion, Hit, Ghost, DoubleKill };

// Round particles thrown out from the object: a burst when played, and
// optionally a steady stream while playing. Each particle flies at its start
// speed, falls with gravity, and blends size and colour over its life.
// Particles live in world space, so moving the object leaves them behind.
class ParticleSystem : public Renderer {
 public:
  ParticleSystem();

  bool playOnAwake = true;     // play each time the object is shown
  bool loop = false;           // keep streaming after `duration`
  float duration = 1.0f;       // seconds a stream runs per play
  int burstCount = 20;         // particles thrown out by Play
  float rateOverTime = 0;      // particles per second while playing
  float startLifetime = 0.6f;  // seconds
  float startSpeedMin = 1.0f;  // world units per second
  float startSpeedMax = 3.0f;  // world units per second
  float startSize = 0.25f;     // world units across, at birth
  float endSize = 0.0f;        // world units across, at death
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float gravityModifier = 0;  // times the world's gravity (0, -9.81)
  float direction = 90;       // degrees, counter-clockwise from +x
  float spread = 360;         // degrees around `direction`
  float shapeRadius = 0;      // world units; particles start inside this circle
  int maxParticles = 512;     // the pool; fixed once the system first plays

  void Play();
  // Stops emitting; live particles run out their lives.
  void Stop();
  // Removes every live particle.
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  // True while playing or while particles are still alive.
  bool isAlive() const { return playing_ || live_ > 0; }
  int particleCount() const { return live_; }

  void UsePreset(ParticleEffect effect);
  // By name ("Explosion", "Hit", "Ghost", "DoubleKill"); false for an unknown one.
  bool UsePreset(std::string_view name);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Draw(Painter& painter) override;

  // Advances the particles by `dt` seconds (Update does this with the frame time).
  void Simulate(float dt);

 private:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age;
    float lifetime;
  };
  float NextUnit();  // [0, 1)
  void EnsurePool();

  std::vector<Particle> particles_;  // the first live_ are alive
  int live_ = 0;
  bool playing_ = false;
  float playTime_ = 0;
  float emitCarry_ = 0;
  std::uint32_t rng_;
};

}  // namespace bs
