#pragma once

#include "props/HungObjectsBase.h"

namespace bs {
class Collider2D;
struct Collision2D;
}  // namespace bs

namespace KX {

class BarrelSFX;

// What every barrel shares: a little random drag, a start swing when it hangs,
// and the push away from the side a shot hit.
class BaseBarrel : public HungObjectsBase {
 public:
  float _addforce = 800.0f;  // N, the side push of a shot

  void OnEnable() override { SetUp(); }

 protected:
  static constexpr float kStartSwing = 1000.0f;  // N toward world right, one step

  // Runs each time the barrel is enabled; derived barrels run this first.
  virtual void SetUp();
  // Pushes toward world left when the contact lies on the barrel's local
  // right, else toward world right.
  void ApplyForceDirection(const bs::Collision2D& contact);

  bs::Collider2D* myCollider2D = nullptr;
  BarrelSFX* _barrelSFX = nullptr;
};

}  // namespace KX
