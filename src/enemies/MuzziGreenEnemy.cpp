/*
 * Takes a shooting enemy from a timer to a flying bullet in two steps. Update only sets off the
 * attack animation; the animation then calls ShootAtPlayer, which aims and launches a pooled
 * bullet.
 */
#include "enemies/MuzziGreenEnemy.h"

#include <cmath>

#include "enemies/EnemyBullet.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/inject/Container.h"
#include "platform/render/Animator.h"
#include "round/ObjectPooling.h"
#include "shared/Tags.h"

namespace KX {

void MuzziGreenEnemy::Constructor(ObjectPooling* objectPooling) { _objectPooling = objectPooling; }

void MuzziGreenEnemy::Inject(bs::inject::Container& container) {
  // Both calls are needed: the base keeps a private pool pointer for ghosts, and this class keeps
  // its own for bullets.
  EnemyBase::Inject(container);
  container.Call(this, &MuzziGreenEnemy::Constructor);
}

void MuzziGreenEnemy::OnEnable() {
  EnemyBase::OnEnable();
  // Replaces any speed set through SetShootSpeed before the enemy was enabled.
  _shootSpeed = 20;
  shootingInterval = 5;
}

void MuzziGreenEnemy::Update() {
  if (!_target) return;
  // Runs from the first frame on, whether play has started or the enemy has died.
  timeSinceLastShot += bs::Time::DeltaTime();
  if (timeSinceLastShot >= shootingInterval) {
    if (_animator) _animator->SetTrigger("EnemyAttack");
    // Drops the overshoot: a trigger at 5.02 s loses the 0.02, and one long frame gives a single
    // attack.
    timeSinceLastShot = 0;
  }
}

void MuzziGreenEnemy::ShootAtPlayer() {
  bs::GameObject* target = _target.get();
  bs::GameObject* muzzle = shootPoint.get();
  if (!target || !muzzle) {
    bs::Log::Warning("shooting enemy '" + gameObject().name() + "' needs a target and a shoot point to shoot");
    return;
  }
  const bs::Vec3 from = muzzle->transform().position();
  const bs::Vec3 d = target->transform().position() - from;
  const float length = d.Length();
  // If target and muzzle coincide, the zero vector gives atan2(0, 0) = 0, so the aim line points
  // right.
  const bs::Vec3 u = length > 0.00001f ? d * (1.0f / length) : bs::Vec3{};
  const float alpha = std::atan2(u.y, u.x) * 57.29578f;

  // Off the line by the tolerance plus 5 to 15 degrees, to one side or the other:
  // never straight at the target.
  const float tau = bs::PlayRandom::Range(0, 2) == 0 ? _shotTolerance : -_shotTolerance;
  // Takes the sign of tau so the two errors add up and never cancel. With a tolerance of 5 the
  // shot is 10 to 20 degrees off, on either side.
  const float delta = tau > 0 ? bs::PlayRandom::Range(5.0f, 15.0f) : bs::PlayRandom::Range(-15.0f, -5.0f);
  const float theta = (alpha + tau + delta) * 0.017453292f;
  const bs::Vec2 v{std::cos(theta), std::sin(theta)};

  bs::GameObject* bullet = _objectPooling ? _objectPooling->ActivatePooledObjectByTag(Tags::EnemyBullet) : nullptr;
  if (!bullet) return;
  bullet->transform().SetPosition(from);
  if (auto* b = bullet->GetComponent<EnemyBullet>()) {
    // Must come before SetDirection, which multiplies by the speed at once.
    b->SetBulletSpeed(_shootSpeed);
    b->SetDirection(v);
  }
}

}  // namespace KX
