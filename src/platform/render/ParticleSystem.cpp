/*
 * Simulates and draws a burst or stream of round particles from a fixed pool whose first `live_`
 * slots are alive. Emit fills slots at the end of that range, Simulate ages and moves them and
 * closes gaps, and Draw turns each into a dot. Play starts the clock and throws the burst; after
 * that, Simulate feeds the stream through Emit until `duration` runs out. Presets only set the
 * public fields, so they take effect with the next particles or colours computed.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Painter.h"

namespace bs {
namespace {
constexpr float kGravity = -9.81f;  // world units per second squared

// Effects draw from their own random stream so that showing them never
// changes what the game's seeded random source yields.
std::uint32_t NextSeed() {
  // Shared by all systems and stepped for each new one, so two effects made in a row get different
  // streams.
  static std::uint32_t counter = 0x9E3779B9u;
  counter = counter * 1664525u + 1013904223u;
  // The low bit is forced on because the xorshift in NextUnit would stay at zero for good if
  // seeded with zero.
  return counter | 1u;
}

Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

ParticleSystem::ParticleSystem() : rng_(NextSeed()) {}

float ParticleSystem::NextUnit() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
  // and never rounds up to 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::EnsurePool() {
  // Sizes the pool only while it is empty, so later changes to `maxParticles` do nothing. Zero or
  // a negative value still gives one slot.
  if (particles_.empty()) particles_.resize(static_cast<std::size_t>(maxParticles > 0 ? maxParticles : 1));
}

// Each time it is shown, so that a pooled effect plays again.
void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // A pooled effect starts afresh when it is shown again.
  playing_ = false;
  Clear();
}

// Restarts the clock and the carry but keeps live particles, so playing again mid-effect adds a
// second burst to the first.
void ParticleSystem::Play() {
  EnsurePool();
  playing_ = true;
  playTime_ = 0;
  emitCarry_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { live_ = 0; }

void ParticleSystem::Emit(int count) {
  EnsurePool();
  Vec2 origin = gameObject().transform().position().xy();
  // A full pool drops the rest of the request; no living particle is replaced.
  for (int i = 0; i < count && live_ < static_cast<int>(particles_.size()); ++i) {
    // With direction 90 and spread 90 the angle runs from 45 up to 135 degrees.
    float angle = (direction + (NextUnit() - 0.5f) * spread) * kDeg2Rad;
    float speed = Lerp(startSpeedMin, startSpeedMax, NextUnit());
    Vec2 dir{std::cos(angle), std::sin(angle)};
    // The square root spreads particles evenly over the circle's area; a plain random radius would
    // crowd the centre. A draw of 0.25 gives half of `shapeRadius`.
    float r = shapeRadius * std::sqrt(NextUnit());
    float a = NextUnit() * 2 * kPi;
    particles_[static_cast<std::size_t>(live_++)] = {origin + Vec2{std::cos(a), std::sin(a)} * r, dir * speed, 0,
                                                     startLifetime};
  }
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  Vec2 gravity{0, kGravity * gravityModifier};
  for (int i = 0; i < live_;) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last live particle fills the gap and `i` stays put, because the moved one has not been
      // aged in this step yet.
      p = particles_[static_cast<std::size_t>(--live_)];  // order does not matter
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!playing_) return;
  playTime_ += dt;
  if (rateOverTime > 0) {
    // The fraction is carried between steps so slow rates still emit. At 20 per second and 0.016 s
    // steps the carry goes 0.32, 0.64, 0.96, 1.28: the fourth step emits one and keeps 0.28.
    emitCarry_ += rateOverTime * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  // Checked after emitting, so the step that reaches `duration` still adds its share.
  if (!loop && playTime_ >= duration) playing_ = false;
}

void ParticleSystem::Draw(Painter& painter) {
  for (int i = 0; i < live_; ++i) {
    const Particle& p = particles_[static_cast<std::size_t>(i)];
    // A zero lifetime counts as fully aged, which avoids dividing by zero for a particle drawn
    // before its first step.
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
    painter.DrawWorldDot(p.position, Lerp(startSize, endSize, t), Mix(startColor, endColor, t));
  }
  // Sends the queued dots now, so they keep this system's place in the sorting order instead of
  // landing over renderers drawn later.
  painter.FlushDots();
}

void ParticleSystem::UsePreset(ParticleEffect effect) {
  // Shared defaults come first so that nothing lingers from an earlier preset; Ghost then narrows
  // `spread`. `duration`, `maxParticles` and `playOnAwake` are left as they were.
  loop = false;
  rateOverTime = 0;
  direction = 90;
  spread = 360;
  switch (effect) {
    case ParticleEffect::Explosion:
      burstCount = 60;
      startLifetime = 0.7f;
      startSpeedMin = 2;
      startSpeedMax = 7;
      startSize = 0.45f;
      endSize = 0.1f;
      gravityModifier = 0.3f;
      shapeRadius = 0.2f;
      startColor = {1.0f, 0.85f, 0.3f, 1};
      endColor = {0.8f, 0.2f, 0.05f, 0};
      break;
    case ParticleEffect::Hit:
      burstCount = 12;
      startLifetime = 0.3f;
      startSpeedMin = 1.5f;
      startSpeedMax = 4;
      startSize = 0.15f;
      endSize = 0.02f;
      gravityModifier = 0;
      shapeRadius = 0;
      startColor = {1, 1, 1, 1};
      endColor = {1, 0.9f, 0.6f, 0};
      break;
    case ParticleEffect::Ghost:
      burstCount = 25;
      startLifetime = 1.2f;
      startSpeedMin = 0.3f;
      startSpeedMax = 1.2f;
      startSize = 0.5f;
      endSize = 0.8f;
      // Negative, so the particles drift upward at about 0.49 units per second squared.
      gravityModifier = -0.05f;
      shapeRadius = 0.3f;
      spread = 90;
      startColor = {0.85f, 0.9f, 1, 0.7f};
      endColor = {0.85f, 0.9f, 1, 0};
      break;
    case ParticleEffect::DoubleKill:
      burstCount = 80;
      startLifetime = 1.0f;
      startSpeedMin = 3;
      startSpeedMax = 8;
      startSize = 0.3f;
      endSize = 0.05f;
      gravityModifier = 0.6f;
      shapeRadius = 0.1f;
      startColor = {1, 0.95f, 0.2f, 1};
      endColor = {1, 0.3f, 0.8f, 0};
      break;
  }
}

bool ParticleSystem::UsePreset(std::string_view name) {
  static constexpr std::pair<std::string_view, ParticleEffect> kNames[] = {{"Explosion", ParticleEffect::Explosion},
                                                                           {"Hit", ParticleEffect::Hit},
                                                                           {"Ghost", ParticleEffect::Ghost},
                                                                           {"DoubleKill", ParticleEffect::DoubleKill}};
  for (auto& [n, e] : kNames)
    if (n == name) {
      UsePreset(e);
      return true;
    }
  Log::Error("ParticleSystem: no effect named '" + std::string(name) + "'");
  return false;
}

}  // namespace bs
