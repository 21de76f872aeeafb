#pragma once

#include <array>
#include <span>

#include "platform/core/Math.h"

namespace bs {
class GameObject;
}

namespace KX {

// The bullet's path as the aim guide shows it: from the muzzle to the first
// solid contact and on to the second, found with the physics query the
// bullet itself meets (a cast of its own disc against the layers it collides
// with; triggers such as enemies are passed), each bounce reflected as the
// two surfaces' materials mix. A contact that ends a flight (an opening, a
// barrel, TNT, the player) ends the path there. Moving bodies are met where
// they stand now, and a dynamic one is taken to bounce the bullet as a wall
// would.
class AimingLinePath {
 public:
  static constexpr int kLegs = 2;

  // What of the bullet decides its path.
  struct Bullet {
    float radius = 0.14f;  // world units
    unsigned layerMask = 0xFFFFFFFFu;
    float friction = 0;
    float bounciness = 1;
  };
  // The bullet's disc, layers and surface, as its object carries them.
  static Bullet BulletOf(const bs::GameObject& bullet);

  // Follows the bullet from `origin` along `direction`, each leg at most
  // `reach` long. A zero direction gives the origin alone.
  void Trace(bs::Vec2 origin, bs::Vec2 direction, float reach, const Bullet& bullet);
  // A straight line from `origin` to `end`, no contacts.
  void Straight(bs::Vec2 origin, bs::Vec2 end);

  // The bullet's centre: the origin, then where it stands at each contact
  // (or where a leg that met nothing ends).
  std::span<const bs::Vec2> points() const { return {points_.data(), static_cast<std::size_t>(pointCount_)}; }
  // The points on the surfaces where the bullet touches them, one per contact.
  std::span<const bs::Vec2> contacts() const { return {contacts_.data(), static_cast<std::size_t>(contactCount_)}; }

 private:
  std::array<bs::Vec2, kLegs + 1> points_{};
  std::array<bs::Vec2, kLegs> contacts_{};
  int pointCount_ = 0;
  int contactCount_ = 0;
};

}  // namespace KX
