#include "props/AmbientSFX.h"

#include "platform/audio/AudioSource.h"
#include "props/TNTBarrel.h"

namespace KX {

void AmbientSFX::Start() { _audioSource = GetComponent<bs::AudioSource>(); }

void AmbientSFX::OnEnable() { TNTBarrel::onTNTExploded.Subscribe<&AmbientSFX::ExplosionClip>(this); }

void AmbientSFX::OnDisable() { TNTBarrel::onTNTExploded.Unsubscribe<&AmbientSFX::ExplosionClip>(this); }

void AmbientSFX::ExplosionClip(bs::Vec3) {
  if (bs::AudioSource* source = _audioSource.get(); source && _explosionClip) source->PlayOneShot(_explosionClip);
}

}  // namespace KX
