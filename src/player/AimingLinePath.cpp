/*
 * Predicts the bullet's path by casting its disc from contact to contact and turning the velocity
 * at each surface as the physics would. BulletOf reads the disc and the layers it meets from a
 * bullet object, and Trace uses them to fill the points and contacts. Straight fills the same
 * points without any physics.
 */
#include "player/AimingLinePath.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "shared/Tags.h"

namespace KX {
namespace {

// These end the bullet's flight at the contact (PlayerBullet's rules).
bool EndsFlight(const bs::GameObject& other) {
  return other.CompareTag(Tags::OutOfScreen) || other.CompareTag(Tags::Barrel) || other.CompareTag(Tags::TNT) ||
         other.CompareTag(Tags::Player);
}

bs::PhysicsMaterial2D SurfaceOf(const bs::Collider2D& collider) {
  const auto& material = collider.sharedMaterial();
  return material ? *material : bs::PhysicsMaterial2D{};
}

// Box2D's impulse against a fixed surface: the normal speed turned and
// scaled by the restitution, the tangent slowed by friction up to the
// normal impulse's bound.
bs::Vec2 Bounce(bs::Vec2 velocity, bs::Vec2 normal, float friction, float restitution) {
  // For velocity 0.6, -0.8 on a floor with normal 0, 1, friction 0.25 and restitution 0.5, vn is
  // -0.8 and the normal impulse 1.2. Friction takes 0.3 off the tangent speed, and the result is
  // 0.3, 0.4.
  const float vn = bs::Vec2::Dot(velocity, normal);
  const bs::Vec2 tangentVelocity = velocity - normal * vn;
  const float vt = tangentVelocity.Length();
  const float normalImpulse = -(1 + restitution) * vn;
  const float slow = std::min(vt, friction * normalImpulse);
  const bs::Vec2 tangent = vt > 0 ? tangentVelocity * ((vt - slow) / vt) : bs::Vec2{};
  return tangent - normal * (vn * restitution);
}

}  // namespace

AimingLinePath::Bullet AimingLinePath::BulletOf(const bs::GameObject& bullet) {
  Bullet b;
  b.layerMask = bs::Physics2D::GetLayerCollisionMask(bullet.layer());
  if (const auto* disc = bullet.GetComponent<bs::CircleCollider2D>()) {
    const bs::Vec3 scale = bullet.transform().lossyScale();
    // The larger axis counts, and fabs keeps a mirrored object's radius positive: radius 0.5 at
    // scale -2, 1 gives 1.
    b.radius = disc->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
    const bs::PhysicsMaterial2D surface = SurfaceOf(*disc);
    b.friction = surface.friction;
    b.bounciness = surface.bounciness;
  }
  return b;
}

void AimingLinePath::Trace(bs::Vec2 origin, bs::Vec2 direction, float reach, const Bullet& bullet) {
  pointCount_ = contactCount_ = 0;
  points_[pointCount_++] = origin;
  // Unit speed is enough, since Bounce scales evenly with speed and only the direction is used.
  bs::Vec2 velocity = direction.Normalized();
  bs::Vec2 at = origin;
  for (int leg = 0; leg < kLegs; ++leg) {
    const bs::Vec2 u = velocity.Normalized();
    if (u.SqrLength() == 0) return;  // a dead bounce: the bullet stops there
    const bs::RaycastHit2D hit = bs::Physics2D::CircleCast(at, bullet.radius, u, reach, bullet.layerMask);
    if (!hit) {
      points_[pointCount_++] = at + u * reach;
      return;
    }
    // The path follows the disc's centre, one radius short of the surface, while contacts_ keeps
    // the touching point itself. A miss adds a point but no contact.
    points_[pointCount_++] = hit.centroid;
    contacts_[contactCount_++] = hit.point;
    const bs::GameObject& other = hit.collider->gameObject();
    if (EndsFlight(other)) return;
    const bs::PhysicsMaterial2D surface = SurfaceOf(*hit.collider);
    // Box2D's mixing rules: one frictionless side makes the contact frictionless, and the bouncier
    // side decides the restitution.
    velocity = Bounce(velocity, hit.normal, std::sqrt(bullet.friction * surface.friction),
                      std::max(bullet.bounciness, surface.bounciness));
    at = hit.centroid;
  }
}

void AimingLinePath::Straight(bs::Vec2 origin, bs::Vec2 end) {
  points_[0] = origin;
  points_[1] = end;
  pointCount_ = 2;
  // Clears contacts left by an earlier Trace.
  contactCount_ = 0;
}

}  // namespace KX
