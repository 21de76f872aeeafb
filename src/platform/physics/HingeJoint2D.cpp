/*
 * Keeps one revolute joint in line with the component's settings. The setters store a value and
 * call Rebuild, which replaces an existing joint; without one, the value waits for the next Build.
 * When Build returns false, because the world is locked or a body is not there yet, OnEnable and
 * Rebuild ask the system for a later attempt. The configured_ flag outlives switching off and on,
 * so an anchor worked out once is kept.
 */
#include "platform/physics/HingeJoint2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace bs {
namespace {

// The scale is fixed at 1 because Box2D bodies have none. A frame at (2, 0) without rotation maps
// world (5, 1) to (3, 1).
b2Vec2 LocalTo(Pose2 frame, Vec2 world) {
  Vec2 p = Affine2::TRS(frame.position, frame.rotation, {1, 1}).Inverse().Apply(world);
  return {p.x, p.y};
}

}  // namespace

HingeJoint2D::~HingeJoint2D() { Release(); }

Rigidbody2D* HingeJoint2D::connectedBody() const { return connectedBody_.get(); }

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  hasConnectedBody_ = body != nullptr;
  configured_ = false;
  Rebuild();
}

void HingeJoint2D::SetAnchor(Vec2 anchor) {
  anchor_ = anchor;
  configured_ = false;
  Rebuild();
}

void HingeJoint2D::SetConnectedAnchor(Vec2 anchor) {
  connectedAnchor_ = anchor;
  // Left on, automatic configuration could overwrite this explicit anchor in the next Build.
  autoConfigure_ = false;
  Rebuild();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  configured_ = false;
  Rebuild();
}

void HingeJoint2D::SetEnableCollision(bool on) {
  enableCollision_ = on;
  Rebuild();
}

void HingeJoint2D::OnEnable() {
  system_ = PhysicsSystem::Current();
  if (!system_) return;
  system_->Register(*this);
  if (!Build()) system_->RequestJointBuild(*this);
}

void HingeJoint2D::OnDisable() {
  // The joint goes first, while system_ is still set: Release reaches the world through it.
  Release();
  if (system_) system_->Unregister(*this);
  system_ = nullptr;  // only a hinge in the world is known to the system
}

void HingeJoint2D::OnDestroy() { OnDisable(); }

void HingeJoint2D::Forget() {
  joint_ = nullptr;
  system_ = nullptr;
  registryIndex = -1;
}

void HingeJoint2D::Release() {
  if (joint_ && system_ && !system_->Locked("release a joint")) system_->world().DestroyJoint(joint_);
  joint_ = nullptr;
}

void HingeJoint2D::Rebuild() {
  if (!joint_) return;
  Release();
  if (system_ && !Build()) system_->RequestJointBuild(*this);
}

bool HingeJoint2D::Build() {
  // True means that no further attempt is wanted, not that a joint exists; the error exits below
  // return it too.
  if (joint_ || !system_ || !isActiveAndEnabled()) return true;
  if (system_->Locked("make a joint")) return false;
  Rigidbody2D* own = GetComponent<Rigidbody2D>();
  if (!own) {
    Log::Error("'" + gameObject().name() + "': HingeJoint2D needs a Rigidbody2D on the same object");
    return true;
  }
  Rigidbody2D* other = connectedBody_.get();
  // A null reference alone would read as a hinge pinned to the world, so the flag tells a lost
  // body from none.
  if (hasConnectedBody_ && !other) {
    Log::Warning("'" + gameObject().name() + "': the hinge's connected body is gone; the hinge stays open");
    return true;
  }
  if (other == own) {
    Log::Error("'" + gameObject().name() + "': a hinge cannot connect a body to itself");
    return true;
  }
  if (!own->body() || (other && !other->body())) return false;  // a body has not woken yet

  Vec2 worldAnchor = transform().TransformPoint(anchor_);
  if (autoConfigure_ && !configured_) {
    connectedAnchor_ = other ? other->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    configured_ = true;
  }
  Vec2 worldConnected = other ? other->transform().TransformPoint(connectedAnchor_) : connectedAnchor_;
  Pose2 ownPose = WorldPoseOf(transform());
  Pose2 otherPose = other ? WorldPoseOf(other->transform()) : Pose2{};

  b2RevoluteJointDef def;
  def.bodyA = other ? other->body() : &system_->groundBody();
  def.bodyB = own->body();
  def.localAnchorA = LocalTo(otherPose, worldConnected);
  def.localAnchorB = LocalTo(ownPose, worldAnchor);
  // The present angle of B relative to A becomes the joint's zero: own at 90 degrees and other at
  // 30 give 60 degrees, about 1.05 radians. The subtraction must follow the order of bodyA and
  // bodyB above.
  def.referenceAngle = (ownPose.rotation - otherPose.rotation) * kDeg2Rad;
  def.collideConnected = enableCollision_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  joint_ = system_->world().CreateJoint(&def);
  return true;
}

}  // namespace bs
