/*
 * Keeps a Box2D body in line with a component's settings and lifetime. The settings live in fields
 * here, so they can be chosen before a body exists; ApplySettings copies them over at creation,
 * and later setters pass changes on directly. The body is held through link_, and the attached
 * colliders supply its shapes. Angles are in degrees on this side and in radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"

namespace bs {
namespace {

BodyLink::Motion MotionOf(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic:
      return BodyLink::Motion::Dynamic;
    case RigidbodyType2D::Kinematic:
      return BodyLink::Motion::Kinematic;
    case RigidbodyType2D::Static:
      return BodyLink::Motion::Static;
  }
  return BodyLink::Motion::Static;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() = default;  // the link takes its body out of the world if it is still there

// Without a body this fails quietly; during a step, Locked logs what was refused.
bool Rigidbody2D::Editable(const char* what) const { return link_.body() && !link_.system()->Locked(what); }

bool Rigidbody2D::CreateBody() {
  if (link_.body()) return true;
  PhysicsSystem* system = PhysicsSystem::Current();
  if (!system) {
    if (!warnedNoSystem_)
      Log::Warning("'" + gameObject().name() + "': no physics system is running; its body stays out of the simulation");
    warnedNoSystem_ = true;
    return false;
  }
  // A refusal here is not final: OnEnable tries again the next time it runs without a body.
  if (system->Locked("create a body")) return false;
  link_.Create(*system, transform(), MotionOf(bodyType_));
  ApplySettings();
  return true;
}

void Rigidbody2D::AdoptColliders() {
  // Colliders below that were on a farther body, or on their own, are ours now.
  std::vector<Collider2D*> below;
  gameObject().GetComponentsInChildren(below);
  for (Collider2D* c : below) c->Rebind();
}

void Rigidbody2D::ApplySettings() {
  b2Body* b = link_.body();
  if (!b) return;
  b->SetLinearDamping(linearDrag_);
  b->SetAngularDamping(angularDrag_);
  b->SetGravityScale(gravityScale_);
  b->SetBullet(continuous_);
  RefreshMass();
}

void Rigidbody2D::Awake() {
  if (CreateBody()) AdoptColliders();
}

void Rigidbody2D::OnEnable() {
  if (!link_.body() && CreateBody()) AdoptColliders();
  if (Editable("switch a body on")) link_.Enable(true);
}

void Rigidbody2D::OnDisable() {
  if (Editable("switch a body off")) link_.Enable(false);
}

// The list is moved out first, because a Detach during the loop would otherwise erase from the
// vector being walked. The dying flag is raised before that, so dying() already answers true while
// the colliders rebind, and the body goes last.
void Rigidbody2D::OnDestroy() {
  dying_ = true;
  auto attached = std::move(colliders_);
  colliders_.clear();
  for (Collider2D* c : attached) c->Rebind();
  link_.Destroy();
}

void Rigidbody2D::Attach(Collider2D& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
}

void Rigidbody2D::Detach(Collider2D& collider) { std::erase(colliders_, &collider); }

void Rigidbody2D::RefreshMass() {
  b2Body* b = link_.body();
  // Only dynamic bodies have a mass in Box2D, and it ignores mass changes while the world is
  // locked.
  if (!b || b->GetType() != b2_dynamicBody || b->GetWorld()->IsLocked()) return;
  // Goes back to the mass the shapes' densities give; otherwise GetMassData would return what an
  // earlier call set here.
  b->ResetMassData();
  b2MassData shapes;
  b->GetMassData(&shapes);
  b2MassData set;
  set.mass = mass_;
  set.center = shapes.center;
  set.I = shapes.mass > 0 ? shapes.I * (mass_ / shapes.mass) : 0.0f;
  b->SetMassData(&set);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  // Stored before the check, so a type chosen before the body exists is the one CreateBody uses.
  bodyType_ = type;
  if (!Editable("change a body type")) return;
  link_.SetMotion(MotionOf(type));
  // Box2D works the mass out from the shapes again when a body changes type, so the chosen mass
  // has to be put back.
  RefreshMass();
}

void Rigidbody2D::SetMass(float kilograms) {
  // Written as a negation so that NaN, which fails every comparison, is caught along with zero and
  // negative values.
  if (!(kilograms > 0)) {
    Log::Warning("'" + gameObject().name() + "': a body's mass must be above 0; using 0.0001 kg");
    kilograms = 0.0001f;
  }
  mass_ = kilograms;
  RefreshMass();
}

void Rigidbody2D::SetLinearDrag(float drag) {
  // Negative drag would speed the body up, so -2 is stored as 0. With the arguments in this order,
  // NaN becomes 0 too.
  linearDrag_ = std::max(0.0f, drag);
  if (b2Body* b = link_.body()) b->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  if (b2Body* b = link_.body()) b->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (b2Body* b = link_.body()) b->SetGravityScale(scale);
}

void Rigidbody2D::SetContinuousCollision(bool on) {
  continuous_ = on;
  if (b2Body* b = link_.body()) b->SetBullet(on);
}

bool Rigidbody2D::IsSimulated() const { return link_.body() && link_.body()->IsEnabled(); }

bool Rigidbody2D::IsAwake() const { return IsSimulated() && link_.body()->IsAwake(); }

Vec2 Rigidbody2D::velocity() const {
  if (!IsSimulated()) return {};
  const b2Vec2& v = link_.body()->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  // A velocity given while the body is out of the simulation is dropped, not kept for later.
  if (IsSimulated()) link_.body()->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
  return IsSimulated() ? link_.body()->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (IsSimulated()) link_.body()->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const {
  if (!IsSimulated()) return WorldPoseOf(transform()).position;
  // This is the body's origin, which need not be its centre of mass.
  const b2Vec2& p = link_.body()->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  return IsSimulated() ? link_.body()->GetAngle() * kRad2Deg : WorldPoseOf(transform()).rotation;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  b2Body* b = link_.body();
  // The body may be null here, so IsSimulated has to be tested before it is used.
  if (!IsSimulated() || b->GetType() != b2_dynamicBody) return;
  // On a 2 kg body, a force of 10 N over a 0.02 s step adds 0.1 m/s, while an impulse of 10 N*s
  // adds 5 m/s at once. The true argument wakes a sleeping body.
  if (mode == ForceMode2D::Force)
    b->ApplyForceToCenter({force.x, force.y}, true);
  else
    b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  b2Body* b = link_.body();
  if (!IsSimulated() || b->GetType() != b2_dynamicBody) return;
  // Here the divisor is the inertia set by RefreshMass, not the mass.
  if (mode == ForceMode2D::Force)
    b->ApplyTorque(torque, true);
  else
    b->ApplyAngularImpulse(torque, true);
}

}  // namespace bs
