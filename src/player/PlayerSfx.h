#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace bs {
class AudioSource;
}

namespace KX {

// The player character's sounds, all one-shots so that they may overlap: the
// slingshot's pull (from the shooting animation) and the hurt sound.
class PlayerSfx : public bs::Component {
 public:
  bs::Ref<bs::AudioSource> _audioSource;  // looked up on the same object unless set
  bs::AudioClipPtr _pullRopeClip;         // the slingshot being pulled
  bs::AudioClipPtr _bulletShot;           // the player's own bullet hits the player

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Timeline event of the shooting animation: mode 0 plays the pull sound.
  void ShootAnimationEvent(int mode);
  void PlayClip(const bs::AudioClipPtr& clip);

 private:
  void PlayHurtSFX();
};

}  // namespace KX
