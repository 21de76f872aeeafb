#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class b2Joint;

namespace bs {

class PhysicsSystem;
class Rigidbody2D;

// Pins this object's body to another body, or to a point in the world, at an
// anchor about which it turns freely. Needs a Rigidbody2D on the same object.
// Switching the component off releases the body; switching it on pins it again
// at the same anchors.
class HingeJoint2D final : public Component {
 public:
  ~HingeJoint2D() override;

  // None pins to the world.
  Rigidbody2D* connectedBody() const;
  void SetConnectedBody(Rigidbody2D* body);
  Vec2 anchor() const { return anchor_; }  // this object's local space
  void SetAnchor(Vec2 anchor);
  // The connected object's local space, or world space without a connected body.
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec2 anchor);
  // When on, the connected anchor is taken, the first time the joint is made,
  // as the point that then coincides with the anchor.
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  // Whether the two pinned bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);
  // The joint is in the world (its bodies exist and it is switched on).
  bool isConnected() const { return joint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Engine side.
  // Makes the joint if it should exist; false while a body it needs is missing.
  bool Build();
  void JointGone() { joint_ = nullptr; }
  void Forget();
  b2Joint* joint() const { return joint_; }
  int registryIndex = -1;  // slot in the system's list

 private:
  void Release();
  void Rebuild();

  Ref<Rigidbody2D> connectedBody_;
  bool hasConnectedBody_ = false;  // set, even if it has gone since
  Vec2 anchor_;                    // local units
  Vec2 connectedAnchor_;           // local or world units
  bool autoConfigure_ = true;
  bool configured_ = false;
  bool enableCollision_ = false;
  PhysicsSystem* system_ = nullptr;
  b2Joint* joint_ = nullptr;
};

}  // namespace bs
