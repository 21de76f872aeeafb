#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/BodyLink.h"

namespace bs {

class Collider2D;

enum class RigidbodyType2D {
  Dynamic,    // moved by forces, gravity and contacts; drives its object's placement
  Kinematic,  // moved by its velocity or its transform; pushes dynamic bodies, feels nothing
  Static,     // moved only by its transform
};

enum class ForceMode2D {
  Force,    // acts over the next step only (N, or N*m for torque)
  Impulse,  // changes the velocity at once (N*s, or N*m*s for torque)
};

// A body in the physics world. The colliders of this object and of its
// children without bodies of their own are its shapes. The mass is set here,
// not derived from the shapes; the shapes only spread it (rotational inertia).
//
// Switching the object off takes the body out of the simulation; switching
// it on again puts it at its transform's placement, at rest.
class Rigidbody2D final : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  float mass() const { return mass_; }
  void SetMass(float kilograms);
  float linearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Sweeps against other moving bodies too (fast small bodies such as bullets).
  bool continuousCollision() const { return continuous_; }
  void SetContinuousCollision(bool on);

  // Zero while the body is out of the simulation.
  Vec2 velocity() const;  // m/s
  void SetVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees/s, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);
  Vec2 position() const;   // the body's world position; the transform's when out of the simulation
  float rotation() const;  // degrees
  bool IsAwake() const;
  // In the simulation: awake or asleep, not switched off.
  bool IsSimulated() const;

  // Only dynamic bodies in the simulation respond.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Engine side, for colliders and joints.
  b2Body* body() const { return link_.body(); }
  bool dying() const { return dying_; }
  void Attach(Collider2D& collider);
  void Detach(Collider2D& collider);
  // Spreads the set mass over the attached shapes again.
  void RefreshMass();

 private:
  bool CreateBody();
  void AdoptColliders();
  void ApplySettings();
  bool Editable(const char* what) const;

  BodyLink link_;
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;          // kg
  float linearDrag_ = 0.0f;    // 1/s, slows linear motion
  float angularDrag_ = 0.05f;  // 1/s, slows rotation
  float gravityScale_ = 1.0f;  // multiplies the world's gravity
  bool continuous_ = false;
  bool dying_ = false;
  bool warnedNoSystem_ = false;
  std::vector<Collider2D*> colliders_;
};

}  // namespace bs
