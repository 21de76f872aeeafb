/*
 * Plays the hurt sound when a bullet raises onSelfShoot, and the pull sound when the animation
 * event arrives with mode 0. Both go through PlayClip, which does nothing without an audio source.
 * The subscription lasts only while enabled.
 */
#include "player/PlayerSfx.h"

#include "platform/audio/AudioSource.h"
#include "player/PlayerBullet.h"

namespace KX {

void PlayerSfx::Awake() {
  if (!_audioSource) _audioSource = GetComponent<bs::AudioSource>();
}

void PlayerSfx::OnEnable() { PlayerBullet::onSelfShoot.Subscribe<&PlayerSfx::PlayHurtSFX>(this); }

void PlayerSfx::OnDisable() { PlayerBullet::onSelfShoot.Unsubscribe<&PlayerSfx::PlayHurtSFX>(this); }

void PlayerSfx::PlayHurtSFX() { PlayClip(_bulletShot); }

void PlayerSfx::ShootAnimationEvent(int mode) {
  if (mode == 0) PlayClip(_pullRopeClip);
}

void PlayerSfx::PlayClip(const bs::AudioClipPtr& clip) {
  if (bs::AudioSource* source = _audioSource.get()) source->PlayOneShot(clip);
}

}  // namespace KX
