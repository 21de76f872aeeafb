#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace bs {

class Collider2D;

// What a cast met first.
struct RaycastHit2D {
  Collider2D* collider = nullptr;  // null: nothing was met
  Vec2 point;                      // the contact point on the collider's surface
  Vec2 normal;                     // the surface's normal there, pointing away from the collider
  Vec2 centroid;                   // where the cast circle's centre stands at the contact
  float distance = 0;              // how far the centre travelled to get there
  float fraction = 0;              // distance as a share of the distance asked for

  explicit operator bool() const { return collider != nullptr; }
};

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

  // The first solid collider (triggers never stop a body) that a circle moving
  // from `origin` along `direction` meets within `distance`: what a moving
  // body of that radius would hit, against the world as the last step left it.
  // A collider the circle touches at the origin is met there (fraction 0)
  // only when the motion goes into it, so a cast may start where an earlier
  // one ended; one the circle's centre starts inside is never met.
  // Equally near hits go to the earliest created collider.
  static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                 unsigned layerMask = kAllLayers);

  // Layers by index (ProjectSettings::NameToLayer); the matrix stays symmetric.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // A bit for every layer that `layer` collides with: the mask for a cast
  // that meets what a body on that layer would.
  static unsigned GetLayerCollisionMask(int layer);
};

}  // namespace bs
