#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace bs {
class AudioSource;
}

namespace KX {

// The bullet's launch sound.
class PlayerBulletSFX : public bs::Component {
 public:
  bs::AudioClipPtr _moveBullet;  // the launch sound

  void OnEnable() override;
  void PlayBulletMove();

 private:
  bs::AudioSource* _audioSource = nullptr;  // same object; looked up at each enabling
};

}  // namespace KX
