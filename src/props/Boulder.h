#pragma once

#include "platform/event/Event.h"
#include "props/HungObjectsBase.h"

namespace bs {
class Collider2D;
struct Collision2D;
}  // namespace bs

namespace KX {

// A heavy rolling stone: it bounces on the ground a set number of times, then
// freezes; each ground contact shows an impact and shakes the camera. A shot
// or a glove pushes it away from the side it came from.
class Boulder : public HungObjectsBase {
 public:
  static inline bs::Event<> onBoulderCollision{"onBoulderCollision"};  // every ground contact

  static constexpr float kGroundTorque = 400.0f;  // N·m, one step, on each ground contact

  float _bounceCounter = 0;      // ground contacts since enabled or last frozen
  int _numberOfBounce = 2;       // ground contacts allowed before it freezes
  float _torqueForce = 2500.0f;  // N·m, the spin of Addtorque

  void OnEnable() override;
  void Start() override;
  void OnCollisionEnter2D(const bs::Collision2D& collision) override;
  void OnTriggerEnter2D(bs::Collider2D& other) override;

  virtual void Addtorque();
  // Pushes toward world left when the hitter lies on the boulder's local
  // right (by the hitter's point nearest the boulder), else toward world right.
  virtual void DetermineCollisionSide(const bs::Collider2D& collider);

  float addforce() const { return _addforce; }
  void SetAddforce(float force) { _addforce = force; }

 protected:
  float _addforce = 2000.0f;  // N, the side push
};

}  // namespace KX
