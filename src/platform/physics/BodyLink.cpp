/*
 * Keeps a Box2D body and a scene transform in agreement across physics steps, converting between
 * world poses and parent-local values. BeforeStep brings transform changes to the body, either as
 * a jump or as a velocity that covers the distance in one step. AfterStep then gives the body its
 * own velocity back, or writes the body's motion to the transform. Both sides remember the last
 * shared placement, and a difference from it is how a move by game code is noticed.
 */
#include "platform/physics/BodyLink.h"

#include <box2d/b2_body.h>
#include <box2d/b2_common.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"

namespace bs {
namespace {

b2BodyType TypeOf(BodyLink::Motion motion, bool promoted) {
  switch (motion) {
    case BodyLink::Motion::Dynamic:
      return b2_dynamicBody;
    case BodyLink::Motion::Kinematic:
      return b2_kinematicBody;
    case BodyLink::Motion::Static:
      return promoted ? b2_kinematicBody : b2_staticBody;
  }
  return b2_staticBody;
}

// Brings an angle into -pi to pi so that a sweep takes the short way: from 350 to 10 degrees the
// raw difference is -340, which becomes +20.
float WrapRadians(float a) {
  a = std::remainder(a, 2.0f * kPi);
  return a;
}

// A move longer than a body may travel in one step is a placement, not motion.
constexpr float kLongestSweep = 0.9f * b2_maxTranslation;
// Box2D cuts velocities that would exceed its limits per step, and a sweep would then stop short;
// 0.9 keeps some distance from that limit.
constexpr float kWidestTurn = 0.9f * b2_maxRotation;

}  // namespace

Affine2 WorldMatrixOf(const Transform& t) {
  Affine2 m;
  for (const Transform* a = &t; a; a = a->parent()) {
    Vec2 p = a->localPosition().xy(), s = a->localScale().xy();
    float r = a->localRotation();
    Affine2 local = r == 0 ? Affine2{s.x, 0, 0, s.y, p.x, p.y} : Affine2::TRS(p, r, s);
    m = local * m;
  }
  return m;
}

// A child at (1, 0) under a parent at (5, 0), scaled by 2 and turned by 90 degrees: scaling gives
// (2, 0), turning (0, 2), the offset (5, 2). Rotations are simply added and not wrapped.
Pose2 WorldPoseOf(const Transform& t) {
  // One walk up, applying each parent's scale, rotation and offset in turn.
  Pose2 pose{t.localPosition().xy(), t.localRotation()};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    Vec2 s = a->localScale().xy();
    Vec2 p{pose.position.x * s.x, pose.position.y * s.y};
    if (float r = a->localRotation(); r != 0) {
      float c = std::cos(r * kDeg2Rad), n = std::sin(r * kDeg2Rad);
      p = {c * p.x - n * p.y, n * p.x + c * p.y};
      pose.rotation += r;
    }
    pose.position = p + a->localPosition().xy();
  }
  return pose;
}

void SetWorldPose(Transform& t, Pose2 pose) {
  float z = t.localPosition().z;
  const Transform* parent = t.parent();
  if (!parent) {
    t.SetLocalPosition({pose.position, z});
    t.SetLocalRotation(pose.rotation);
    return;
  }
  Vec2 s = parent->localScale().xy();
  if (!parent->parent() && s.x != 0 && s.y != 0) {
    // Under a root, as most children are: undo its offset, rotation and scale.
    Vec2 d = pose.position - parent->localPosition().xy();
    // The steps of WorldPoseOf in reverse: (5, 2) less the offset (5, 0) is (0, 2), turned back by
    // 90 degrees (2, 0), divided by the scale 2 (1, 0).
    float r = parent->localRotation();
    if (r != 0) {
      float c = std::cos(r * kDeg2Rad), n = std::sin(r * kDeg2Rad);
      d = {c * d.x + n * d.y, -n * d.x + c * d.y};
    }
    t.SetLocalPosition({Vec2{d.x / s.x, d.y / s.y}, z});
    t.SetLocalRotation(pose.rotation - r);
    return;
  }
  // Deeper hierarchies, and roots with a zero scale that cannot be divided by, go through the
  // whole parent matrix.
  t.SetLocalPosition({WorldMatrixOf(*parent).Inverse().Apply(pose.position), z});
  t.SetLocalRotation(pose.rotation - parent->rotation());
}

BodyLink::~BodyLink() { Destroy(); }

void BodyLink::Create(PhysicsSystem& system, Transform& transform, Motion motion, bool listed) {
  // An earlier body must go while system_ still names the world it belongs to.
  Destroy();
  system_ = &system;
  listed_ = listed;
  sweeping_ = false;
  transform_ = &transform;
  motion_ = motion;
  promoted_ = false;
  enabled_ = false;
  Pose2 pose = WorldPoseOf(transform);
  b2BodyDef def;
  def.type = TypeOf(motion_, promoted_);
  def.position.Set(pose.position.x, pose.position.y);
  def.angle = pose.rotation * kDeg2Rad;
  def.enabled = false;
  body_ = system.world().CreateBody(&def);
  lastPose_ = pose;
  RememberLocal();
  if (listed_) system.Register(*this);
}

