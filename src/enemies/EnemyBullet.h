#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"

namespace bs {
class Rigidbody2D;
}

namespace KX {

// The shooting enemy's pooled bullet: flies at a constant velocity and goes
// back to the pool when it touches the player or when its lifetime is over.
class EnemyBullet : public bs::Component {
 public:
  float lifeTime = 5;  // seconds from launch to removal

  void Awake() override;
  void OnCollisionEnter2D(const bs::Collision2D& collision) override;

  void SetBulletSpeed(float speed) { _bulletSpeed = speed; }
  // Launches along `direction` (a unit vector) at the bullet speed.
  void SetDirection(bs::Vec2 direction);

 private:
  bs::Routine Deactivate();

  float _bulletSpeed = 2;  // world units per second; the shooter sets it before each launch
  bs::Rigidbody2D* rb = nullptr;
};

}  // namespace KX
