#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace bs {
class AudioSource;
}

namespace KX {

// A boxing box's two sounds, one-shots on its sound player.
class BoxSFX : public bs::Component {
 public:
  bs::Ref<bs::AudioSource> _audioSource;  // looked up on the same object when missing
  bs::AudioClipPtr _boxingGloveMove;
  bs::AudioClipPtr _punchToEnemy;

  void OnEnable() override;
  void PlayBoxingGloveMove();
  void PlayPunch();

 private:
  void PlayOnce(const bs::AudioClipPtr& clip);
};

}  // namespace KX
