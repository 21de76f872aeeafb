#include "player/PlayerBulletSFX.h"

#include "platform/audio/AudioSource.h"

namespace KX {

void PlayerBulletSFX::OnEnable() { _audioSource = GetComponent<bs::AudioSource>(); }

void PlayerBulletSFX::PlayBulletMove() {
  // The bullet's enabling step may come first on the object and ask before
  // this component has been enabled itself.
  if (!_audioSource) _audioSource = GetComponent<bs::AudioSource>();
  if (_audioSource) _audioSource->PlayOneShot(_moveBullet);
}

}  // namespace KX
