#include "props/AmbientSFX.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Lifetime.h"
#include "props/TNTBarrel.h"

namespace KX {

void AmbientSFX::Start() { _audioSource = GetComponent<bs::AudioSource>(); }

void AmbientSFX::OnEnable() { TNTBarrel::onTNTExploded.Subscribe<&AmbientSFX::ExplosionClip>(this); }

void AmbientSFX::OnDisable() { TNTBarrel::onTNTExploded.Unsubscribe<&AmbientSFX::ExplosionClip>(this); }

void AmbientSFX::ExplosionClip(bs::Vec3 placement) {
  if (bs::AudioSource* source = _audioSource.get(); source && _explosionClip) source->PlayOneShot(_explosionClip);
  if (!_explosionVfx) return;
  bs::GameObject& blast = gameObject().scene().Instantiate(*_explosionVfx, placement, 0.0f);
  // No pool tracks it: it goes once it has played.
  bs::Lifetime* lifetime = blast.GetComponent<bs::Lifetime>();
  if (!lifetime) lifetime = &blast.AddComponent<bs::Lifetime>();
  lifetime->destroy = true;
  blast.SetActive(true);
}

}  // namespace KX
