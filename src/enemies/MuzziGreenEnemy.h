#pragma once

#include "enemies/EnemyBase.h"

namespace KX {

// An enemy that also shoots at its target. Its attack animation calls
// ShootAtPlayer, which sends a pooled enemy bullet off the straight line by
// at least 5 degrees, so that no shot flies straight at the target.
class MuzziGreenEnemy : public EnemyBase {
 public:
  bs::Ref<bs::GameObject> shootPoint;  // where its bullets appear
  bs::Ref<bs::GameObject> _target;     // what it shoots at; unset, it never attacks
  float shootingInterval = 2;          // seconds between attacks; 5 once enabled
  float _shotTolerance = 5;            // degrees, base angular error of a shot
  float timeSinceLastShot = 0;         // seconds since the last attack trigger

  void Constructor(ObjectPooling* objectPooling);
  // Both injection methods: the enemy's own and this one.
  void Inject(bs::inject::Container& container) override;

  void OnEnable() override;
  void Update() override;

  void ShootAtPlayer();
  void SetShotTolerance(float tolerance) { _shotTolerance = tolerance; }
  void SetShootSpeed(float inShootSpeed) { _shootSpeed = inShootSpeed; }

 private:
  float _shootSpeed = 20;  // world units per second given to its bullets; 20 once enabled
  ObjectPooling* _objectPooling = nullptr;
};

}  // namespace KX
