/*
 * Ties the player character's animator and death to what bullets do. A returning bullet of its own
 * reaches it through the onSelfShoot event and plays the hurt trigger, while physical contact with
 * an EnemyBullet object goes to Die.
 */
#include "player/PlayerBase.h"

#include "platform/physics/Collision2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "player/PlayerBullet.h"
#include "shared/Tags.h"

namespace KX {

void PlayerBase::Awake() {
  CharacterBase::Awake();
  if (_animator) _animator->SetTrigger("SlingshotIde");
}

void PlayerBase::Die() {
  // A character already dead stops here, so a second hit does not raise onPlayerKilled again.
  if (_characterIsDead) return;
  CharacterBase::Die();
  onPlayerKilled.Raise();
}

void PlayerBase::OnEnable() { PlayerBullet::onSelfShoot.Subscribe<&PlayerBase::PlayHurtAnimation>(this); }

void PlayerBase::OnDisable() { PlayerBullet::onSelfShoot.Unsubscribe<&PlayerBase::PlayHurtAnimation>(this); }

void PlayerBase::PlayHurtAnimation() {
  if (_animator) _animator->SetTrigger("PlayerHurt");
}

void PlayerBase::OnCollisionEnter2D(const bs::Collision2D& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag(Tags::EnemyBullet)) Die();
}

bs::Vec3 PlayerBase::ConvertScreenToWorldPoint(bs::Vec3 screen) {
  bs::Camera* camera = bs::Camera::main();
  // Without a main camera the result is the world origin, which a caller cannot tell from a real
  // point.
  if (!camera) return {};
  bs::Vec3 w = camera->ScreenToWorldPoint(screen);
  return {w.x, w.y, 0};
}

}  // namespace KX
