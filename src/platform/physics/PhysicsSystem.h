#pragma once

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSettings.h"

class b2World;
class b2Body;

namespace bs {

class BodyLink;
class Collider2D;
class ContactQueue;
class HingeJoint2D;
class PhysicsDebugView;

// Owns the Box2D world and runs it, once per fixed step, after every
// FixedUpdate of that step:
//  1. colliders take up changes of layer, scale and parent, and those
//     without a Rigidbody2D move their static bodies to their transforms;
//  2. Rigidbody2D bodies take up their objects' placement (BodyLink.h says how);
//  3. the world steps;
//  4. dynamic and moving kinematic bodies write their objects' placement;
//  5. the contacts that began and ended in the step are delivered
//     (ContactQueue.h says in which order and to whom);
//  6. the debug view, when on, collects the world's outlines.
//
// One system exists at a time; the physics components find it when they wake.
// It may go before or after the scenes: whichever goes first, the other lets go.
class PhysicsSystem final : public EngineSystem {
 public:
  explicit PhysicsSystem(PhysicsSettings settings = {});
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static PhysicsSystem* Current();

  void FixedStep(float step) override;

  const PhysicsSettings& settings() const { return settings_; }
  Vec2 gravity() const { return settings_.gravity; }
  void SetGravity(Vec2 gravity);
  bool LayersCollide(int a, int b) const { return settings_.LayersCollide(a, b); }
  void SetLayersCollide(int a, int b, bool collide);
  PhysicsDebugView& debugView() { return *debugView_; }
  // Bodies in the world, the one anchoring world-pinned joints included.
  int bodyCount() const;

  // Engine side, for the physics components. A world that every body has
  // left starts over before it is used again, as it was on the first load.
  b2World& world();
  // True (after logging what was refused) while the world is stepping.
  bool Locked(const char* what) const;
  // A static body at the origin, for joints anchored to the world.
  b2Body& groundBody();
  void Register(BodyLink& link);
  void Unregister(BodyLink& link);
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void Register(HingeJoint2D& joint);
  void Unregister(HingeJoint2D& joint);
  // Makes the joint at the next step, once its bodies exist.
  void RequestJointBuild(HingeJoint2D& joint);

 private:
  class WorldCallbacks;

  void BuildRequestedJoints();
  void RefilterAll();
  void StartWorld();

  PhysicsSettings settings_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactQueue> contacts_;
  std::unique_ptr<WorldCallbacks> callbacks_;
  std::unique_ptr<PhysicsDebugView> debugView_;
  b2Body* ground_ = nullptr;
  bool used_ = false;  // something has been in the world since it started
  std::vector<BodyLink*> links_;
  std::vector<Collider2D*> colliders_;
  std::vector<HingeJoint2D*> joints_;
  std::vector<HingeJoint2D*> jointRequests_;
};

}  // namespace bs
