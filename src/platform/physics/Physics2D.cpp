/*
 * Passes calls from game code to the current PhysicsSystem and runs circle queries on its world. A
 * query has two stages: QueryAABB proposes fixtures near the circle's bounding box, then
 * CircleQuery filters them by layer and tests the exact shapes. Without a system, the setters and
 * queries log a warning and do nothing more, while the two getters quietly return defaults.
 */
#include "platform/physics/Physics2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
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

class CircleQuery final : public b2QueryCallback {
 public:
  CircleQuery(Vec2 center, float radius, unsigned mask, std::vector<Collider2D*>& out) : mask_(mask), out_(out) {
    circle_.m_p.Set(center.x, center.y);
    circle_.m_radius = radius;
    // The centre is already in world space, so the circle needs no transform of its own.
    identity_.SetIdentity();
  }

  // Returning true keeps the query going; false would end it at this fixture.
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = Collider2D::FromFixture(fixture);
    // Bit n of the mask stands for layer n: a mask of 8 lets only layer 3 through.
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
  // Cleared before the system check, so old hits do not survive a call that finds no system.
  results.clear();
  PhysicsSystem* system = Running("OverlapCircle");
  if (!system) return 0;
  // A negative radius counts as 0, which also keeps the box's lower bound from passing its upper
  // one.
  radius = std::max(0.0f, radius);
  CircleQuery query(center, radius, layerMask, results);
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  system->world().QueryAABB(&query, box);
  // The broad phase reports in the order of its tree, which shifts as objects move; sorting makes
  // the result repeatable.
  std::sort(results.begin(), results.end(),
            [](const Collider2D* x, const Collider2D* y) { return x->creationOrder() < y->creationOrder(); });
  return static_cast<int>(results.size());
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // The system stores which layers collide, the opposite of ignoring, hence the negation here and
  // in the getter.
  if (PhysicsSystem* system = Running("IgnoreLayerCollision")) system->SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsSystem* system = PhysicsSystem::Current();
  return system ? !system->LayersCollide(layerA, layerB) : false;
}

}  // namespace bs
