/*
 * Answers spatial queries against the running physics world and passes gravity and layer-pair
 * settings through to it. A query hands Box2D's broad phase a box around the region of interest;
 * the callback object then tests each reported fixture exactly and gathers colliders or the
 * nearest hit. Shapes are tested where their bodies stand now, so a transform moved since the last
 * step may not show yet. Without a current system, setters and spatial queries log a warning and
 * do nothing or return empty, while the plain getters fall back silently.
 */
#include "platform/physics/Physics2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"

namespace bs {
namespace {

PhysicsSystem* Running(const char* what) {
  PhysicsSystem* system = PhysicsSystem::Current();
  if (!system) Log::Warning(std::string("Physics2D.") + what + ": no physics system is running");
  return system;
}

// Gathers the colliders that overlap a circle, triggers included. The circle is stored in world
// coordinates, hence the identity transform in the overlap test.
class CircleQuery final : public b2QueryCallback {
 public:
  CircleQuery(Vec2 center, float radius, unsigned mask, std::vector<Collider2D*>& out) : mask_(mask), out_(out) {
    circle_.m_p.Set(center.x, center.y);
    circle_.m_radius = radius;
    identity_.SetIdentity();
  }

  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = Collider2D::FromFixture(fixture);
    // Reads the object's layer as it is now, not filterLayer(), so a layer change counts before
    // the next step takes it up. Layer 3 passes a mask of 8, since 8 >> 3 is 1. Returning true
    // continues the query; false would end it.
    if (!c || !((mask_ >> c->gameObject().layer()) & 1u)) return true;
    if (std::find(out_.begin(), out_.end(), c) != out_.end()) return true;  // several fixtures, one collider
    const b2Shape* shape = fixture->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      if (b2TestOverlap(&circle_, 0, shape, child, identity_, fixture->GetBody()->GetTransform())) {
        out_.push_back(c);
        break;
      }
    }
    return true;
  }

 private:
  b2CircleShape circle_;
  b2Transform identity_;
  unsigned mask_;
  std::vector<Collider2D*>& out_;
};

// The nearest solid fixture a moving circle meets, by Box2D's own shape cast
// (it stops where Box2D's continuous collision stops a body).
class CircleCastQuery final : public b2QueryCallback {
 public:
  CircleCastQuery(Vec2 origin, float radius, Vec2 translation, unsigned mask)
      : mask_(mask), translation_(translation.x, translation.y) {
    circle_.m_radius = radius;
    // The proxies point at circle_.m_p and Set copies the radius, so the radius must be assigned
    // first and this object must not be copied. The circle stays at its local origin; start_
    // carries it to the world position.
    circleProxy_.Set(&circle_, 0);
    centreProxy_.m_vertices = &circle_.m_p;
    centreProxy_.m_count = 1;
    centreProxy_.m_radius = 0;
    start_.Set({origin.x, origin.y}, 0);
  }

  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = Collider2D::FromFixture(fixture);
    if (!c || fixture->IsSensor() || !((mask_ >> c->gameObject().layer()) & 1u)) return true;
    const b2Shape* shape = fixture->GetShape();
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2DistanceProxy proxy;
      proxy.Set(shape, child);
      // Closest measures between cores, without radii, so both radii are added back. A circle of
      // 0.5 against a disc of 1 counts as touching when the centres are within 1.5 plus the slop.
      const float reach = circle_.m_radius + proxy.m_radius + b2_linearSlop;
      float lambda = 0;
      Near near = Closest(proxy, xf, start_.p);
      if (near.distance <= reach) {
        // Touching or overlapping at the start: met at once unless the motion
        // leaves it (or starts inside it, where no side says which way is out).
        if (near.distance < b2_epsilon || b2Dot(near.normal, translation_) >= 0) continue;
      } else {
        b2ShapeCastInput input;
        input.proxyA = proxy;
        input.proxyB = circleProxy_;
        input.transformA = xf;
        input.transformB = start_;
        input.translationB = translation_;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &input)) continue;
        lambda = out.lambda;
        // The normal from the closest points there: the cast's own is not
        // reliable on every Box2D 2.4 release.
        near = Closest(proxy, xf, start_.p + lambda * translation_);
        // With the centre on the core no direction can be derived, so the normal is set against
        // the motion.
        if (near.distance < b2_epsilon) {
          near.normal = -translation_;
          near.normal.Normalize();
        }
        if (b2Dot(near.normal, translation_) >= 0) continue;  // grazing
      }
      if (lambda > best_.fraction) continue;
      // Equal fractions go to the collider created first, so the winner doesn't depend on the
      // order in which the broad phase reports fixtures.
      if (lambda == best_.fraction && best_.collider && best_.collider->creationOrder() <= c->creationOrder()) continue;
      const b2Vec2 centre = start_.p + lambda * translation_;
      // Pushes the core point out to the real surface. A circle of 0.5 cast 10 to the right from x
      // = 0 at a disc of radius 1 centred on x = 5 stops near 3.5: fraction about 0.35, normal
      // (-1, 0), point (4, 0).
      const b2Vec2 surface = near.onShape + proxy.m_radius * near.normal;
      best_.collider = c;
      best_.fraction = lambda;
      best_.centroid = {centre.x, centre.y};
      best_.normal = {near.normal.x, near.normal.y};
      best_.point = {surface.x, surface.y};
    }
    return true;
  }

  RaycastHit2D Result(float distance) {
    if (!best_.collider) return {};
    best_.distance = best_.fraction * distance;
    return best_;
  }

 private:
  unsigned mask_;
  b2Vec2 translation_;
  b2CircleShape circle_;
  b2DistanceProxy circleProxy_;
  b2DistanceProxy centreProxy_;
  b2Transform start_;

  struct Near {
    float distance;  // from the shape's core to the centre
    b2Vec2 onShape;  // the core's point nearest the centre
    b2Vec2 normal;   // from there toward the centre
  };
  // The normal has unit length only when the distance isn't near zero, so callers check the
  // distance before using it.
  Near Closest(const b2DistanceProxy& proxy, const b2Transform& xf, b2Vec2 centre) const {
    b2DistanceInput input;
    input.proxyA = proxy;
    input.proxyB = centreProxy_;
    input.transformA = xf;
    input.transformB.Set(centre, 0);
    input.useRadii = false;
    b2SimplexCache cache;
    // b2Distance reads the cache as a starting guess; a zero count makes it start afresh.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &input);
    b2Vec2 n = out.pointB - out.pointA;
    n.Normalize();
    return {out.distance, out.pointA, n};
  }
  RaycastHit2D best_{nullptr, {}, {}, {}, 0, 2.0f};  // fraction above 1: nothing yet
};

}  // namespace

