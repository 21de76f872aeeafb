#pragma once

#include "platform/core/Math.h"

class b2Body;

namespace bs {

class PhysicsSystem;
class Transform;

// A world placement in the plane: position and rotation about z in degrees.
struct Pose2 {
  Vec2 position;
  float rotation = 0;  // degrees
  bool operator==(const Pose2&) const = default;
};

Pose2 WorldPoseOf(const Transform& transform);
// The same placement as Transform::LocalToWorld, without trigonometry for the
// unrotated objects that most hierarchies are made of.
Affine2 WorldMatrixOf(const Transform& transform);
// Sets the world position (keeping the local z) and rotation.
void SetWorldPose(Transform& transform, Pose2 pose);

// A Box2D body and the scene object whose placement it shares (engine side of
// Rigidbody2D and of colliders that have no body of their own).
//
// Dynamic bodies lead: after each step they write their object's placement.
// If game code moved the object since, the body jumps there before the next
// step. Static and kinematic bodies follow their object: before each step they
// sweep to where the transform is, by velocity, so that they push dynamic
// bodies on the way. A static body that moves once runs as a kinematic body
// from then on. A freshly placed body and a jump too long for one step are
// placed directly instead of swept.
class BodyLink {
 public:
  enum class Motion { Dynamic, Kinematic, Static };

  BodyLink() = default;
  ~BodyLink();
  BodyLink(const BodyLink&) = delete;
  BodyLink& operator=(const BodyLink&) = delete;

  // Makes the body at the transform's placement, switched off until Enable.
  // A listed link is stepped by the system; an unlisted one (a collider's own
  // static body) by its owner, which calls BeforeStep only.
  void Create(PhysicsSystem& system, Transform& transform, Motion motion, bool listed = true);
  void Destroy();
  // The world is going away: drop the body without touching it.
  void Forget();

  b2Body* body() const { return body_; }
  PhysicsSystem* system() const { return system_; }
  Motion motion() const { return motion_; }
  void SetMotion(Motion motion);

  // On: placed at the transform, at rest. Off: out of the simulation.
  void Enable(bool on);
  // Places the body at its transform now and again at the next step.
  void PlaceFromTransform();

  void BeforeStep(float step);
  void AfterStep();
  // A static or kinematic body that is where `pose` says, with nothing pending.
  bool Settled(Pose2 pose) const { return !placeNext_ && !sweeping_ && pose == lastPose_; }

  int registryIndex = -1;  // slot in the system's list

 private:
  void Teleport(Pose2 pose);
  void RememberLocal();
  void EndSweep();

  PhysicsSystem* system_ = nullptr;
  b2Body* body_ = nullptr;
  Transform* transform_ = nullptr;
  Motion motion_ = Motion::Static;
  bool listed_ = true;
  bool enabled_ = false;    // in the simulation
  bool promoted_ = false;   // static, but moved by its transform: runs kinematic
  bool placeNext_ = false;  // next step places instead of sweeping
  bool sweeping_ = false;   // this step's velocity comes from a transform move
  Vec2 heldVelocity_;       // m/s, a kinematic body's own velocity during a sweep
  float heldAngular_ = 0;   // rad/s
  Vec2 lastLocal_;          // dynamic: the local placement last written or taken
  float lastLocalRotation_ = 0;
  Pose2 lastPose_;  // static/kinematic: the world placement last followed
};

}  // namespace bs
