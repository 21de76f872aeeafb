#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace bs {

class Collider2D;

// Queries and settings of the running physics world, for game code.
// Without a running PhysicsSystem the queries find nothing.
class Physics2D {
 public:
  static constexpr unsigned kAllLayers = 0xFFFFFFFFu;

  static Vec2 gravity();
  static void SetGravity(Vec2 gravity);

  // Every collider in the simulation, triggers included, that overlaps the
  // circle, each once, in the order the colliders were created.
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, unsigned layerMask = kAllLayers);
  // The same into a caller's buffer (cleared first); returns the count.
  static int OverlapCircleNonAlloc(Vec2 center, float radius, std::vector<Collider2D*>& results,
                                   unsigned layerMask = kAllLayers);

  // Layers by index (ProjectSettings::NameToLayer); the matrix stays symmetric.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace bs