Vec2 Physics2D::gravity() {
  PhysicsSystem* system = PhysicsSystem::Current();
  return system ? system->gravity() : PhysicsSettings{}.gravity;
}

void Physics2D::SetGravity(Vec2 gravity) {
  if (PhysicsSystem* system = Running("SetGravity")) system->SetGravity(gravity);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, unsigned layerMask) {
  std::vector<Collider2D*> results;
  OverlapCircleNonAlloc(center, radius, results, layerMask);
  return results;
}

int Physics2D::OverlapCircleNonAlloc(Vec2 center, float radius, std::vector<Collider2D*>& results, unsigned layerMask) {
  results.clear();
  PhysicsSystem* system = Running("OverlapCircle");
  if (!system) return 0;
  // A negative radius becomes zero, which keeps the box's lower bound from passing its upper one.
  radius = std::max(0.0f, radius);
  CircleQuery query(center, radius, layerMask, results);
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  system->world().QueryAABB(&query, box);
  // Broad-phase order depends on its tree, so sorting by creation gives callers a steadier order.
  std::sort(results.begin(), results.end(),
            [](const Collider2D* x, const Collider2D* y) { return x->creationOrder() < y->creationOrder(); });
  return static_cast<int>(results.size());
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, unsigned layerMask) {
  PhysicsSystem* system = Running("CircleCast");
  const Vec2 u = direction.Normalized();
  // Written as a negation so that a NaN distance is refused too.
  if (!system || u.SqrLength() == 0 || !(distance > 0)) return {};
  radius = std::max(0.0f, radius);
  const Vec2 end = origin + u * distance;
  CircleCastQuery query(origin, radius, u * distance, layerMask);
  b2AABB box;
  // The box spans the circle at both ends of its path; min and max allow for motion to the left or
  // down.
  box.lowerBound.Set(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
  box.upperBound.Set(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
  system->world().QueryAABB(&query, box);
  return query.Result(distance);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsSystem* system = Running("IgnoreLayerCollision")) system->SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsSystem* system = PhysicsSystem::Current();
  return system ? !system->LayersCollide(layerA, layerB) : false;
}

unsigned Physics2D::GetLayerCollisionMask(int layer) {
  // Declared outside the choice below so that the reference has something that lives until the
  // return.
  PhysicsSettings fallback;
  PhysicsSystem* system = PhysicsSystem::Current();
  const PhysicsSettings& settings = system ? system->settings() : fallback;
  unsigned mask = 0;
  for (int other = 0; other < ProjectSettings::kLayerCount; ++other)
    if (settings.LayersCollide(layer, other)) mask |= 1u << other;
  return mask;
}

}  // namespace bs
