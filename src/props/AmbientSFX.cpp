/*
 * Answers a TNT blast with a one-shot sound and an effect at the place the blast event hands over.
 * The subscription lasts from OnEnable to OnDisable, so a disabled object takes no part, and the
 * pairing keeps the event from calling an object that has gone. The sound player is looked up
 * once, in Start.
 */
#include "props/AmbientSFX.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/inject/Container.h"
#include "props/PropRegistration.h"
#include "props/TNTBarrel.h"
#include "round/ObjectPooling.h"

namespace KX {

void AmbientSFX::Inject(bs::inject::Container& container) { container.Call(this, &AmbientSFX::Constructor); }

void AmbientSFX::Start() { _audioSource = GetComponent<bs::AudioSource>(); }

void AmbientSFX::OnEnable() { TNTBarrel::onTNTExploded.Subscribe<&AmbientSFX::ExplosionClip>(this); }

void AmbientSFX::OnDisable() { TNTBarrel::onTNTExploded.Unsubscribe<&AmbientSFX::ExplosionClip>(this); }

void AmbientSFX::ExplosionClip(bs::Vec3 placement) {
  // Sound and effect are tested apart, so a missing clip or sound player does not hold back the
  // effect.
  if (bs::AudioSource* source = _audioSource.get(); source && _explosionClip) source->PlayOneShot(_explosionClip);
  if (_explosionVfx) ObjectPooling::ShowEffect(_objectPooling, gameObject().scene(), *_explosionVfx, placement);
}

KX_PROP_REGISTRATION(AmbientSFX) {
  RegisterComponent<AmbientSFX>("AmbientSFX", [](TypeBuilder<AmbientSFX>& d) {
    d.Field("_explosionClip", &AmbientSFX::_explosionClip).Field("_explosionVfx", &AmbientSFX::_explosionVfx);
  });
}

}  // namespace KX
