#include "enemies/EnemyBullet.h"

#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shared/Tags.h"

namespace KX {

void EnemyBullet::Awake() { rb = GetComponent<bs::Rigidbody2D>(); }

void EnemyBullet::SetDirection(bs::Vec2 direction) {
  // A velocity, not a push: the template's mass plays no part.
  if (rb) rb->SetVelocity(direction * _bulletSpeed);
  StartRoutine(Deactivate());
}

bs::Routine EnemyBullet::Deactivate() {
  co_await bs::Wait::Seconds(lifeTime);
  gameObject().SetActive(false);
}

void EnemyBullet::OnCollisionEnter2D(const bs::Collision2D& collision) {
  // The player's own contact rule plays his death; the bullet only goes.
  if (collision.gameObject && collision.gameObject->CompareTag(Tags::Player)) gameObject().SetActive(false);
}

}  // namespace KX
