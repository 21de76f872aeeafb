#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace bs {

class PhysicsSystem;
class Rigidbody2D;
class ShapeSink;

// A shape in the physics world. It belongs to the nearest Rigidbody2D on its
// object or above it; without one it gets a static body of its own, which
// follows the object's transform. Its geometry is in the object's local space
// and is scaled by the object's world scale.
//
// A trigger detects overlaps (OnTriggerEnter2D/Exit) without blocking; a solid
// collider reports contacts (OnCollisionEnter2D/Exit). Either needs a dynamic
// body on one side, as in the underlying engine.
class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vec2 offset() const { return offset_; }  // local units
  void SetOffset(Vec2 offset);
  // Null means the default surface (PhysicsMaterial2D{}).
  const std::shared_ptr<const PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<const PhysicsMaterial2D> material);
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }

  // The point of the shape, where the last step left it, nearest to
  // `worldPoint`; the point itself when it lies inside, or when the collider
  // is out of the simulation.
  Vec2 ClosestPoint(Vec2 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Engine side.
  static Collider2D* FromFixture(const b2Fixture* fixture);
  std::uint64_t creationOrder() const { return creationOrder_; }
  int filterLayer() const { return layer_; }
  // Counts the times the collider joined the world; events queued before the
  // latest join are stale for it.
  std::uint32_t epoch() const { return epoch_; }
  b2Body* body() const { return body_; }
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  // Takes up changes of layer, scale and hierarchy since the last step, and
  // moves its own static body, if it has one, to its transform.
  void SyncBeforeStep(float step);
  // Moves to the nearest body if that is no longer the one it is on.
  void Rebind();
  void Forget();
  void ForgetFixture(b2Fixture* fixture);
  int registryIndex = -1;  // slot in the system's list

 protected:
  virtual void EmitShapes(const Affine2& toBody, ShapeSink& sink) const = 0;
  // The geometry changed: rebuild the fixtures.
  void ShapeChanged();

 private:
  friend class FixtureBuilder;

  void Bind();
  void Unbind();
  void Leave();
  void BuildFixtures();
  void DestroyFixtures();
  void Refilter();
  Rigidbody2D* FindRigidbody() const;
  // Who the object's parents are (as a hash) and its world scale, in one walk.
  struct Lineage {
    std::uint64_t key;
    Vec2 scale;
  };
  Lineage Walk() const;
  // Maps the object's local space into its body's frame.
  Affine2 ShapeFrame(Vec2 worldScale) const;
  void Rebuild();
  void TakeUpChanges(float step);
  bool OnOwnBody() const;

  Vec2 offset_;
  bool isTrigger_ = false;
  std::shared_ptr<const PhysicsMaterial2D> material_;

  std::uint64_t creationOrder_;
  std::uint32_t epoch_ = 0;
  PhysicsSystem* system_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  BodyLink ownBody_;  // when no Rigidbody2D is above
  b2Body* body_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  int layer_ = 0;
  Affine2 shapeFrame_;     // object space to body space, as last built
  Vec2 shapeScale_;        // the world scale it was built for
  bool onOwnBody_ = true;  // the body belongs to this object (own Rigidbody2D or its own static body)
  std::uint64_t hierarchyKey_ = 0;
  bool warnedEmpty_ = false;
};

}  // namespace bs