void BodyLink::Destroy() {
  if (!body_) return;
  if (system_) {
    system_->Unregister(*this);
    system_->world().DestroyBody(body_);
  }
  body_ = nullptr;
  system_ = nullptr;
}

void BodyLink::Forget() {
  body_ = nullptr;
  system_ = nullptr;
  registryIndex = -1;
}

void BodyLink::SetMotion(Motion motion) {
  motion_ = motion;
  if (!body_) return;
  b2BodyType type = TypeOf(motion_, promoted_);
  if (body_->GetType() != type) body_->SetType(type);
  // A dynamic body takes the transform's placement at once; the others take it at the next step,
  // without a sweep.
  if (motion_ == Motion::Dynamic) {
    Teleport(WorldPoseOf(*transform_));
  } else {
    placeNext_ = true;
  }
}

void BodyLink::Enable(bool on) {
  if (!body_) return;
  enabled_ = on;
  if (on) {
    body_->SetEnabled(true);
    body_->SetLinearVelocity({0, 0});
    body_->SetAngularVelocity(0);
    PlaceFromTransform();
  } else {
    body_->SetEnabled(false);
  }
}

void BodyLink::PlaceFromTransform() {
  if (!body_) return;
  Teleport(WorldPoseOf(*transform_));
  // Moves made between now and the next step are then placed as well, instead of being swept and
  // pushing bodies aside.
  placeNext_ = true;
}

void BodyLink::Teleport(Pose2 pose) {
  body_->SetTransform({pose.position.x, pose.position.y}, pose.rotation * kDeg2Rad);
  // SetTransform does not wake a sleeping body, which would otherwise stay hanging at its new
  // place.
  if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
  lastPose_ = pose;
  RememberLocal();
}

void BodyLink::RememberLocal() {
  lastLocal_ = transform_->localPosition().xy();
  lastLocalRotation_ = transform_->localRotation();
}

// Puts back the velocity the body had before the sweep; left alone, the sweep's velocity would
// carry it past the target in the next step.
void BodyLink::EndSweep() {
  sweeping_ = false;
  body_->SetLinearVelocity({heldVelocity_.x, heldVelocity_.y});
  body_->SetAngularVelocity(heldAngular_);
}

void BodyLink::BeforeStep(float step) {
  if (!enabled_) return;
  if (sweeping_) EndSweep();  // unlisted links end last step's sweep only now
  if (motion_ == Motion::Dynamic) {
    // Compared locally so that a child body is not dragged by its parent.
    Vec3 local = transform_->localPosition();
    // An exact comparison works because RememberLocal stored these same floats, read back from the
    // transform.
    if (local.x != lastLocal_.x || local.y != lastLocal_.y || transform_->localRotation() != lastLocalRotation_)
      Teleport(WorldPoseOf(*transform_));
    return;
  }
  Pose2 target = WorldPoseOf(*transform_);
  if (placeNext_) {
    placeNext_ = false;
    Teleport(target);
    return;
  }
  if (target == lastPose_) return;
  const b2Vec2& at = body_->GetPosition();
  // Measured from the body itself and not from lastPose_, so small errors left by earlier steps
  // are made good.
  Vec2 move = target.position - Vec2{at.x, at.y};
  float turn = WrapRadians(target.rotation * kDeg2Rad - body_->GetAngle());
  if (move.Length() > kLongestSweep || std::fabs(turn) > kWidestTurn) {
    Teleport(target);
    return;
  }
  lastPose_ = target;
  // Box2D never moves a static body by velocity, so it has to become kinematic before it can
  // sweep.
  if (motion_ == Motion::Static && !promoted_) {
    promoted_ = true;
    body_->SetType(b2_kinematicBody);
  }
  const b2Vec2& v = body_->GetLinearVelocity();
  heldVelocity_ = {v.x, v.y};
  heldAngular_ = body_->GetAngularVelocity();
  // A move of 0.1 m in a step of 0.02 s needs 5 m/s. The step must not be zero.
  body_->SetLinearVelocity({move.x / step, move.y / step});
  body_->SetAngularVelocity(turn / step);
  sweeping_ = true;
}

void BodyLink::AfterStep() {
  if (!enabled_ || (motion_ == Motion::Static && !sweeping_)) return;
  // After a sweep the transform is already at the target, so nothing is written back to it.
  if (sweeping_) {
    EndSweep();
    return;
  }
  if (!body_->IsAwake()) return;
  // A kinematic body without velocity has not moved; skipping it keeps rounding errors out of the
  // transform.
  if (motion_ == Motion::Kinematic) {
    const b2Vec2& v = body_->GetLinearVelocity();
    if (v.x == 0 && v.y == 0 && body_->GetAngularVelocity() == 0) return;
  }
  const b2Vec2& p = body_->GetPosition();
  SetWorldPose(*transform_, {{p.x, p.y}, body_->GetAngle() * kRad2Deg});
  RememberLocal();
  // Read back from the transform, not the body, so that rounding in the conversion does not look
  // like a move at the next step.
  if (motion_ == Motion::Kinematic) lastPose_ = WorldPoseOf(*transform_);
}

}  // namespace bs
