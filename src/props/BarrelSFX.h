#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace bs {
class AudioSource;
}

namespace KX {

// A barrel's sounds, one-shots on its own sound player: the rope creaking
// while a hung barrel is on it, and the smash on an enemy.
class BarrelSFX : public bs::Component {
 public:
  bs::Ref<bs::AudioSource> _audioSource;  // looked up on the same object when missing
  bs::AudioClipPtr _tensionRope;
  bs::AudioClipPtr _crushBarrel;

  void OnEnable() override;
  // The creak, for a hung barrel only.
  void PlayRopeSFX();
  void PlayWoodSmash();

 private:
  void PlayOnce(const bs::AudioClipPtr& clip);
};

}  // namespace KX
