/*
 * Gives a boulder its sounds by name and its impact effect by position. The boulder's collision
 * code calls PlaySound and DisplayVFX separately, and each does nothing when its own asset is
 * missing. The pool arrives by injection and is handed on to ShowEffect together with the scene.
 */
#include "props/BoulderVFXSFX.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/inject/Container.h"
#include "props/PropRegistration.h"
#include "round/ObjectPooling.h"

namespace KX {

void BoulderVFXSFX::Inject(bs::inject::Container& container) { container.Call(this, &BoulderVFXSFX::Constructor); }

void BoulderVFXSFX::OnEnable() {
  if (!_audioSource) _audioSource = GetComponent<bs::AudioSource>();
}

void BoulderVFXSFX::PlaySound(std::string_view name) {
  // Two different nulls matter here: a null pointer means an unknown name, while a pointer to an
  // empty clip means that the sound was not assigned. Both are tested before playing.
  const bs::AudioClipPtr* clip = name == "Impact" ? &_boulderImpact : name == "Bullet" ? &_bulletCollision : nullptr;
  if (bs::AudioSource* source = _audioSource.get(); source && clip && *clip) source->PlayOneShot(*clip);
}

void BoulderVFXSFX::DisplayVFX(bs::Vec3 position) {
  if (!_vfx) return;
  // An impact at (2, 1, 0) with an offset of (0, 0.5, 0) shows the effect at (2, 1.5, 0).
  ObjectPooling::ShowEffect(_objectPooling, gameObject().scene(), *_vfx, position + _localPosOffset);
}

KX_PROP_REGISTRATION(BoulderVFXSFX) {
  // Wired events use the name PlaySound but reach PlaySoundByName, which takes the string they
  // pass.
  RegisterComponent<BoulderVFXSFX>("BoulderVFXSFX", [](TypeBuilder<BoulderVFXSFX>& d) {
    d.Field("_audioSource", &BoulderVFXSFX::_audioSource)
        .Field("_boulderImpact", &BoulderVFXSFX::_boulderImpact)
        .Field("_bulletCollision", &BoulderVFXSFX::_bulletCollision)
        .Field("_vfx", &BoulderVFXSFX::_vfx)
        .Field("_localPosOffset", &BoulderVFXSFX::_localPosOffset)
        .Method("PlaySound", &BoulderVFXSFX::PlaySoundByName);
  });
}

}  // namespace KX
