/*
 * Turns collider shapes into Box2D fixtures and keeps them in step with the scene. Bind picks the
 * nearest usable Rigidbody2D up the hierarchy, or makes a static body of the collider's own, and
 * EmitShapes then feeds a FixtureBuilder that creates the fixtures. SyncBeforeStep compares the
 * cached layer, hierarchy key, scale and shape frame with the scene, and refilters, rebinds or
 * rebuilds only on a difference. A set system_ and body_ mean the collider is in the world, and
 * many methods test them before they touch Box2D.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeSink.h"

namespace bs {
namespace {

std::atomic<std::uint64_t> nextCreationOrder{1};

// Box2D asserts on shapes it cannot handle; such pieces are dropped here.
constexpr float kWeld = 2.0f * b2_linearSlop;               // points closer than this count as one
// Catches points that lie far enough apart to pass the weld test but almost in one line.
constexpr float kSmallestArea = 1e-5f;                      // m^2
constexpr std::uint64_t kRootKey = 1469598103934665603ull;  // the hierarchy key of an object without parents

// The tolerance grows with the value: 0.00001 around 0, about 0.01 around 1000. It absorbs the
// rounding that comes from recomputing a frame relative to a moving body.
bool Near(const Affine2& x, const Affine2& y) {
  auto close = [](float p, float q) { return std::fabs(p - q) <= 1e-5f * (1.0f + std::fabs(q)); };
  return close(x.a, y.a) && close(x.b, y.b) && close(x.c, y.c) && close(x.d, y.d) && close(x.tx, y.tx) &&
         close(x.ty, y.ty);
}

}  // namespace

// Turns a collider's geometry into fixtures on its body.
class FixtureBuilder final : public ShapeSink {
 public:
  // Fills one definition that is reused for each piece of the collider. The user data points back
  // to the collider, which is what FromFixture reads.
  explicit FixtureBuilder(Collider2D& collider) : c_(collider) {
    const PhysicsMaterial2D fallback;
    const PhysicsMaterial2D& m = c_.material_ ? *c_.material_ : fallback;
    def_.friction = m.friction;
    def_.restitution = m.bounciness;
    def_.density = 1.0f;  // spreads the body's set mass (Rigidbody2D::RefreshMass)
    def_.isSensor = c_.isTrigger_;
    def_.userData.pointer = reinterpret_cast<std::uintptr_t>(&c_);
  }

  void AddCircle(Vec2 center, float radius) override {
    // Written as a negated comparison so that a NaN radius is dropped too.
    if (!(radius > b2_linearSlop)) return Drop();
    b2CircleShape shape;
    shape.m_p.Set(center.x, center.y);
    shape.m_radius = radius;
    Add(shape);
  }

  void AddPolygon(const Vec2* points, int count) override {
    if (count < 3 || count > b2_maxPolygonVertices) return Drop();
    b2Vec2 pts[b2_maxPolygonVertices];
    float twiceArea = 0;
    for (int i = 0; i < count; ++i) {
      // Each point is checked against all earlier ones, since b2PolygonShape merges close points
      // itself and could be left with fewer than three.
      for (int j = 0; j < i; ++j)
        if ((points[i] - points[j]).Length() < kWeld) return Drop();
      pts[i].Set(points[i].x, points[i].y);
      Vec2 a = points[i], b = points[(i + 1) % count];
      // Shoelace sum: a unit square gives 2 or -2 depending on its winding, hence the fabs and the
      // half below.
      twiceArea += a.x * b.y - a.y * b.x;
    }
    if (std::fabs(twiceArea) * 0.5f < kSmallestArea) return Drop();
    b2PolygonShape shape;
    // Set builds the convex hull, so either winding will do, but a concave outline would have its
    // dents filled.
    shape.Set(pts, count);
    Add(shape);
  }

  void AddEdge(Vec2 a, Vec2 b) override {
    if ((b - a).Length() < kWeld) return;  // a repeated point in a line is harmless
    b2EdgeShape shape;
    shape.SetTwoSided({a.x, a.y}, {b.x, b.y});
    Add(shape);
  }

  bool dropped() const { return dropped_; }

 private:
  void Add(const b2Shape& shape) {
    // CreateFixture clones the shape, so the caller's local shape may end right after this call.
    def_.shape = &shape;
    c_.fixtures_.push_back(c_.body_->CreateFixture(&def_));
  }
  void Drop() { dropped_ = true; }

  Collider2D& c_;
  b2FixtureDef def_;
  bool dropped_ = false;
};

// Each collider gets a number of its own, counting up from 1. Relaxed order is enough because the
// counter guards no other data.
Collider2D::Collider2D() : creationOrder_(nextCreationOrder.fetch_add(1, std::memory_order_relaxed)) {}

Collider2D::~Collider2D() {
  // Normally gone in OnDestroy; only the world-side pieces are safe to touch here.
  if (body_ && system_) {
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    system_->Unregister(*this);
  }
  fixtures_.clear();
}

void Collider2D::SetIsTrigger(bool trigger) {
  // Without this, setting the same value again would rebuild the fixtures and end their contacts.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // Rebuilt rather than flipped: touching contacts end now as what they were,
  // and begin again next step as the new kind.
  ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<const PhysicsMaterial2D> material) {
  material_ = std::move(material);
  const PhysicsMaterial2D fallback;
  const PhysicsMaterial2D& m = material_ ? *material_ : fallback;
  // Friction and bounciness can change in place, so the fixtures and their contacts survive.
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(m.friction);
    f->SetRestitution(m.bounciness);
  }
  // Touching contacts keep the mix they were made with unless told.
  if (!body_) return;
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    b2Contact* contact = e->contact;
    // The list covers the whole body, which may carry other colliders' fixtures as well.
    if (FromFixture(contact->GetFixtureA()) == this || FromFixture(contact->GetFixtureB()) == this) {
      contact->ResetFriction();
      contact->ResetRestitution();
    }
  }
}

Collider2D* Collider2D::FromFixture(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Measures from the point to each piece of each fixture and keeps the nearest surface point. A
// point inside a piece comes back unchanged, as it does when the collider has no fixtures.
Vec2 Collider2D::ClosestPoint(Vec2 worldPoint) const {
  if (!body_ || fixtures_.empty()) return worldPoint;
  b2Vec2 point{worldPoint.x, worldPoint.y};
  b2DistanceProxy probe;
  probe.Set(&point, 1, 0.0f);
  b2Transform identity;
  identity.SetIdentity();
  Vec2 best = worldPoint;
  float bestDistance = -1;
  for (b2Fixture* f : fixtures_) {
    const b2Shape* shape = f->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2DistanceInput input;
      input.proxyA.Set(shape, child);
      input.proxyB = probe;
      input.transformA = body_->GetTransform();
      input.transformB = identity;
      // Counts a circle's radius; without it the distance would be to the circle's centre.
      input.useRadii = true;
      b2SimplexCache cache;
      // b2Distance reads the cache as a starting guess, so it must be marked empty for a fresh
      // query.
      cache.count = 0;
      b2DistanceOutput out;
      b2Distance(&out, &cache, &input);
      if (out.distance <= 0.0f) return worldPoint;  // inside
      if (bestDistance < 0 || out.distance < bestDistance) {
        bestDistance = out.distance;
        best = {out.pointA.x, out.pointA.y};
      }
    }
  }
  return best;
}

void Collider2D::OnEnable() {
  ++epoch_;
  Bind();
  // Bind leaves both unset when there is no physics system or when it is locked.
  if (system_ && body_) system_->Register(*this);
}

void Collider2D::OnDisable() { Leave(); }

void Collider2D::OnDestroy() { Leave(); }

// The order matters: Unbind does nothing once system_ is null. That null also makes a second call,
// from OnDestroy after OnDisable, harmless.
void Collider2D::Leave() {
  if (!system_) return;
  system_->Unregister(*this);
  Unbind();
  system_ = nullptr;  // only a collider in the world is known to the system
}

void Collider2D::ShapeChanged() {
  if (!body_ || !system_ || system_->Locked("change a collider")) return;
  Rebuild();
}

// Begins at the collider's own object, so a body there wins over one on a parent. Bodies not yet
// awake, being destroyed or without a Box2D body are passed over.
Rigidbody2D* Collider2D::FindRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    auto* rb = t->gameObject().GetComponent<Rigidbody2D>();
    if (rb && rb->awoken() && !rb->dying() && rb->body()) return rb;
  }
  return nullptr;
}

bool Collider2D::OnOwnBody() const { return !rigidbody_ || &rigidbody_->gameObject() == &gameObject(); }

// Hashes the addresses of all ancestors into one key, so a change of parent anywhere above shows
// as a different key. The object itself is not part of it, and without parents the key stays
// kRootKey. Scales multiply per axis: 2 under a parent of 3 gives 6.
Collider2D::Lineage Collider2D::Walk() const {
  const Transform& own = gameObject().transform();
  Lineage l{kRootKey, own.localScale().xy()};
  for (const Transform* t = own.parent(); t; t = t->parent()) {
    l.key = (l.key ^ reinterpret_cast<std::uintptr_t>(t)) * 1099511628211ull;
    Vec3 s = t->localScale();
    l.scale = {l.scale.x * s.x, l.scale.y * s.y};
  }
  return l;
}

// Maps local shape points into the body's space. On its own object's body only the scale is left,
// as the body carries position and rotation. Otherwise the body's pose is taken out of the
// collider's world matrix: with an unrotated body at (5, 0) and a collider at (7, 0), the offset
// is (2, 0).
Affine2 Collider2D::ShapeFrame(Vec2 worldScale) const {
  if (onOwnBody_) return {worldScale.x, 0, 0, worldScale.y, 0, 0};
  Pose2 body = WorldPoseOf(rigidbody_->transform());
  return Affine2::TRS(body.position, body.rotation, {1, 1}).Inverse() * WorldMatrixOf(transform());
}

void Collider2D::Bind() {
  PhysicsSystem* system = PhysicsSystem::Current();
  if (!system || system->Locked("add a collider")) return;
  system_ = system;
  rigidbody_ = FindRigidbody();
  if (rigidbody_) {
    body_ = rigidbody_->body();
    rigidbody_->Attach(*this);
  } else {
    // Created unlisted, so the system does not step it; TakeUpChanges calls its BeforeStep.
    ownBody_.Create(*system, transform(), BodyLink::Motion::Static, false);
    ownBody_.Enable(true);
    body_ = ownBody_.body();
  }
  layer_ = gameObject().layer();
  hierarchyKey_ = Walk().key;
  // Has to be set before BuildFixtures, because ShapeFrame chooses its path by it.
  onOwnBody_ = OnOwnBody();
  BuildFixtures();
  // Runs after the fixtures exist, since the body's mass is spread over them.
  if (rigidbody_) rigidbody_->RefreshMass();
}

void Collider2D::Unbind() {
  if (!system_) return;
  // Fixtures go first, while their body still exists; destroying the body would free them and
  // leave fixtures_ with dead pointers.
  DestroyFixtures();
  if (rigidbody_) {
    rigidbody_->Detach(*this);
    rigidbody_->RefreshMass();
    rigidbody_ = nullptr;
  }
  ownBody_.Destroy();
  body_ = nullptr;
}

void Collider2D::Rebind() {
  if (!system_ || !body_) return;
  Rigidbody2D* nearest = FindRigidbody();
  // The same body as before: the fixtures can stay, and only the new key is taken up.
  if (nearest == rigidbody_ && (nearest || ownBody_.body())) {
    hierarchyKey_ = Walk().key;
    return;
  }
  Unbind();
  Bind();
}

// Drops all pointers into the world without a single Box2D call, unlike Unbind, which destroys
// what they point to.
void Collider2D::Forget() {
  fixtures_.clear();
  ownBody_.Forget();
  body_ = nullptr;
  rigidbody_ = nullptr;
  system_ = nullptr;
  registryIndex = -1;
}

void Collider2D::ForgetFixture(b2Fixture* fixture) { std::erase(fixtures_, fixture); }

void Collider2D::BuildFixtures() {
  // Remembers the scale and frame the fixtures are built with; TakeUpChanges compares against
  // these.
  shapeScale_ = Walk().scale;
  shapeFrame_ = ShapeFrame(shapeScale_);
  FixtureBuilder builder(*this);
  EmitShapes(shapeFrame_, builder);
  // Warns once per collider, since a rebuild can happen as often as every step.
  if (builder.dropped() && !warnedEmpty_) {
    warnedEmpty_ = true;
    Log::Warning("'" + gameObject().name() + "': a collider shape is too small or flat for physics and is left out");
  }
}

void Collider2D::DestroyFixtures() {
  if (body_)
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  fixtures_.clear();
}

void Collider2D::Refilter() {
  // Makes Box2D check the filter of existing contacts again, which it would not do by itself after
  // a layer change.
  for (b2Fixture* f : fixtures_) f->Refilter();
}

void Collider2D::Rebuild() {
  DestroyFixtures();
  BuildFixtures();
  if (rigidbody_) rigidbody_->RefreshMass();
}

void Collider2D::SyncBeforeStep(float step) {
  // Most colliders sit on unchanged objects without parents: nothing to do.
  if (!body_) return;
  const GameObject& go = gameObject();
  const Transform& t = go.transform();
  // The stored key is tested as well as the parent, so an object that has just lost its parent
  // still takes the long way. An own body with a placement or sweep pending is not settled and
  // goes on to its BeforeStep.
  if (!t.parent() && hierarchyKey_ == kRootKey && go.layer() == layer_ && t.localScale().xy() == shapeScale_ &&
      (!ownBody_.body() || ownBody_.Settled({t.localPosition().xy(), t.localRotation()})))
    return;
  TakeUpChanges(step);
}

void Collider2D::TakeUpChanges(float step) {
  if (int layer = gameObject().layer(); layer != layer_) {
    layer_ = layer;
    Refilter();
  }
  Lineage now = Walk();
  if (now.key != hierarchyKey_) {
    hierarchyKey_ = now.key;
    // On a body of its own object the nearest body cannot have changed.
    if (!rigidbody_ || !onOwnBody_) {
      Rebind();
      // Rebind unbinds before it binds, so it can end without a body if Bind is refused.
      if (!body_) return;
    }
  }
  // On the object's own body the scale alone decides, and an exact test will do. Elsewhere the
  // frame is computed anew from two world placements, so only a difference beyond rounding
  // rebuilds. After a rebind the cached values are fresh, which avoids building twice.
  if (onOwnBody_ ? !(now.scale == shapeScale_) : !Near(ShapeFrame(now.scale), shapeFrame_)) Rebuild();
  // Comes after any rebind, which may have created or removed the collider's own body.
  if (ownBody_.body()) ownBody_.BeforeStep(step);
}

}  // namespace bs
