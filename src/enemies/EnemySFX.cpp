/*
 * Plays an enemy's sounds on request from EnemyBase, and its death clip through the static
 * enemyDead event while enabled. A flag, cleared by a timed routine, keeps laughs apart.
 */
#include "enemies/EnemySFX.h"

#include "enemies/EnemyBase.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace KX {

void EnemySFX::OnEnable() {
  if (!_audioSource) _audioSource = GetComponent<bs::AudioSource>();
  if (!_audioSource) bs::Log::Warning("enemy '" + gameObject().name() + "' has no sound player: it stays silent");
  _enemyBase = GetComponent<EnemyBase>();
  EnemyBase::enemyDead.Subscribe<&EnemySFX::PlayDeathClip>(this);
}

void EnemySFX::OnDisable() { EnemyBase::enemyDead.Unsubscribe<&EnemySFX::PlayDeathClip>(this); }

void EnemySFX::PlayOneShot(const bs::AudioClipPtr& clip) {
  if (bs::AudioSource* source = _audioSource.get()) source->PlayOneShot(clip);
}

void EnemySFX::PlayLaugh() {
  // A laugh asked for during another is dropped, not queued.
  if ((_enemyBase && _enemyBase->_characterIsDead) || _isLaughing) return;
  PlayOneShot(_laughClip);
  _isLaughing = true;
  // A clip of 2 s blocks further laughs for 2 s; without a clip the wait is 0 s and the flag still
  // clears.
  StartRoutine(ResetLaughingState(_laughClip ? _laughClip->length() : 0.0f));
}

bs::Routine EnemySFX::ResetLaughingState(float duration) {
  co_await bs::Wait::Seconds(duration);
  _isLaughing = false;
}

void EnemySFX::PlayDeathClip() { PlayOneShot(_deathClip); }
void EnemySFX::PlayBulletHit() { PlayOneShot(_bulletHit); }
void EnemySFX::PlayWoohoo() { PlayOneShot(_woohooClip); }

}  // namespace KX
