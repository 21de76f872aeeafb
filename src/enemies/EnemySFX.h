#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace bs {
class AudioSource;
}

namespace KX {

class EnemyBase;

// An enemy's sounds, all one-shots on its sound player. Every enabled enemy
// plays its death clip at any enemy's death; a laugh never overlaps itself.
class EnemySFX : public bs::Component {
 public:
  bs::Ref<bs::AudioSource> _audioSource;  // looked up on the same object when enabled, unless set
  bs::AudioClipPtr _laughClip;
  bs::AudioClipPtr _deathClip;   // played at every enemy's death
  bs::AudioClipPtr _woohooClip;  // cheer, from an animation event
  bs::AudioClipPtr _bulletHit;   // played by the enemy that is hit
  bool _isLaughing = false;

  void OnEnable() override;
  void OnDisable() override;

  void PlayLaugh();
  void PlayBulletHit();
  void PlayDeathClip();
  void PlayWoohoo();

 private:
  bs::Routine ResetLaughingState(float duration);
  void PlayOneShot(const bs::AudioClipPtr& clip);

  EnemyBase* _enemyBase = nullptr;  // same object; looked up when enabled
};

}  // namespace KX
