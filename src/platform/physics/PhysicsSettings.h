#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/ProjectSettings.h"

namespace bs {

// How the physics world runs, as the project declares it.
struct PhysicsSettings {
  using LayerMasks = std::array<std::uint32_t, ProjectSettings::kLayerCount>;

  float fixedStep = 0.02f;     // seconds per step; the app gives it to the engine's settings
  int velocityIterations = 8;  // solver passes per step
  int positionIterations = 3;  // overlap-correction passes per step
  Vec2 gravity{0.0f, -9.81f};  // m/s^2
  // Entry l holds a bit for every layer that layer l collides with.
  LayerMasks layerCollisionMasks = AllLayersCollide();

  bool LayersCollide(int a, int b) const;
  // Sets both directions: the matrix stays symmetric. Logs and ignores bad layers.
  void SetLayersCollide(int a, int b, bool collide);

  static LayerMasks AllLayersCollide();
};

}  // namespace bs
