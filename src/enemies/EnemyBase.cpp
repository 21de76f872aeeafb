/*
 * Turns bullet events and trigger contacts into an enemy's taunts and its death. Enabling looks up
 * the components on the same object and subscribes to misses and self-hits. Death has two stages:
 * Die acts at once, and IEDead finishes 1.5 s later with the ghost, the enemy count and the
 * switch-off.
 */
#include "enemies/EnemyBase.h"

#include <array>
#include <string_view>

#include "enemies/CharacterDialogue.h"
#include "enemies/EnemySFX.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/inject/Container.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Animator.h"
#include "player/PlayerBullet.h"
#include "round/CoinManager.h"
#include "round/EnemyManager.h"
#include "round/LevelManager.h"
#include "round/ObjectPooling.h"
#include "shared/Tags.h"

namespace KX {

void EnemyBase::Construct(LevelManager*, ObjectPooling* objectPooling, EnemyManager* enemyManager, CoinManager* coin) {
  _objectPooling = objectPooling;
  _enemyManager = enemyManager;
  _coinManager = coin;
}

void EnemyBase::Inject(bs::inject::Container& container) { container.Call(this, &EnemyBase::Construct); }

void EnemyBase::OnEnable() {
  _animator = GetComponent<bs::Animator>();
  _enemySFX = GetComponent<EnemySFX>();
  _dialogue = GetComponent<CharacterDialogue>();
  if ((!_enemySFX || !_dialogue) && !warnedMissing_) {
    warnedMissing_ = true;
    bs::Log::Warning("enemy '" + gameObject().name() + "' needs an EnemySFX and a CharacterDialogue on its object");
  }
  // Both events belong to the PlayerBullet class, not to one bullet, so the enemy hears every
  // shot. OnDisable must mirror each subscription made here.
  PlayerBullet::onBulletMissed.Subscribe<&EnemyBase::OnBulletMissed>(this);
  PlayerBullet::onSelfShoot.Subscribe<&EnemyBase::OnSelfShot>(this);
}

void EnemyBase::OnDisable() {
  PlayerBullet::onBulletMissed.Unsubscribe<&EnemyBase::OnBulletMissed>(this);
  PlayerBullet::onSelfShoot.Unsubscribe<&EnemyBase::OnSelfShot>(this);
}

void EnemyBase::OnTriggerEnter2D(bs::Collider2D& other) {
  const bs::GameObject& o = other.gameObject();
  for (std::string_view tag : Tags::KillOnTouch)
    if (o.CompareTag(tag)) {
      Die();
      return;
    }
}

void EnemyBase::Die() {
  // Stops a second touch during the 1.5 s before removal from paying coins or starting IEDead
  // again.
  if (_characterIsDead) return;
  // Raised while this enemy still counts as alive, so listeners see it so.
  enemyDead.Raise();
  if (_enemySFX) _enemySFX->PlayBulletHit();
  if (_coinManager) _coinManager->AddCoinDuringLevel(_killedEnemyCoinRate);
  CharacterBase::Die();
  StartRoutine(IEDead());
}

bs::Routine EnemyBase::IEDead() {
  co_await bs::Wait::Seconds(1.5f);
  // An empty pool only costs the ghost; the enemy still goes.
  if (bs::GameObject* ghost = _objectPooling ? _objectPooling->ActivatePooledObjectByTag(Tags::EnemyGhost) : nullptr)
    ghost->transform().SetPosition(transform().position());
  // Started on the manager because switching this object off ends the routines that run on the
  // enemy itself.
  if (_enemyManager) _enemyManager->StartRoutine(_enemyManager->IECheckEnemies());
  // Ends this routine too, and the subscriptions through OnDisable.
  gameObject().SetActive(false);
}

void EnemyBase::OnSelfShot() {
  if (_animator) _animator->SetTrigger("EnemyLaugh");
  if (_enemySFX) _enemySFX->PlayLaugh();
}

void EnemyBase::OnBulletMissed() { StartRoutine(IEBulletMissed()); }

bs::Routine EnemyBase::IEBulletMissed() {
  // A dead enemy stays active and subscribed until IEDead ends, so misses still arrive here.
  if (_characterIsDead) co_return;
  if (_dialogue) _dialogue->DisplayDialogue();
  ++missedShots;
  // Counting from 0, misses one to three play the victory animation; the fourth laughs and resets
  // the count, so the fifth is a victory again.
  if (missedShots >= 4) {
    if (_animator) _animator->SetTrigger("EnemyLaugh");
    missedShots = 0;
    if (_enemySFX) _enemySFX->PlayLaugh();
  } else if (_animator) {
    _animator->SetTrigger("EnemyVictory");
  }
  const float t = _dialogeDisappearTime;
  // With a time of 3 the wait falls between 2.5 and 3.5 s, drawn anew by each enemy for each miss.
  co_await bs::Wait::Seconds(bs::Random::Range(t - 0.5f, t + 0.5f));
  // Hides the bubble even if a later miss showed it again.
  if (_dialogue) _dialogue->DeactivateDialogue();
}

}  // namespace KX
