#pragma once

#include "platform/core/Math.h"
#include "platform/event/Event.h"
#include "props/BaseBarrel.h"

namespace KX {

// A wooden barrel: a shot pushes it aside and ends there; a destroyable one
// vanishes instead and says where; one that lands on an enemy gets heavy and
// smashes, once; the "Bouncy" layer stops it dead.
class SimpleBarrel : public BaseBarrel {
 public:
  static inline bs::Event<bs::Vec3> onSimpleBarrelDestoryed{"onSimpleBarrelDestoryed"};  // the barrel's position

  static constexpr float kSmashedMass = 100.0f;  // kg, after landing on an enemy

  // For a push button: a barrel held in place falls.
  void OnFallBarrelForButton();
  bool barrelCollided() const { return _barrelCollided; }

  void OnCollisionEnter2D(const bs::Collision2D& collision) override;
  void OnTriggerEnter2D(bs::Collider2D& other) override;

 protected:
  void SetUp() override;

 private:
  void SmashOn(const bs::GameObject& other);

  bool _barrelCollided = false;  // smashed on an enemy; never reset
};

}  // namespace KX
